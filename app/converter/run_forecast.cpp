#include "app/converter/run_forecast.h"

#include <filesystem>

#include "app/converter/conversion_controller.h"
#include "app/converter/converter_config.h"
#include "app/converter/job_records.h"
#include "app/converter/script_runner.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

bool RunForecast::add(ScriptRunner& scripts, const std::string& path, const Value& formats) {
  if (!planner_.is_convertible_file(path)) return false;
  const Value application = planner_.script_application(path, formats);
  if (!application.is_nil()) {
    scripts.add_file(
        jobs::make_conversion_job(application, path, nullptr, make_list(), make_list()));
  }
  return true;
}

std::vector<ApplicationDocuments> RunForecast::documents_per_application(ConverterConfig& config) {
  ScriptRunner scripts(nullptr);
  const Value formats = config["export_formats"]->value();
  const Value roots = config["src_files"]->value();
  if (!roots.is_list()) return {};
  const auto trg = config["trg_dir"];
  const std::string trg_dir = trg ? to_s(trg->value()) : "";
  const std::string target_folder = trg_dir.empty() ? "" : fs::canonical_path(trg_dir);
  std::size_t walked = 0;
  for (const auto& root : *roots.as_list()) {
    const auto* item = root.object_as<QVFileDataObject>();
    if (!item || item->is_alias()) continue;  // the run converts no link
    std::error_code error;
    if (add(scripts, item->path(), formats) || !std::filesystem::is_directory(item->path(), error))
      continue;
    for (std::filesystem::recursive_directory_iterator entry(item->path(), error), end;
         !error && entry != end; entry.increment(error)) {
      // Left out as the run leaves them out: hidden entries, and the target folder's output.
      if (entry->path().filename().string().starts_with('.') ||
          (!target_folder.empty() && !entry->is_symlink(error) && entry->is_directory(error) &&
           fs::canonical_path(entry->path().string()) == target_folder)) {
        entry.disable_recursion_pending();
        continue;
      }
      if (++walked > entries_walked_at_most) {
        auto applications = scripts.documents_per_application();
        for (auto& application : applications) application.documents = walked;
        return applications;
      }
      if (entry->is_symlink(error)) continue;
      if (add(scripts, entry->path().string(), formats)) {
        entry.disable_recursion_pending();  // a package document is one document
      }
    }
  }
  return scripts.documents_per_application();
}

}  // namespace brivane
