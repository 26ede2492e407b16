#pragma once
// ConversionController: one conversion run, from the converter's settings to the assistant's
// completion page. It plans every job first — walking the dropped entries depth first, creating
// target folders, queueing one script job per convertible document and one copy job per file to
// copy, file by file as SourceWalk gives them — then runs all copies, then one script per
// application, driving the progress bar and keeping the run's log. Every run starts from a fresh
// job list, folder stack, copier and runner.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/converter/canonical_paths.h"
#include "app/converter/event_pump.h"
#include "app/converter/filetype_table.h"
#include "app/converter/run_summary.h"
#include "app/converter/source_walk.h"
#include "app/converter/target_formats.h"
#include "app/converter/target_path_context.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/object.h"
#include "platform/script/script_executor.h"

namespace brivane {

class BrivaneDefaultsController;
class ConversionLog;
class ConverterConfig;
class ConverterServices;
class FileCopier;
class ProgressReporter;
class QVFileDataObject;
class ScriptRunner;
class TargetPathFactory;

class ConversionController : public Object,
                             public QVLocalizationModule,
                             public TargetFormats,
                             public TargetPathContext {
  BRIVANE_CLASS_NAME(ConversionController)

 public:
  // Reaches the application's services through the application delegate.
  ConversionController();
  // Uses the given services, which must outlive the controller.
  explicit ConversionController(ConverterServices& services);
  ~ConversionController() override;

  // The application's file-type table (not a copy).
  ConversionTable conversion_table() const;
  // True when an entry with conversion formats matches somewhere in path (any such entry, not
  // only the first that matches).
  bool is_convertible_file(const std::string& path) const;
  // The application the preferences name for documents of type: the run gives each such
  // document to that application's script (no script when it is not a text).
  Value app_for_type(const Filetype& type) const;
  // Whether every target the export formats give a document of that type and name is of its own
  // kind: then it is only copied, and no script opens it. Not so without formats: a run without
  // targets opens and closes each document.
  bool is_only_copied(const Filetype& type, std::string_view basename, const Value& formats);
  // The application a run with these export formats gives the document at path to, as planning
  // does (app_for_type); nil when the run converts nothing of it.
  Value script_application(const std::string& path, const Value& formats);
  // One whole run, synchronously. A planning failure throws before anything is copied or
  // converted; failed copies and scripts do not end the run but go into the log.
  void convert_fileobjects(std::shared_ptr<ConverterConfig> config);
  // Every job planned in the current run, in planning order.
  const std::vector<RecordRef>& log_configs() const { return log_configs_; }
  std::string subdir_paths_string() const override;

  const std::shared_ptr<ConverterConfig>& config() const { return config_; }
  // The latest run's log; null before the first run.
  const std::shared_ptr<ConversionLog>& logger() const { return logger_; }
  // Lent by the application for the run; may be null.
  ProgressReporter* progress_bar_controller() const { return progress_bar_controller_; }
  void set_progress_bar_controller(ProgressReporter* controller) {
    progress_bar_controller_ = controller;
  }

  Value setting_value(const std::string& key) const override;
  bool is_planned_path(const std::string& path, bool is_absent = false) const override;

 private:
  ConverterServices& services() const;
  void init_logger();
  void start_planning();
  void copy_nonconvertible_files();
  void run_conversion_process();
  void setup_progress_bar(std::size_t count);
  std::function<void(const std::string&)> copy_step_complete_block();
  std::function<void()> copy_complete_block();
  std::function<void(const std::string&)> conversion_step_begin_block();
  std::function<void()> conversion_complete_block();
  ScriptExecutor::DocumentFinished document_finished_block();
  // Moves the bar to that many documents unless it stands further on already: it never goes back.
  void advance_progress_to(std::size_t documents);
  // The script phase's steps: its documents, or 1 for a phase without any.
  std::size_t script_phase_steps() const;
  // The window stays live while planning walks a large tree; a wish to quit ends the planning.
  void keep_alive();
  // The run's numbers, read from its jobs and from what stands in the target folder now.
  RunSummary summarize() const;

  // Logs every file below the run's target folder as skipped: it is never walked.
  void log_skipped_inside_target_folder(QVFileDataObject& folder);
  // Its files are not converted: the run must not end as if all went well.
  void log_unread_folder(const QVFileDataObject& folder);
  void plan(const SourceWalk::Step& step);
  TargetPathFactory& target_path_factory();
  // A folder below a dropped one: with the structure rebuilt, the targets of its files go into
  // a folder of its name, made here.
  void begin_folder(const QVFileDataObject& folder);
  void end_folder(const QVFileDataObject& folder);
  void plan_file(QVFileDataObject& item);
  void add_to_runner(QVFileDataObject& item);
  // Whether a target of that path is of the type's own kind: the document is copied there.
  bool is_own_kind(const Filetype& type, const std::string& target) const;
  void add_to_copier(const QVFileDataObject& item, const std::string& target);
  void add_job(RecordRef job);
  void log_jobs_without_application();
  // The application paths whose application the scripts could not find or start, each with the
  // keys of this run's documents that name it.
  void log_unusable_applications();
  // The app_path_… keys of the run's documents whose application is that text, in job order.
  std::vector<std::string> keys_naming(const std::string& application) const;

  ConverterServices* services_ = nullptr;  // nullptr: ask the application delegate
  std::shared_ptr<ConverterConfig> config_;
  std::shared_ptr<ConversionLog> logger_;
  ProgressReporter* progress_bar_controller_ = nullptr;

  std::vector<RecordRef> log_configs_;
  std::unordered_set<std::string> planned_paths_;       // canonical sources and targets of the jobs
  std::pair<std::string, std::string> current_source_;  // the file being planned, canonical
  CanonicalPaths canonical_paths_;
  std::vector<std::string> subdir_paths_;
  std::string target_folder_;  // canonical form of the run's trg_dir
  std::unique_ptr<TargetPathFactory> target_path_factory_;
  std::shared_ptr<ScriptRunner> script_runner_;
  std::shared_ptr<FileCopier> file_copier_;
  EventPump event_pump_;
  std::size_t left_out_ = 0;        // files neither convertible nor to be copied
  std::size_t unread_folders_ = 0;  // folders whose listing failed
  std::size_t script_step_ = 0;     // the script phase's application at work, from 0
  std::string script_application_;
  // Per script, its documents; the bar's value is the documents finished before the script at
  // work plus those it has finished.
  std::vector<std::size_t> script_documents_;
  std::size_t documents_before_step_ = 0;
  std::size_t documents_shown_ = 0;
};

}  // namespace brivane
