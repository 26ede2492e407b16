/*
 * Collects conversion jobs by application, writes one AppleScript per application and runs the
 * scripts in turn. add_file builds the groups; script_source turns those with an application text
 * into scripts, and execute_app_script hands each to the executor and gathers errors and notes.
 * Jobs whose application is not text get no script and are read back through
 * jobs_without_application. Grouping and counting need no executor, so a runner made without one
 * can still serve a forecast.
 */
#include "app/converter/script_runner.h"

#include <iostream>

#include "app/converter/filetype.h"
#include "app/converter/job_records.h"
#include "platform/runtime/text_forms.h"
#include "platform/script/application_target.h"
#include "platform/script/run_stop.h"

namespace brivane {

ScriptRunner::ScriptRunner(std::shared_ptr<ScriptExecutor> executor)
    : executor_(std::move(executor)) {}

// Two applications give 3 and an empty runner gives 1: the extra one is added whether or not any
// job lacks an application.
std::size_t ScriptRunner::count() const {
  std::size_t applications = 0;
  for (const auto& [app, jobs] : config_)
    if (app.is_text()) ++applications;
  return applications + 1;
}

std::vector<std::size_t> ScriptRunner::document_counts() const {
  std::vector<std::size_t> counts;
  for (const auto& script : documents_per_application()) counts.push_back(script.documents);
  return counts;
}

// Counts jobs, that is documents to open, not outputs: a document with three targets counts once.
std::vector<ApplicationDocuments> ScriptRunner::documents_per_application() const {
  std::vector<ApplicationDocuments> scripts;
  for (const auto& [app, jobs] : config_)
    if (app.is_text()) scripts.push_back({app.as_text(), jobs.size()});
  return scripts;
}

// A linear search over a vector keeps the groups in order of first arrival: jobs for A, B and A
// give A with two jobs, then B with one.
void ScriptRunner::add_file(RecordRef job) {
  const Value app = job->get(Symbol("app"));
  for (auto& [key, jobs] : config_) {
    if (key.same_key(app)) {
      jobs.push_back(std::move(job));
      return;
    }
  }
  config_.emplace_back(app, std::vector<RecordRef>{std::move(job)});
}

std::vector<RecordRef> ScriptRunner::jobs_without_application() const {
  for (const auto& [app, jobs] : config_)
    if (!app.is_text()) return jobs;
  return {};
}

std::string ScriptRunner::export_script_code(const Record& job) {
  std::string lines;
  append_export_lines(lines, job);
  return lines;
}

// Paths and formats are paired by index, so both lists must be in the same order. An iWork type is
// written with save, which names no format; other types use export, whose osa_format goes in
// unquoted and so must be valid AppleScript as it stands.
void ScriptRunner::append_export_lines(std::string& out, const Record& job) {
  const ListRef paths = jobs::list_field(job, "trg_paths");
  const ListRef formats = jobs::list_field(job, "trg_formats");
  for (std::size_t i = 0; i < paths->size(); ++i) {
    const std::string target = quoted_form((*paths)[i].text_or(""));
    const auto* type = i < formats->size() ? (*formats)[i].object_as<Filetype>() : nullptr;
    if (type && type->is_iwork_filetype()) {
      out.append("  save document 1 in POSIX file ").append(target).append("\n");
    } else {
      const Value osa_format = type ? (*type)[Value("osa_format")] : Value();
      out.append("  export document 1 to POSIX file ")
          .append(target)
          .append(" as ")
          .append(brivane::to_s(osa_format))
          .append("\n");
    }
  }
}

std::string ScriptRunner::script_for(const std::string& application,
                                     const std::vector<RecordRef>& jobs) const {
  // Appended in place: a run of many thousand documents makes a script of megabytes.
  std::string script = "tell application " + quoted_form(application) + "\n  activate\n";
  // Each document is closed before the next is opened, so that document 1 in the export lines
  // means the one just opened.
  for (const auto& job : jobs) {
    script.append("  open POSIX file ")
        .append(quoted_form(jobs::text_field(*job, "src_path")))
        .append("\n");
    append_export_lines(script, *job);
    script.append("  close document 1\n");
  }
  script += "quit \nend tell\n";
  return script;
}

RecordRef ScriptRunner::script_source() const {
  auto scripts = make_record();
  for (const auto& [app, jobs] : config_)
    if (app.is_text()) scripts->set(app, script_for(app.as_text(), jobs));
  return scripts;
}

std::string ScriptRunner::short_app_name(std::string_view application) {
  // The same name the script layer gives the application in its error records.
  return ApplicationTarget::short_name(std::string(application));
}

RecordRef ScriptRunner::error_record(const ScriptErrorRecord& error) {
  auto record =
      make_record({{"NSAppleScriptErrorMessage", error.message},
                   {"NSAppleScriptErrorBriefMessage", error.brief_message},
                   {"NSAppleScriptErrorNumber", Value(static_cast<long long>(error.number))}});
  if (!error.app_name.empty()) record->set("NSAppleScriptErrorAppName", error.app_name);
  // A range is given only when it has a length: offset 12 and length 5 become "{12, 5}".
  if (error.range_length > 0) {
    record->set("NSAppleScriptErrorRange", "{" + std::to_string(error.range_offset) + ", " +
                                               std::to_string(error.range_length) + "}");
  }
  return record;
}

Value ScriptRunner::run() {
  return execute_app_script(script_source());
}

Value ScriptRunner::run(const RecordRef& scripts) {
  return execute_app_script(scripts);
}

Value ScriptRunner::execute_app_script(const RecordRef& scripts) {
  errors_.clear();
  notes_.clear();
  RecordRef slot;
  // An empty set of scripts needs no executor; it still reaches the completion block and returns
  // true.
  if (!scripts->empty() && !executor_) throw Error("ScriptRunner: no script executor is set");
  // The executor outlives the run: it hears of this run's documents only while the run lasts.
  struct DocumentListener {
    ScriptExecutor* executor;
    // Being a destructor, this also runs when a script or a block throws.
    ~DocumentListener() {
      if (executor) executor->set_document_finished(nullptr);
    }
  } listener{executor_.get()};
  if (executor_) executor_->set_document_finished(document_finished_block_);
  for (const auto& [app, script] : *scripts) {
    if (RunStop::is_requested()) break;  // the user quit: no further application's script runs
    if (step_begin_block_) step_begin_block_(short_app_name(app.as_text()));
    // Errors do not end the loop: the remaining applications still get their scripts, and slot
    // ends up holding the last error, which becomes the return value.
    for (const auto& error : executor_->run(script.as_text())) {
      slot = error_record(error);
      // The run tells which application path a failure to start or find the application is
      // about: the short name in the record may fit several.
      slot->set(Symbol("application"), app);
      errors_.push_back(slot);
    }
    const auto& notes = executor_->notes();
    notes_.insert(notes_.end(), notes.begin(), notes.end());
  }
  if (process_complete_block_) process_complete_block_();
  if (!slot) return Value(true);
  const RecordRef& code = scripts;
  // slot is the same record as the last one in errors_, so that one gains the scripts too.
  slot->set(Symbol("script_code"), Value(code));
  // slot is set only inside the loop, so scripts has a first entry for front() to read.
  std::cout << "ScriptRunner::execute_app_script encountered error\n"
            << "\t" << slot->get("NSAppleScriptErrorMessage").text_or("") << "\n"
            << "\t[" << quoted_literal(code->entries().front().first.as_text()) << ", "
            << quoted_literal(code->entries().front().second.as_text()) << "]\n";
  return Value(slot);
}

}  // namespace brivane
