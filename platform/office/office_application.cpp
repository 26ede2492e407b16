#include "platform/office/office_application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/iwork/iwork_content_probe.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_objects.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/numbers09_reader.h"
#include "platform/iwork/numbers_reader.h"
#include "platform/office/document_kind.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/files/staged_output.h"
#include "platform/office/load_path.h"
#include "platform/office/off_calling_thread.h"
#include "platform/office/office_error_text.h"
#include "platform/office/sheets09_import.h"
#include "platform/office/staged_source.h"
#include "platform/office/uno/office_connection.h"
#include "platform/runtime/debug_log.h"
#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"

namespace brivane {

namespace {

std::string in_quotes(const std::string& path) {
  return "\"" + path + "\"";
}

std::string a_family(ApplicationFamily family) {
  return "a " + family_description(family) + " document";
}

// What a document is, for a message: its iWork application where it is an iWork document.
std::string a_kind(const DocumentKind& kind) {
  return kind.is_iwork ? "a " + family_iwork_name(kind.family) + " document"
                       : a_family(kind.family);
}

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

ScriptFailure open_failure(std::int64_t number, const std::string& path,
                           const std::string& reason) {
  return ScriptFailure(number, "Can't open " + in_quotes(path) + ": " + reason + ".");
}

// Whether a file holds bytes no text file holds (a zip archive's signature, a zero byte): one
// that the office still takes for plain text is a damaged document, not a text file misnamed.
bool is_binary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string start(4096, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<std::size_t>(in.gcount()));
  return start.rfind("PK\x03\x04", 0) == 0 || start.find('\0') != std::string::npos;
}

// What the user reads about a damaged document, and what to do.
std::string damaged_text(const std::string& detail) {
  return "the document is damaged (" + detail +
         "). Use an undamaged copy, for example from a backup or from where it came";
}

// What the user reads about tables neither LibreOffice nor our reading holds in full.
std::string incomplete_text(const NumbersDocument& tables, bool import_reads_none) {
  auto places = tables.skipped.front();
  if (const auto more = tables.skipped_count - 1; more > 0) {
    places += ", and " + std::to_string(more) + (more == 1 ? " more place" : " more places");
  }
  return std::string(import_reads_none ? "LibreOffice cannot read its tables"
                                       : "LibreOffice cannot read all of its tables") +
         ", and Brivane cannot read all of them either (" + places +
         "). Export it from Numbers as an Excel file and convert that file instead";
}

// The places where our reading read a text the document does not hold as empty: the document
// converts, and the run's log says where. Empty when there are none.
std::string empty_texts_note(const std::string& path, const NumbersDocument& tables) {
  if (tables.empty_texts_count == 0) return {};
  const auto count = tables.empty_texts_count;
  std::string lines = in_quotes(path) + ": " + std::to_string(count) +
                      (count == 1 ? " text cell whose text the document does not hold was"
                                  : " text cells whose text the document does not hold were") +
                      " converted as empty:";
  for (const auto& place : tables.empty_texts) lines += "\n  " + place;
  if (count > tables.empty_texts.size()) lines += "\n  …";
  return lines;
}

}  // namespace

