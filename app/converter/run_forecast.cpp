#include "app/converter/run_forecast.h"

#include "app/converter/canonical_paths.h"
#include "app/converter/conversion_controller.h"
#include "app/converter/converter_config.h"
#include "app/converter/job_records.h"
#include "app/converter/script_runner.h"
#include "app/converter/source_walk.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

std::vector<ApplicationDocuments> RunForecast::documents_per_application(ConverterConfig& config) {
  const auto trg = config["trg_dir"];
  const std::string trg_dir = trg ? to_s(trg->value()) : "";
  const CanonicalPaths paths;
  SourceWalk walk(trg_dir.empty() ? "" : fs::canonical_path(trg_dir), paths);
  const bool is_whole = walk.look_ahead(config["src_files"]->value(), entries_walked_at_most);
  ScriptRunner scripts(nullptr);
  const Value formats = config["export_formats"]->value();
  for (const auto& step : walk.steps()) {
    if (step.kind != SourceWalk::StepKind::file) continue;
    const std::string& path = step.entry->path();
    const Value application = planner_.script_application(path, formats);
    // The run converts no alias. Telling one takes its first bytes: only the dropped files are
    // read, as the window cannot wait for every document of a tree to be opened.
    if (application.is_nil() || (!step.entry->parent() && step.entry->is_alias())) continue;
    scripts.add_file(
        jobs::make_conversion_job(application, path, nullptr, make_list(), make_list()));
  }
  auto applications = scripts.documents_per_application();
  if (!is_whole) {
    for (auto& application : applications) application.documents = walk.entries();
  }
  return applications;
}

}  // namespace brivane
