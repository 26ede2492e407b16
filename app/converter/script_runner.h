#pragma once
// ScriptRunner: turns the conversion jobs of a run into one automation script per application
// (activate, open each document, save or export it once per target, close it, quit) and runs the
// scripts in the order in which each application's first job arrived. This grouping is the one
// rule of which documents share a script: what a run will start is counted through it too (see
// RunForecast).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/script/application_documents.h"
#include "platform/script/script_executor.h"

namespace brivane {

class ScriptRunner : public Object {
  BRIVANE_CLASS_NAME(ScriptRunner)

 public:
  using StepBeginBlock = std::function<void(const std::string& application_name)>;
  using ProcessCompleteBlock = std::function<void()>;
  // Told each time the running script is done with one of its documents (see ScriptExecutor).
  using DocumentFinishedBlock = ScriptExecutor::DocumentFinished;
  // The jobs of one application (nil for jobs whose type has no application), in arrival order.
  using JobGroup = std::pair<Value, std::vector<RecordRef>>;

  explicit ScriptRunner(std::shared_ptr<ScriptExecutor> executor);

  const StepBeginBlock& step_begin_block() const { return step_begin_block_; }
  void set_step_begin_block(StepBeginBlock block) { step_begin_block_ = std::move(block); }
  const ProcessCompleteBlock& process_complete_block() const { return process_complete_block_; }
  void set_process_complete_block(ProcessCompleteBlock block) {
    process_complete_block_ = std::move(block);
  }

  const DocumentFinishedBlock& document_finished_block() const { return document_finished_block_; }
  void set_document_finished_block(DocumentFinishedBlock block) {
    document_finished_block_ = std::move(block);
  }

  // Runs every application's script, each whatever became of the one before. Gives true when no
  // script failed, else the error record of the last failure with the run's script map under
  // :script_code. Never throws for a failing script.
  Value run();
  // The same with the scripts script_source() gave a moment ago, which the caller keeps as well:
  // a large run's scripts are built once.
  Value run(const RecordRef& scripts);
  const std::vector<JobGroup>& config() const { return config_; }
  // One step per application that gets a script, and one at the end.
  std::size_t count() const;
  // How many documents each script opens, in the order of script_source(): the script phase's
  // progress is counted in documents, so a run of one application still moves steadily.
  std::vector<std::size_t> document_counts() const;
  // The same with each script's application text.
  std::vector<ApplicationDocuments> documents_per_application() const;
  void add_file(RecordRef job);
  // Application text -> whole script text, in the order of config(); built afresh on each call.
  // Jobs without application get no script: see jobs_without_application().
  RecordRef script_source() const;
  std::vector<RecordRef> jobs_without_application() const;
  // Every error record of the latest run, in order (one script can fail more than once), each
  // with the application text of its script under :application.
  const std::vector<RecordRef>& errors() const { return errors_; }
  // What the user should read about documents of the latest run that converted, in order (see
  // ScriptExecutor::notes).
  const std::vector<std::string>& notes() const { return notes_; }

  // The target lines of one job: a save line per iWork target, an export line otherwise.
  static std::string export_script_code(const Record& job);
  // The last component of an application text without its ".app" ending ("Pages.app" -> "Pages").
  static std::string short_app_name(std::string_view application);
  // The error record of one failure under the interpreter's text keys.
  static RecordRef error_record(const ScriptErrorRecord& error);

 private:
  static void append_export_lines(std::string& out, const Record& job);
  std::string script_for(const std::string& application, const std::vector<RecordRef>& jobs) const;
  Value execute_app_script(const RecordRef& scripts);

  std::shared_ptr<ScriptExecutor> executor_;
  std::vector<JobGroup> config_;
  std::vector<RecordRef> errors_;
  std::vector<std::string> notes_;
  StepBeginBlock step_begin_block_;
  ProcessCompleteBlock process_complete_block_;
  DocumentFinishedBlock document_finished_block_;
};

}  // namespace brivane
