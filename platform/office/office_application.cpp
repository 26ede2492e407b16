#include "platform/office/office_application.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/files/staged_output.h"
#include "platform/office/office_error_text.h"
#include "platform/office/staged_source.h"
#include "platform/script/script_error_number.h"

namespace brivane {

namespace {

// Keeps the staging places of an export on the office's watchdog's list while they may exist,
// so that none outlives this process.
class WatchedStaging {
 public:
  WatchedStaging(OfficeSession& office, std::string path_prefix)
      : office_(office), path_prefix_(std::move(path_prefix)) {
    office_.remove_at_death_all_starting_with(path_prefix_);
  }
  ~WatchedStaging() { office_.forget_all_starting_with(path_prefix_); }
  WatchedStaging(const WatchedStaging&) = delete;
  WatchedStaging& operator=(const WatchedStaging&) = delete;

 private:
  OfficeSession& office_;
  std::string path_prefix_;
};

}  // namespace

OfficeApplication::OfficeApplication(OfficeEnvironment& environment, OfficePool& pool,
                                     std::string name, std::optional<ApplicationFamily> family,
                                     std::string executable)
    : environment_(environment),
      pool_(pool),
      name_(std::move(name)),
      executable_(std::move(executable)),
      way_in_(environment, name_, family) {}

OfficeApplication::~OfficeApplication() {
  end_session();
}

OfficeSession& OfficeApplication::session() {
  if (session_ && session_->is_usable()) return *session_;
  if (auto kept = pool_.take(executable_)) {
    documents_.clear();
    session_ = std::move(kept);
    return *session_;
  }
  return fresh_session();
}

void OfficeApplication::end_session() {
  documents_.clear();
  pool_.keep(std::move(session_));
}

OfficeSession& OfficeApplication::fresh_session() {
  documents_.clear();
  session_.reset();
  // A start can fail for reasons of the moment (the office was killed while starting, the
  // machine was too busy to let it answer); one more fresh office is worth a try.
  constexpr int attempts = 2;
  for (int attempt = 1;; ++attempt) {
    try {
      session_ = std::make_unique<OfficeSession>(environment_, executable_);
      return *session_;
    } catch (const OfficeFailure& failure) {
      if (failure.kind() == OfficeFailure::Kind::stopped) {
        throw ScriptFailure(script_error_user_canceled, name_ + ": the run was stopped.",
                            ScriptFailure::Scope::script);
      }
      if (attempt < attempts) continue;
      throw ScriptFailure(script_error_launch_failed,
                          name_ + " could not be started: " + failure.what() + ".",
                          ScriptFailure::Scope::block);
    }
  }
}

void OfficeApplication::retire_worn_session() {
  if (session_ && session_->is_usable() && documents_.empty() && session_->is_worn()) {
    session_.reset();
  }
}

OfficeApplication::OpenDocument& OfficeApplication::front(const std::string& command) {
  if (documents_.empty()) {
    throw ScriptFailure(script_error_no_document,
                        "Can't " + command + " document 1: no document is open.");
  }
  return documents_.back();
}

ScriptFailure OfficeApplication::failure_of(const OfficeFailure& failure, const std::string& prefix,
                                            const std::string& refusal) {
  const auto brief = prefix + ": " +
                     (failure.kind() == OfficeFailure::Kind::refused && !refusal.empty()
                          ? refusal
                          : std::string(failure.what())) +
                     ".";
  switch (failure.kind()) {
    case OfficeFailure::Kind::timeout:
      documents_.clear();
      return ScriptFailure(script_error_timeout, brief, ScriptFailure::Scope::document);
    case OfficeFailure::Kind::out_of_memory:
      documents_.clear();
      return ScriptFailure(script_error_out_of_memory, brief, ScriptFailure::Scope::document);
    case OfficeFailure::Kind::crashed:
      documents_.clear();
      return ScriptFailure(script_error_application_crashed, brief, ScriptFailure::Scope::document);
    case OfficeFailure::Kind::stopped:
      documents_.clear();
      return ScriptFailure(script_error_user_canceled, brief, ScriptFailure::Scope::script);
    case OfficeFailure::Kind::start_failed:
      return ScriptFailure(script_error_launch_failed, brief, ScriptFailure::Scope::block);
    case OfficeFailure::Kind::refused:
      break;
  }
  return ScriptFailure(script_error_command_failed, brief);
}

void OfficeApplication::activate() {
  session();
}

void OfficeApplication::open(const std::string& path) {
  const auto source = way_in_.source(path);
  retire_worn_session();
  open_document(source);
}

void OfficeApplication::open_document(const Source& source, bool with_view) {
  for (;; with_view = false) {
    try {
      auto& office = session();
      const StagedSource staged(environment_, source.absolute, source.is_package, source.kind,
                                office.staging_folder(),
                                environment_.settings().deadlines.document_ceiling);
      load(source, staged.path(), with_view);
      return;
    } catch (const OfficeFailure& failure) {
      if (failure.kind() != OfficeFailure::Kind::crashed || !with_view) {
        auto error = failure_of(failure, "Can't open " + OfficeErrorText::in_quotes(source.path),
                                OfficeErrorText::for_reading(failure.what()));
        if (failure.kind() != OfficeFailure::Kind::crashed) throw error;
        // The document brought down a fresh office too: it will every time, so the user needs
        // another way in.
        throw ScriptFailure(
            error.number(),
            error.what() + std::string(" ") +
                OfficeErrorText::after_crash_reading(
                    source.kind.is_iwork ? family_iwork_name(source.kind.family) : std::string()),
            error.scope());
      }
    }
  }
}

void OfficeApplication::load(const Source& source, const std::string& load_path, bool with_view) {
  auto opened = way_in_.open(*session_, source, load_path, with_view);
  documents_.push_back({std::move(opened.document), way_in_.family_of(source), source.path, source,
                        with_view, std::move(opened.note)});
}

void OfficeApplication::save(const std::string& path) {
  const auto& document = front("save");
  throw ScriptFailure(script_error_not_supported,
                      "Can't save " + OfficeErrorText::in_quotes(path) + " as a " +
                          family_iwork_name(document.family) +
                          " document: no office suite on Linux writes iWork formats. Export "
                          "the document to another format instead.");
}

void OfficeApplication::export_document(const std::string& path, const std::string& format) {
  auto& document = front("export");
  const auto prefix = "Can't export to " + OfficeErrorText::in_quotes(path);
  if (format.empty()) {
    throw ScriptFailure(script_error_unknown_format, prefix + ": no export format was given.");
  }
  const auto filter = ExportFormat::filter_for(document.family, format);
  if (!filter) {
    throw ScriptFailure(
        script_error_unknown_format,
        prefix + ": " +
            (ExportFormat::is_known(format)
                 ? OfficeErrorText::a_family(document.family) + " can't be exported as " + format
                 : OfficeErrorText::in_quotes(format) + " is not an export format") +
            ".");
  }
  // The staging folder is on the watchdog's list until it is gone: from before its making,
  // through the store, to the rename of the finished file out of it. Declared first, it is
  // forgotten only after the output has removed the folder.
  const auto staging_prefix = StagedOutput::staging_folder_prefix(path);
  std::optional<WatchedStaging> watched(std::in_place, *session_, staging_prefix);
  auto output = std::make_unique<StagedOutput>(path);
  const auto target_folder = std::filesystem::path(output->target()).parent_path().string();
  const auto store = [&](OpenDocument& open) {
    session_->store(*open.document, file_url(output->staging_path()), *filter,
                    environment_.settings().deadlines.document_base);
  };
  const auto export_failure = [&](const OfficeFailure& failure) {
    return failure_of(failure, prefix, OfficeErrorText::for_writing(failure.what(), target_folder));
  };
  try {
    store(document);
  } catch (const OfficeFailure& failure) {
    if (failure.kind() != OfficeFailure::Kind::crashed || !document.with_view) {
      throw export_failure(failure);
    }
    // The document brought the office down: it is opened once more without a view in a fresh
    // office and stored from there (to a new staging file: the lock the crashed office held on
    // the first one outlives it); if that fails too, the crash is what is recorded.
    const auto source = document.source;
    // The first staging place goes before it leaves the watchdog's list (a run ended while the
    // fresh office starts must not leave it), and before the crashed office's session goes with
    // its documents.
    output.reset();
    watched.reset();
    documents_.clear();
    try {
      open_document(source, false);
      watched.emplace(*session_, staging_prefix);
      output = std::make_unique<StagedOutput>(path);
      store(documents_.back());
    } catch (const OfficeFailure&) {
      throw export_failure(failure);
    } catch (const ScriptFailure&) {
      throw export_failure(failure);
    }
  }
  output->commit();
  // What the user should read about a document belongs to one that was written; once, however
  // many times it is written or opened again (in a fresh office, after a crash).
  const auto& note = documents_.back().note;
  if (!note.empty() && std::find(notes_.begin(), notes_.end(), note) == notes_.end()) {
    notes_.push_back(note);
  }
}

void OfficeApplication::close() {
  front("close");
  auto document = std::move(documents_.back());
  documents_.pop_back();
  try {
    session_->close(std::move(document.document));
  } catch (const OfficeFailure& failure) {
    throw failure_of(failure, "Can't close " + OfficeErrorText::in_quotes(document.path));
  }
}

std::vector<std::string> OfficeApplication::take_notes() {
  return std::exchange(notes_, {});
}

void OfficeApplication::quit() {
  end_session();
}

}  // namespace brivane
