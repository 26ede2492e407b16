/*
 * Composes an output path in three steps: the root comes from the run's settings, the name goes
 * through the rule of the chosen format, and the result is checked for being free. Settings and
 * planned paths are asked of the controller on each call, so a path planned after one call counts
 * as taken in the next. Between calls only the numbering is carried on, until forget_numbers()
 * clears it.
 */
#include "app/converter/target_path_factory.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/converter/iwork_to_office_path_factory.h"
#include "app/converter/iwork_to_pdf_path_factory.h"
#include "app/converter/office_to_iwork_path_factory.h"
#include "app/converter/target_formats.h"
#include "app/converter/target_path_context.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

TargetPathFactory::TargetPathFactory(TargetPathContext& controller) : controller_(controller) {}
// Defined here, where the three path rules are complete types: the header only declares them, and
// their unique_ptr members cannot be destroyed without the definitions.
TargetPathFactory::~TargetPathFactory() = default;

std::vector<std::string> TargetPathFactory::paths(const QVFileDataObject& item) {
  return paths(item.basename(), item.is_directory());
}

std::string TargetPathFactory::path(const QVFileDataObject& item, std::optional<std::int64_t> tag) {
  return path(item.basename(), item.is_directory(), tag);
}

std::vector<std::string> TargetPathFactory::paths(std::string_view basename, bool is_directory) {
  std::vector<std::string> out;
  const Value formats = controller_.setting_value("export_formats");
  if (!formats.is_list()) return out;
  // A tag that is no integer is read as 0, which has no path rule, so for a file the whole call
  // throws; for a folder the tag is not looked at.
  for (const auto& tag : *formats.as_list())
    out.push_back(path(basename, is_directory, tag.int_or(0)));
  return out;
}

std::string TargetPathFactory::path(std::string_view basename, bool is_directory,
                                    std::optional<std::int64_t> tag) {
  std::string target = target_root_dir();
  if (!is_directory) {
    target += "/";
    target += basename;
    if (tag) target = convert_to_targetpath(target, *tag);
  }
  // The parts are joined without regard to doubled slashes: root "/out", subfolders "A/B/" and
  // name "f.docx" give "/out/A/B//f.docx", which becomes "/out/A/B/f.docx" here.
  target = collapse_slashes(target);
  // Checked after the extension is swapped, as it is the converted name that must be free. A
  // folder that exists already keeps its path.
  if (!is_directory && is_target_file_exists(target)) return handle_existing_target(target);
  return target;
}

std::string TargetPathFactory::target_name(std::string_view basename, std::int64_t tag) {
  return convert_to_targetpath(std::string(basename), tag);
}

std::string TargetPathFactory::target_root_dir() const {
  std::string root = brivane::to_s(controller_.setting_value("trg_dir"));
  if (is_on(controller_.setting_value("rebuild_struct")))
    root += "/" + controller_.subdir_paths_string();
  return root;
}

std::string TargetPathFactory::convert_to_targetpath(const std::string& path, std::int64_t tag) {
  if (tag == TargetFormats::IWORK_TARGET_FORMAT)
    return office_to_iwork_path_factory().convert(path);
  if (tag == TargetFormats::MSOFFICE_TARGET_FORMAT)
    return iwork_to_office_path_factory().convert(path);
  if (tag == TargetFormats::PDF_TARGET_FORMAT) return iwork_to_pdf_path_factory().convert(path);
  // A silent copy under the source's own extension would pass for a conversion.
  throw Error("TargetPathFactory: no path rule for the target format " + std::to_string(tag),
              Error::Kind::argument);
}

std::string TargetPathFactory::collapse_slashes(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  return out;
}

bool TargetPathFactory::is_target_file_exists(const std::string& path) const {
  // The planned jobs are asked first: a repeated name is found there without a call. Taking the
  // last part for no link is sound either way, as a link there is found on disk below.
  if (controller_.is_planned_path(path, true)) return true;
  // Anything there, a link that leads nowhere included.
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string TargetPathFactory::handle_existing_target(const std::string& path) const {
  std::string folder = fs::dirname(path);
  if (!folder.ends_with('/')) folder += '/';
  const std::string name = fs::basename(path);
  // Only a dot after the first other character, with something behind it, starts an extension:
  // ".a.txt" splits into ".a" and ".txt", while ".profile", "notes." and "..." stay whole and take
  // the number at their end.
  const std::size_t leading_dots = name.find_first_not_of('.');
  std::string stem = name;
  std::string extension;
  if (leading_dots != std::string::npos) {
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > leading_dots && dot + 1 < name.size()) {
      stem = name.substr(0, dot);
      extension = name.substr(dot);
    }
  }
  // The number handed out is planned next, so the search goes on after it.
  unsigned long& next = next_numbers_.try_emplace(path, 1).first->second;
  // With "/out/f.pdf" taken and "/out/f 01.pdf" on disk, the first call tries 1, returns "/out/f
  // 02.pdf" and leaves 3 for the next call. next refers into the map, so its steps need no storing
  // back.
  for (;; ++next) {
    char number[32];
    std::snprintf(number, sizeof number, " %02lu", next);
    std::string candidate = folder + stem + number + extension;
    if (!is_target_file_exists(candidate)) {
      ++next;
      return candidate;
    }
  }
}

// Each path rule is made on its first use and kept, so a run with one target format builds only
// that one.
OfficeToIworkPathFactory& TargetPathFactory::office_to_iwork_path_factory() {
  if (!office_to_iwork_) office_to_iwork_ = std::make_unique<OfficeToIworkPathFactory>();
  return *office_to_iwork_;
}

IworkToOfficePathFactory& TargetPathFactory::iwork_to_office_path_factory() {
  if (!iwork_to_office_) iwork_to_office_ = std::make_unique<IworkToOfficePathFactory>();
  return *iwork_to_office_;
}

IworkToPdfPathFactory& TargetPathFactory::iwork_to_pdf_path_factory() {
  if (!iwork_to_pdf_) iwork_to_pdf_ = std::make_unique<IworkToPdfPathFactory>();
  return *iwork_to_pdf_;
}

}  // namespace brivane