OfficeApplication::OfficeApplication(OfficeEnvironment& environment, OfficePool& pool,
                                     std::string name, std::optional<ApplicationFamily> family,
                                     std::string executable)
    : environment_(environment),
      pool_(pool),
      name_(std::move(name)),
      family_(family),
      executable_(std::move(executable)) {}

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
  std::error_code error;
  const auto absolute = path.empty() ? path : std::filesystem::absolute(path, error).string();
  struct stat info {};
  const bool found = !absolute.empty() && stat(absolute.c_str(), &info) == 0;
  if (!found) {
    if (!absolute.empty() && errno == EACCES) {
      throw open_failure(script_error_access_denied, path, "reading it is not allowed");
    }
    throw open_failure(script_error_file_not_found, path, "the file doesn't exist");
  }
  const bool is_package = S_ISDIR(info.st_mode);
  if (!is_package && !S_ISREG(info.st_mode)) {
    throw open_failure(script_error_command_failed, path, "it is not a document file");
  }
  // An empty file is no document of any kind; the office would take it for plain text.
  if (!is_package && info.st_size == 0) {
    throw open_failure(script_error_command_failed, path,
                       "the file is empty (0 bytes), so it holds no document. Use a complete "
                       "copy, for example from where it came");
  }
  if (access(absolute.c_str(), is_package ? R_OK | X_OK : R_OK) != 0) {
    throw open_failure(script_error_access_denied, path, "reading it is not allowed");
  }
  const auto kind = off_calling_thread(environment_, OfficeActivity::reading,
                                       [&] { return DocumentKind::for_source(absolute); });
  if (!kind) {
    throw open_failure(script_error_command_failed, path,
                       name_ + " doesn't open documents of this kind");
  }
  if (is_package && !kind->is_iwork) {
    throw open_failure(script_error_command_failed, path, "it is a folder");
  }
  const auto family = family_.value_or(kind->family);
  if (kind->family != family) {
    throw open_failure(script_error_command_failed, path,
                       "it is " + a_kind(*kind) + ", and " + name_ + " opens " +
                           family_description(family) + " documents");
  }
  retire_worn_session();
  open_document({path, absolute, is_package, *kind});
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
        auto error = failure_of(failure, "Can't open " + in_quotes(source.path),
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
  const auto& path = source.path;
  const auto family = family_.value_or(source.kind.family);
  const auto limit = environment_.settings().deadlines.document_base;
  const auto url = file_url(load_path);
  const auto service = DocumentKind::document_service(family);
  auto& office = *session_;
  // Our own reading of an iWork document: for a Numbers document its tables, where it can read
  // them.
  OwnReading own;
  std::string note;
  LoadPath::Reading reading;
  reading.is_iwork = source.kind.is_iwork;
  if (reading.is_iwork) {
    own = read_iwork_source(source, family);
    reading.damaged = own.damaged;
    if (own.tables) {
      reading.has_tables = true;
      reading.needs_own_reading = own.tables->needs_own_reading;
      reading.complete = own.tables->skipped_count == 0;
      reading.cells = own.tables->filled_cells();
      note = empty_texts_note(path, *own.tables);
    }
  }
  std::unique_ptr<OfficeDocument> document;
  switch (LoadPath::first(reading)) {
    case LoadPath::First::own_reading:
      document = build_from(source, *own.tables, limit);
      break;
    case LoadPath::First::refuse_incomplete:
      throw open_failure(script_error_command_failed, path, incomplete_text(*own.tables, true));
    case LoadPath::First::forced_import:
      document = import_forced(source, own, reading, load_path, service, with_view, limit);
      break;
    case LoadPath::First::detected_import:
      document = import_detected(source, load_path, url, service, with_view, limit);
      break;
  }
  if (!document) {
    throw open_failure(script_error_command_failed, path, OfficeErrorText::for_reading({}));
  }
  if (!document->supports(service)) {
    office.close(std::move(document));
    throw open_failure(script_error_command_failed, path, "it did not open as " + a_family(family));
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(load_path, error);
  documents_.push_back({std::move(document), family, path, error ? 0 : size, source, with_view});
  // A document opened again (in a fresh office, after a crash) is noted once.
  if (!note.empty() && std::find(notes_.begin(), notes_.end(), note) == notes_.end()) {
    notes_.push_back(std::move(note));
  }
}

std::unique_ptr<OfficeDocument> OfficeApplication::import_forced(
    const Source& source, const OwnReading& own, const LoadPath::Reading& reading,
    const std::string& load_path, const std::string& service, bool with_view,
    std::chrono::milliseconds limit) {
  const auto family = family_.value_or(source.kind.family);
  const auto url = file_url(load_path);
  auto& office = *session_;
  // The family's filter reads iWork documents that type detection takes for plain text (a
  // package without its Metadata folder), so it is tried before detection.
  auto document = office.load(url, source.kind.import_filter, service, with_view, limit);
  LoadPath::Import imported;
  imported.loaded = document != nullptr;
  imported.cells = [&] { return office.filled_cells(*document, limit); };
  imported.matches_tables = [&] {
    return office.import_matches_tables(*document, *own.tables, limit);
  };
  imported.shows_content = [&] { return office.shows_content(*document, family, limit); };
  imported.files_hold_content = [&] {
    return IworkContentProbe(source.absolute).content(family) ==
           IworkContentProbe::Content::present;
  };
  const auto then = LoadPath::after_import(reading, imported);
  if (then == LoadPath::Then::keep_import) {
    // A '09 document's import, a sheet per table, is arranged into the document's sheets. The
    // import keeps the document's column widths, too narrow for many values in the office's
    // fonts: a PDF would show them cut off or as "###". (A reconciled or built spreadsheet is
    // fitted as it is finished.)
    if (document && source.kind.import_filter == OfficeConnection::numbers_import_filter) {
      document = Sheets09Import::arrange(
          environment_, office, std::move(document), source.absolute,
          [&] { return office.load(url, source.kind.import_filter, service, with_view, limit); },
          limit);
      if (document) office.fit_columns(*document, limit);
    }
    return document;
  }
  if (then == LoadPath::Then::reconcile_import) {
    try {
      office.reconcile_import(*document, *own.tables, limit);
      return document;
    } catch (const OfficeFailure& failure) {
      if (failure.kind() != OfficeFailure::Kind::refused) throw;
      // Half reconciled; our reading, complete, holds the whole document.
      debug_log(in_quotes(source.path) + ": the import could not be reconciled with our reading (" +
                failure.what() + "); built from our reading instead");
    }
  }
  if (document) office.close(std::move(document));
  switch (then) {
    case LoadPath::Then::own_reading:
    case LoadPath::Then::reconcile_import:
      return build_from(source, *own.tables, limit);
    case LoadPath::Then::refuse_incomplete:
      throw open_failure(script_error_command_failed, source.path,
                         incomplete_text(*own.tables, false));
    case LoadPath::Then::refuse_damaged:
      throw open_failure(script_error_command_failed, source.path, damaged_text(own.problem));
    case LoadPath::Then::refuse_unreadable: {
      auto problem = own.problem;
      if (problem.empty() && own.tables && !own.tables->skipped.empty()) {
        problem = own.tables->skipped.front();
      }
      const auto ours = problem.empty() ? std::string("Brivane cannot read it either")
                                        : "Brivane cannot read it either: " + problem;
      throw open_failure(script_error_command_failed, source.path,
                         "LibreOffice could not read its content (the document holds content, "
                         "but LibreOffice found none in it, and " +
                             ours + "). Export it from " + family_iwork_name(family) +
                             " in another format and convert that file instead");
    }
    case LoadPath::Then::explain:
      explain_unloadable(source, load_path, url, limit);
      return nullptr;
    case LoadPath::Then::keep_import:
      break;
  }
  return nullptr;
}

std::unique_ptr<OfficeDocument> OfficeApplication::import_detected(
    const Source& source, const std::string& load_path, const std::string& url,
    const std::string& service, bool with_view, std::chrono::milliseconds limit) {
  const auto family = family_.value_or(source.kind.family);
  const auto detected = explain_unloadable(source, load_path, url, limit);
  // A document of the right family whose content the office knows better than its name (a
  // ".doc" that holds RTF) is read with the filter its content needs.
  const auto content = DocumentKind::family_of_service(detected.document_service);
  const auto filter =
      content == family && !detected.filter.empty() ? detected.filter : source.kind.import_filter;
  return session_->load(url, filter, service, with_view, limit);
}

DetectedType OfficeApplication::explain_unloadable(const Source& source,
                                                   const std::string& load_path,
                                                   const std::string& url,
                                                   std::chrono::milliseconds limit) {
  const auto& path = source.path;
  const auto family = family_.value_or(source.kind.family);
  auto detected = session_->detect(url, limit);
  if (detected.is_plain_text()) {
    throw open_failure(script_error_command_failed, path,
                       !source.is_package && is_binary(load_path)
                           ? damaged_text("LibreOffice cannot read it as a document")
                           : "it is not what its name says (its content reads as plain text)");
  }
  const auto content = DocumentKind::family_of_service(detected.document_service);
  if (!detected.document_service.empty() && content != family) {
    throw open_failure(script_error_command_failed, path,
                       "its content is not " + a_family(family) +
                           (content ? " but " + a_family(*content) : std::string()));
  }
  return detected;
}

OfficeApplication::OwnReading OfficeApplication::read_iwork_source(const Source& source,
                                                                   ApplicationFamily family) {
  // A large document takes seconds to read: the window keeps answering meanwhile, and the
  // reading ends as soon as the run is stopped, as the office's waits do.
  return off_calling_thread(environment_, OfficeActivity::reading,
                            [&] { return read_own(source, family); });
}

OfficeApplication::OwnReading OfficeApplication::read_own(const Source& source,
                                                          ApplicationFamily family) {
  try {
    const IworkPackage package(source.absolute);
    if (package.is_password_protected()) {
      throw open_failure(script_error_command_failed, source.path,
                         "it is protected by a password, and LibreOffice cannot open "
                         "password-protected iWork documents. Remove the password in " +
                             family_iwork_name(family) + " and convert it again");
    }
    if (family != ApplicationFamily::spreadsheet) return {};
    // The '09 generation's tables are the import's to read; a damaged XML part is told as such.
    if (!package.xml_part().empty()) Numbers09Reader::read(package);
    const auto stop = [] {
      if (RunStop::is_requested()) {
        throw OfficeFailure(OfficeFailure::Kind::stopped, "the run was stopped");
      }
    };
    return {NumbersReader::read(IworkObjects(package, stop), stop), {}};
  } catch (const IworkError& problem) {
    // A form our reader does not know (the '09 generation, tables stored before Numbers 10),
    // beyond its bounds, or damaged in a part the office's import may not need: the import
    // decides, and the reason is kept for the message should the office find nothing.
    return {std::nullopt, problem.what(), problem.is_damaged()};
  }
}

std::unique_ptr<OfficeDocument> OfficeApplication::build_from(const Source& source,
                                                              const NumbersDocument& tables,
                                                              std::chrono::milliseconds limit) {
  try {
    return session_->build_spreadsheet(tables, limit);
  } catch (const OfficeFailure&) {
    throw;
  } catch (const Error& problem) {
    throw open_failure(script_error_command_failed, source.path, problem.what());
  }
}

void OfficeApplication::save(const std::string& path) {
  const auto& document = front("save");
  throw ScriptFailure(script_error_not_supported,
                      "Can't save " + in_quotes(path) + " as a " +
                          family_iwork_name(document.family) +
                          " document: no office suite on Linux writes iWork formats. Export "
                          "the document to another format instead.");
}

void OfficeApplication::export_document(const std::string& path, const std::string& format) {
  auto& document = front("export");
  const auto prefix = "Can't export to " + in_quotes(path);
  if (format.empty()) {
    throw ScriptFailure(script_error_unknown_format, prefix + ": no export format was given.");
  }
  const auto filter = ExportFormat::filter_for(document.family, format);
  if (!filter) {
    throw ScriptFailure(script_error_unknown_format,
                        prefix + ": " +
                            (ExportFormat::is_known(format)
                                 ? a_family(document.family) + " can't be exported as " + format
                                 : in_quotes(format) + " is not an export format") +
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
}

void OfficeApplication::close() {
  front("close");
  auto document = std::move(documents_.back());
  documents_.pop_back();
  try {
    session_->close(std::move(document.document));
  } catch (const OfficeFailure& failure) {
    throw failure_of(failure, "Can't close " + in_quotes(document.path));
  }
}

std::vector<std::string> OfficeApplication::take_notes() {
  return std::exchange(notes_, {});
}

void OfficeApplication::quit() {
  end_session();
}

}  // namespace brivane
