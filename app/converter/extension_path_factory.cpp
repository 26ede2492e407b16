#include "app/converter/extension_path_factory.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

const FiletypeTable& ExtensionPathFactory::conversion_table() {
  if (!conversion_table_) conversion_table_ = Filetype::yaml_filetypes();
  return *conversion_table_;
}

FiletypeRef ExtensionPathFactory::kind_filetype(const List& names) {
  for (const auto& name : names) {
    const std::string text = brivane::to_s(name);
    FiletypeRef type = conversion_table().find(text);
    if (!type) {
      throw Error(class_name() + "::" + kind_lookup_name() + " - " + text +
                  " is not a type of the file-type table");
    }
    if (is_of_kind(*type)) return type;
  }
  return nullptr;
}

std::optional<std::string> ExtensionPathFactory::target_filetype(const Filetype& type) {
  FiletypeRef target = kind_filetype(*type.exports_to());
  if (!target) return std::nullopt;
  const Value suffix = (*target)[Value("suffix")];
  if (suffix.is_nil()) return std::nullopt;
  return brivane::to_s(suffix);
}

std::string ExtensionPathFactory::convert(const std::string& path) {
  for (const auto& type : conversion_table()) {
    if (!type->is_filetype(path)) continue;
    const auto suffix = target_filetype(*type);
    if (!suffix) continue;
    return type->replace_matches(path, replacement(*suffix));
  }
  return path;
}

}  // namespace brivane
