#include "app/converter/conversion_controller.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "app/converter/assistant_stepper.h"
#include "app/converter/conversion_log.h"
#include "app/converter/converter_config.h"
#include "app/converter/converter_services.h"
#include "app/converter/file_copier.h"
#include "app/converter/job_records.h"
#include "app/converter/progress_reporter.h"
#include "app/converter/script_runner.h"
#include "app/converter/target_path_factory.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/shared_application.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "platform/foundation/file_system.h"
#include "platform/foundation/staged_file.h"
#include "platform/runtime/ascii_case.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"
#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"

namespace brivane {
namespace {

// The user default that names the application for documents of the type ("app_path_pages").
std::string app_path_key(const Filetype* type) {
  return ascii_lower("app_path_" + (type ? type->filetype() : std::string()));
}

std::vector<QVFileDataObject*> file_objects(const Value& list) {
  std::vector<QVFileDataObject*> out;
  if (!list.is_list()) return out;
  for (const auto& entry : *list.as_list())
    if (auto* item = entry.object_as<QVFileDataObject>()) out.push_back(item);
  return out;
}

}  // namespace

ConversionController::ConversionController() = default;
ConversionController::ConversionController(ConverterServices& services) : services_(&services) {}
ConversionController::~ConversionController() = default;

ConverterServices& ConversionController::services() const {
  if (services_) return *services_;
  if (auto* delegate = dynamic_cast<ConverterServices*>(SharedApplication::instance().delegate()))
    return *delegate;
  throw Error("ConversionController: the application delegate offers no converter services");
}

ConversionTable ConversionController::conversion_table() const {
  return services().conversion_table();
}

bool ConversionController::is_convertible_file(const std::string& path) const {
  const ConversionTable table = conversion_table();
  for (const auto& type : *table)
    if (type->is_convertible() && type->is_filetype(path)) return true;
  return false;
}

Value ConversionController::setting_value(const std::string& key) const {
  if (!config_) return Value();
  auto setting = (*config_)[key];
  return setting ? setting->value() : Value();
}

bool ConversionController::is_planned_path(const std::string& path, bool is_absent) const {
  return planned_paths_.contains(canonical_paths_.of(path, is_absent));
}

std::string ConversionController::subdir_paths_string() const {
  std::string out;
  for (const auto& name : subdir_paths_) out += name + "/";
  return out;
}

void ConversionController::convert_fileobjects(std::shared_ptr<ConverterConfig> config) {
  init_logger();
  config_ = std::move(config);
  start_planning();
  // The whole tree is listed before any folder is made, so the walk never meets its own output.
  SourceWalk walk(target_folder_, canonical_paths_);
  walk.set_entry_block([this] { keep_alive(); });
  walk.set_target_folder_block(
      [this](QVFileDataObject& folder) { log_skipped_inside_target_folder(folder); });
  walk.set_unread_folder_block([this](QVFileDataObject& folder) { log_unread_folder(folder); });
  walk.walk(setting_value("src_files"));
  for (const auto& step : walk.steps()) plan(step);
  copy_nonconvertible_files();
  run_conversion_process();
}

void ConversionController::init_logger() {
  logger_ = std::make_shared<ConversionLog>();
}

void ConversionController::start_planning() {
  RunStop::clear();  // a stop asked for during an earlier run does not reach this one
  log_configs_.clear();
  left_out_ = 0;
  unread_folders_ = 0;
  planned_paths_.clear();
  canonical_paths_.forget();
  if (target_path_factory_) target_path_factory_->forget_numbers();
  subdir_paths_.clear();
  const std::string trg_dir = brivane::to_s(setting_value("trg_dir"));
  target_folder_ = trg_dir.empty() ? "" : fs::canonical_path(trg_dir);
  // Staging folders of runs that died (a crash, a power cut) would otherwise stay forever.
  if (!target_folder_.empty()) StagedFile::remove_abandoned(target_folder_);
  file_copier_ = std::make_shared<FileCopier>();
  script_runner_ = std::make_shared<ScriptRunner>(services().script_executor());
}

TargetPathFactory& ConversionController::target_path_factory() {
  if (!target_path_factory_) target_path_factory_ = std::make_unique<TargetPathFactory>(*this);
  return *target_path_factory_;
}

void ConversionController::keep_alive() {
  event_pump_.pump();
  if (RunStop::is_requested()) throw Error("The run was stopped.");
}

void ConversionController::log_unread_folder(const QVFileDataObject& folder) {
  const std::string line =
      "cannot read the folder " + quoted_literal(folder.path()) + ": " + folder.listing_error();
  std::cerr << "ConversionController: " << line << std::endl;
  logger_->add_failed_job(line);
  ++unread_folders_;
}

void ConversionController::log_skipped_inside_target_folder(QVFileDataObject& folder) {
  for (auto* child : file_objects(Value(folder.children()))) {
    if (child->is_directory()) {
      log_skipped_inside_target_folder(*child);
    } else {
      logger_->add_skipped_input(child->path(), "inside the target folder");
    }
  }
}

void ConversionController::plan(const SourceWalk::Step& step) {
  keep_alive();
  switch (step.kind) {
    case SourceWalk::StepKind::folder_begins:
      begin_folder(*step.entry);
      break;
    case SourceWalk::StepKind::file:
      current_source_ = {step.entry->path(), *step.canonical_path};
      plan_file(*step.entry);
      break;
    case SourceWalk::StepKind::folder_ends:
      end_folder(*step.entry);
      break;
  }
}

void ConversionController::plan_file(QVFileDataObject& item) {
  if (is_convertible_file(item.path())) {
    add_to_runner(item);
  } else if (is_on(setting_value("copy_nonconvertible_files"))) {
    add_to_copier(item, target_path_factory().path(item.basename(), false, std::nullopt));
  } else {
    ++left_out_;
  }
}

void ConversionController::begin_folder(const QVFileDataObject& folder) {
  if (!folder.parent()) return;  // a dropped folder's files go into the target folder itself
  if (is_on(setting_value("rebuild_struct"))) subdir_paths_.push_back(folder.basename());
  const auto paths = target_path_factory().paths(folder.basename(), true);
  const std::string target = paths.empty()
                                 ? target_path_factory().path(folder.basename(), true, std::nullopt)
                                 : paths.front();
  if (fs::exists(target)) {
    StagedFile::remove_abandoned(target);
  } else if (::mkdir(target.c_str(), 0777) != 0) {
    throw Error("ConversionController: cannot create the folder " + quoted_form(target) + ": " +
                    std::strerror(errno),
                Error::Kind::io);
  }
}

void ConversionController::end_folder(const QVFileDataObject& folder) {
  if (folder.parent() && is_on(setting_value("rebuild_struct"))) subdir_paths_.pop_back();
}

void ConversionController::add_to_runner(QVFileDataObject& item) {
  const std::string& path = item.path();
  if (item.is_alias()) {
    logger_->add_skipped_file(std::static_pointer_cast<Object>(item.shared_from_this()));
    return;
  }
  const ConversionTable table = conversion_table();
  const FiletypeRef source_type = table->filetype_for_path(path);
  auto trg_paths = make_list();
  auto trg_formats = make_list();
  for (const auto& target : target_path_factory().paths(item.basename(), false)) {
    if (is_own_kind(*source_type, target)) {
      add_to_copier(item, target);
    } else {
      trg_paths->emplace_back(target);
      trg_formats->push_back(Value(table->filetype_for_path(target)));
    }
  }
  // An office opening it for nothing would only cost time, and fail the run where it cannot.
  if (is_only_copied(*source_type, item.basename(), setting_value("export_formats"))) return;
  auto job = jobs::make_conversion_job(app_for_type(*source_type), path, source_type, trg_paths,
                                       trg_formats);
  add_job(job);
  script_runner_->add_file(job);
}

void ConversionController::add_to_copier(const QVFileDataObject& item, const std::string& target) {
  auto job = jobs::make_copy_job(item.path(), target);
  file_copier_->add_file(job);
  add_job(job);
}

void ConversionController::add_job(RecordRef job) {
  const std::string src_path = jobs::text_field(*job, "src_path");
  planned_paths_.insert(src_path == current_source_.first ? current_source_.second
                                                          : canonical_paths_.of(src_path));
  // Targets are paths the rules found free on disk a moment ago.
  const ListRef targets =
      jobs::list_field(*job, "trg_paths");  // keep the list alive while walking it
  for (const auto& target : *targets)
    planned_paths_.insert(canonical_paths_.of(target.text_or(""), true));
  // Two copies of one name into one folder must not share a target.
  if (job->contains(Symbol("trg_path")))
    planned_paths_.insert(canonical_paths_.of(jobs::text_field(*job, "trg_path"), true));
  log_configs_.push_back(std::move(job));
}

Value ConversionController::app_for_type(const Filetype& type) const {
  return services().defaults_controller()->value_for_key(app_path_key(&type));
}

bool ConversionController::is_only_copied(const Filetype& type, std::string_view basename,
                                          const Value& formats) {
  if (!formats.is_list() || formats.as_list()->empty()) return false;
  for (const auto& tag : *formats.as_list()) {
    if (!is_own_kind(type, target_path_factory().target_name(basename, tag.int_or(0)))) {
      return false;
    }
  }
  return true;
}

bool ConversionController::is_own_kind(const Filetype& type, const std::string& target) const {
  return conversion_table()->filetype_for_path(target)->filetype() == type.filetype();
}

Value ConversionController::script_application(const std::string& path, const Value& formats) {
  if (!is_convertible_file(path)) return Value();
  const FiletypeRef type = conversion_table()->filetype_for_path(path);
  if (is_only_copied(*type, fs::basename(path), formats)) return Value();
  return app_for_type(*type);
}

void ConversionController::setup_progress_bar(std::size_t count) {
  if (!progress_bar_controller_) return;
  progress_bar_controller_->reset();
  progress_bar_controller_->set_indeterminate(false);
  progress_bar_controller_->set_interval(0, static_cast<double>(count));
}

std::function<void(const std::string&)> ConversionController::copy_step_complete_block() {
  return [this](const std::string& src_path) {
    if (!progress_bar_controller_) return;
    progress_bar_controller_->increment_by(1);
    progress_bar_controller_->update_label(src_path);
  };
}

std::function<void()> ConversionController::copy_complete_block() {
  return [this] {
    if (progress_bar_controller_) progress_bar_controller_->update_label(loc_str("copy_complete"));
  };
}

// The script phase counts documents, weighted across applications: each finished document is
// one step, so the bar tells the share of the run's documents done. An application's step starts
// where the documents of the applications before it end.
std::function<void(const std::string&)> ConversionController::conversion_step_begin_block() {
  script_step_ = 0;
  documents_before_step_ = 0;
  return [this, first = true](const std::string& application) mutable {
    if (!first) {
      if (script_step_ < script_documents_.size())
        documents_before_step_ += script_documents_[script_step_];
      ++script_step_;
    }
    first = false;
    script_application_ = application;
    if (!progress_bar_controller_) return;
    advance_progress_to(documents_before_step_);
    progress_bar_controller_->update_label(loc_str("conversion_step_begin %@", application));
  };
}

ScriptExecutor::DocumentFinished ConversionController::document_finished_block() {
  return [this](const std::string& path, std::size_t finished, std::size_t total) {
    if (!progress_bar_controller_ || total == 0) return;
    const std::size_t planned =
        script_step_ < script_documents_.size() ? script_documents_[script_step_] : total;
    advance_progress_to(documents_before_step_ + std::min(finished, planned));
    progress_bar_controller_->update_label(
        loc_str("conversion_document_finished %@ %@ %@ %@", script_application_, fs::basename(path),
                std::to_string(finished), std::to_string(total)));
  };
}

void ConversionController::advance_progress_to(std::size_t documents) {
  if (documents <= documents_shown_) return;
  documents_shown_ = documents;
  progress_bar_controller_->set_current_value(static_cast<double>(documents));
}

std::function<void()> ConversionController::conversion_complete_block() {
  return [this] {
    if (progress_bar_controller_) progress_bar_controller_->set_current_value(script_phase_steps());
  };
}

std::size_t ConversionController::script_phase_steps() const {
  std::size_t documents = 0;
  for (std::size_t count : script_documents_) documents += count;
  // A phase without documents still has its end to show.
  return std::max<std::size_t>(documents, 1);
}

void ConversionController::copy_nonconvertible_files() {
  setup_progress_bar(file_copier_->count());
  file_copier_->set_wait_hook([this] { event_pump_.pump(); });
  file_copier_->set_step_complete_block(copy_step_complete_block());
  file_copier_->set_process_complete_block(copy_complete_block());
  file_copier_->run();
  for (const auto& failure : file_copier_->failures()) {
    logger_->add_failed_job("copy " + quoted_literal(jobs::text_field(*failure, "src_path")) +
                            " to " + quoted_literal(jobs::text_field(*failure, "trg_path")) + ": " +
                            jobs::text_field(*failure, "reason"));
  }
}

void ConversionController::log_jobs_without_application() {
  for (const auto& job : script_runner_->jobs_without_application()) {
    const auto* type = job->get(Symbol("src_format")).object_as<Filetype>();
    const std::string key = app_path_key(type);
    const std::string line = "no application for " +
                             quoted_literal(jobs::text_field(*job, "src_path")) + " (" + key + ")";
    std::cerr << "ConversionController: " << line << std::endl;
    logger_->add_failed_job(line);
  }
}

std::vector<std::string> ConversionController::keys_naming(const std::string& application) const {
  std::vector<std::string> keys;
  for (const auto& job : log_configs_) {
    if (job->get(Symbol("app")).text_or("") != application) continue;
    const std::string key = app_path_key(job->get(Symbol("src_format")).object_as<Filetype>());
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

void ConversionController::log_unusable_applications() {
  std::vector<std::string> logged;
  for (const auto& error : script_runner_->errors()) {
    const auto number = error->get("NSAppleScriptErrorNumber").int_or(0);
    if (number != script_error_application_not_found && number != script_error_launch_failed)
      continue;
    const std::string application = error->get(Symbol("application")).text_or("");
    if (std::find(logged.begin(), logged.end(), application) != logged.end()) continue;
    logged.push_back(application);
    // The checker's reason is the path's; the failure's own words where it has none (an office
    // that is there but did not start).
    std::string reason = services().application_refusal(application);
    if (reason.empty()) {
      reason = error->get("NSAppleScriptErrorBriefMessage").text_or("");
      // Its end, such as ".", or ": ." after an empty message of the office's, is the sentence's.
      while (!reason.empty() && (reason.back() == '.' || reason.back() == ':' ||
                                 std::isspace(static_cast<unsigned char>(reason.back()))))
        reason.pop_back();
    }
    for (const auto& key : keys_naming(application)) {
      ConversionLog::UnusableApplication unusable{key, application, reason};
      std::cerr << "ConversionController: " << ConversionLog::unusable_application_text(unusable)
                << std::endl;
      logger_->add_unusable_application(std::move(unusable));
    }
  }
}

void ConversionController::run_conversion_process() {
  logger_->set_converter_config(config_);
  script_documents_ = script_runner_->document_counts();
  documents_shown_ = 0;
  setup_progress_bar(script_phase_steps());
  script_runner_->set_step_begin_block(conversion_step_begin_block());
  script_runner_->set_process_complete_block(conversion_complete_block());
  script_runner_->set_document_finished_block(document_finished_block());
  const RecordRef scripts = script_runner_->script_source();
  logger_->set_script_source(scripts);
  log_jobs_without_application();
  logger_->handle_script_error(script_runner_->run(scripts));
  logger_->set_script_errors(script_runner_->errors());
  logger_->set_notes(script_runner_->notes());
  log_unusable_applications();
  logger_->set_summary(summarize());
  if (AssistantStepper* assistant = services().assistant_stepper())
    assistant->set_step(assistant->number_of_steps() - 1);
}

}  // namespace brivane

namespace brivane {

RunSummary ConversionController::summarize() const {
  RunSummary summary;
  for (const auto& job : log_configs_) {
    if (job->contains(Symbol("trg_path"))) {
      ++summary.copies;
      continue;
    }
    const ListRef targets = jobs::list_field(*job, "trg_paths");
    if (targets->empty()) continue;  // its only output is a copy, counted there
    ++summary.documents;
    // Targets were free when planned and nothing is ever overwritten: what stands there now was
    // written by this run.
    for (const auto& target : *targets) {
      if (!fs::exists(target.text_or(""))) {
        ++summary.documents_failed;
        break;
      }
    }
  }
  summary.copies_failed = file_copier_ ? file_copier_->failures().size() : 0;
  summary.skipped = logger_->skipped_files().size() + logger_->skipped_inputs().size();
  summary.left_out = left_out_;
  summary.other_failures = unread_folders_;
  return summary;
}

}  // namespace brivane
