#include "app/converter/converter_config.h"

#include <cstdlib>
#include <iostream>

#include "app/converter/root_file_list_source.h"
#include "app/converter/target_formats.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "platform/foundation/file_system.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

const SelectorTable& ConverterConfig::class_selectors() {
  static const SelectorTable table(&QVConfigModel::class_selectors(), {});
  return table;
}

ConverterConfig::ConverterConfig() {
  init();
}

RecordRef ConverterConfig::default_config() {
  auto setting = [](const char* datatype, Value value) {
    return Value(std::make_shared<QVConfigObject>(datatype, std::move(value)));
  };
  return make_record({
      {"src_dir", setting("string", docs_dir())},
      {"trg_dir", setting("string", "")},
      {"rebuild_struct", setting("boolean", false)},
      {"overwrite_existing", setting("integer", 0)},
      {"copy_nonconvertible_files", setting("boolean", false)},
      {"src_files", setting("array", make_list())},
      {"export_formats", setting("array", make_list({TargetFormats::MSOFFICE_TARGET_FORMAT}))},
  });
}

Value ConverterConfig::process_config_changed(const Notification& notification) {
  const Value& object = notification.object;
  if (auto* table = object.object_as<RootFileListSource>()) {
    set("src_files", table->root_files());
    return true;
  }
  if (!ValueChangeRecord::is_record(object)) return false;
  const std::string key = brivane::to_s(ValueChangeRecord::key_of(object));
  if (value_for_key(key).is_nil()) {
    // A control named after no setting (a view switch, say): its click must not fail, and the
    // other observers of the post must still run.
    std::cout << "QVConfigModel:Trying to set undefined key " << key << " (change ignored)"
              << std::endl;
    return false;
  }
  set_value_for_key(key, ValueChangeRecord::value_of(object));
  return true;
}

std::string ConverterConfig::docs_dir() {
  const char* home = std::getenv("HOME");
  return fs::canonical_path(std::string(home ? home : "") + "/Documents/");
}

}  // namespace brivane
