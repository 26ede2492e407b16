#include "platform/office/document_way_in.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/iwork/iwork_content_probe.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_objects.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/numbers09_reader.h"
#include "platform/iwork/numbers_reader.h"
#include "platform/office/files/file_url.h"
#include "platform/office/off_calling_thread.h"
#include "platform/office/office_error_text.h"
#include "platform/office/sheets09_import.h"
#include "platform/office/uno/office_connection.h"
#include "platform/runtime/debug_log.h"
#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"

namespace brivane {

namespace {

// What a document is, for a message: its iWork application where it is an iWork document.
std::string a_kind(const DocumentKind& kind) {
  return kind.is_iwork ? "a " + family_iwork_name(kind.family) + " document"
                       : OfficeErrorText::a_family(kind.family);
}

ScriptFailure open_failure(std::int64_t number, const std::string& path,
                           const std::string& reason) {
  return ScriptFailure(number,
                       "Can't open " + OfficeErrorText::in_quotes(path) + ": " + reason + ".");
}

// Closes a document whose way in failed.
void close_after_failure(OfficeSession& office, std::unique_ptr<OfficeDocument> document) {
  if (!document) return;
  try {
    office.close(std::move(document));
  } catch (const OfficeFailure&) {
    // The failure at hand is the one to tell, not one of closing after it.
  }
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

// What to do with a spreadsheet that no way in converts whole.
constexpr const char* excel_instead =
    "Export it from Numbers as an Excel file and convert that file instead";

// What the user reads about tables neither LibreOffice nor our reading holds in full.
std::string incomplete_text(const NumbersDocument& tables, bool import_reads_none) {
  auto places = tables.skipped.front();
  if (const auto more = tables.skipped_count - 1; more > 0) {
    places += ", and " + std::to_string(more) + (more == 1 ? " more place" : " more places");
  }
  return std::string(import_reads_none ? "LibreOffice cannot read its tables"
                                       : "LibreOffice cannot read all of its tables") +
         ", and Brivane cannot read all of them either (" + places + "). " + excel_instead;
}

// The places where our reading read a text the document does not hold as empty: the document
// converts, and the run's log says where. Empty when there are none.
std::string empty_texts_note(const std::string& path, const NumbersDocument& tables) {
  if (tables.empty_texts_count == 0) return {};
  const auto count = tables.empty_texts_count;
  std::string lines = OfficeErrorText::in_quotes(path) + ": " + std::to_string(count) +
                      (count == 1 ? " text cell whose text the document does not hold was"
                                  : " text cells whose text the document does not hold were") +
                      " converted as empty:";
  for (const auto& place : tables.empty_texts) lines += "\n  " + place;
  if (count > tables.empty_texts.size()) lines += "\n  …";
  return lines;
}

}  // namespace

DocumentWayIn::DocumentWayIn(OfficeEnvironment& environment, std::string application,
                             std::optional<ApplicationFamily> family)
    : environment_(environment), application_(std::move(application)), family_(family) {}

ApplicationFamily DocumentWayIn::family_of(const Source& source) const {
  return family_.value_or(source.kind.family);
}

DocumentWayIn::Source DocumentWayIn::source(const std::string& path) const {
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
                       application_ + " doesn't open documents of this kind");
  }
  if (is_package && !kind->is_iwork) {
    throw open_failure(script_error_command_failed, path, "it is a folder");
  }
  const auto family = family_.value_or(kind->family);
  if (kind->family != family) {
    throw open_failure(script_error_command_failed, path,
                       "it is " + a_kind(*kind) + ", and " + application_ + " opens " +
                           family_description(family) + " documents");
  }
  return {path, absolute, is_package, *kind};
}

DocumentWayIn::Opened DocumentWayIn::open(OfficeSession& office, const Source& source,
                                          const std::string& load_path, bool with_view) {
  const auto& path = source.path;
  const auto family = family_of(source);
  const auto limit = environment_.settings().deadlines.document_base;
  const auto url = file_url(load_path);
  const auto service = DocumentKind::document_service(family);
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
      for (const auto& sheet : own.tables->sheets) reading.tables += sheet.tables.size();
      reading.cells = own.tables->filled_cells();
      note = empty_texts_note(path, *own.tables);
    }
  }
  std::unique_ptr<OfficeDocument> document;
  switch (LoadPath::first(reading)) {
    case LoadPath::First::own_reading:
      document = build_from(office, source, *own.tables, limit);
      break;
    case LoadPath::First::refuse_incomplete:
      throw open_failure(script_error_command_failed, path, incomplete_text(*own.tables, true));
    case LoadPath::First::forced_import:
      document = import_forced(office, source, own, reading, load_path, service, with_view, limit);
      break;
    case LoadPath::First::detected_import:
      document = import_detected(office, source, load_path, url, service, with_view, limit);
      break;
  }
  if (!document) {
    throw open_failure(script_error_command_failed, path, OfficeErrorText::for_reading({}));
  }
  if (!document->supports(service)) {
    office.close(std::move(document));
    throw open_failure(script_error_command_failed, path,
                       "it did not open as " + OfficeErrorText::a_family(family));
  }
  return {std::move(document), std::move(note)};
}

std::unique_ptr<OfficeDocument> DocumentWayIn::import_forced(
    OfficeSession& office, const Source& source, const OwnReading& own,
    const LoadPath::Reading& reading, const std::string& load_path, const std::string& service,
    bool with_view, std::chrono::milliseconds limit) {
  const auto family = family_of(source);
  const auto url = file_url(load_path);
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
  LoadPath::Then then;
  try {
    then = LoadPath::after_import(reading, imported);
    if (then == LoadPath::Then::keep_import) {
      // A '09 document's import, a sheet per table, is arranged into the document's sheets. The
      // import keeps the document's column widths, too narrow for many values in the office's
      // fonts: a PDF would show them cut off or as "###". (A reconciled or built spreadsheet is
      // fitted as it is finished.)
      // An arranged import was fitted as it was arranged.
      if (document && source.kind.import_filter == OfficeConnection::numbers_import_filter) {
        auto kept = Sheets09Import::arrange(
            office, std::move(document), source.absolute, own.sheets09,
            [&] { return office.load(url, source.kind.import_filter, service, with_view, limit); },
            limit);
        document = std::move(kept.document);
        if (document && !kept.arranged) office.fit_columns(*document, limit);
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
        debug_log(OfficeErrorText::in_quotes(source.path) +
                  ": the import could not be reconciled with our reading (" + failure.what() +
                  "); built from our reading instead");
      }
    }
  } catch (...) {
    // A question or step the office failed leaves no document of ours open in it.
    close_after_failure(office, std::move(document));
    throw;
  }
  if (document) office.close(std::move(document));
  switch (then) {
    case LoadPath::Then::own_reading:
    case LoadPath::Then::reconcile_import:
      return build_from(office, source, *own.tables, limit);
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
      explain_unloadable(office, source, load_path, url, limit);
      return nullptr;
    case LoadPath::Then::keep_import:
      break;
  }
  return nullptr;
}

std::unique_ptr<OfficeDocument> DocumentWayIn::import_detected(
    OfficeSession& office, const Source& source, const std::string& load_path,
    const std::string& url, const std::string& service, bool with_view,
    std::chrono::milliseconds limit) {
  const auto family = family_of(source);
  const auto detected = explain_unloadable(office, source, load_path, url, limit);
  // A document of the right family whose content the office knows better than its name (a
  // ".doc" that holds RTF) is read with the filter its content needs.
  const auto content = DocumentKind::family_of_service(detected.document_service);
  const auto filter =
      content == family && !detected.filter.empty() ? detected.filter : source.kind.import_filter;
  return office.load(url, filter, service, with_view, limit);
}

DetectedType DocumentWayIn::explain_unloadable(OfficeSession& office, const Source& source,
                                               const std::string& load_path, const std::string& url,
                                               std::chrono::milliseconds limit) {
  const auto& path = source.path;
  const auto family = family_of(source);
  auto detected = office.detect(url, limit);
  if (detected.is_plain_text()) {
    throw open_failure(script_error_command_failed, path,
                       !source.is_package && is_binary(load_path)
                           ? damaged_text("LibreOffice cannot read it as a document")
                           : "it is not what its name says (its content reads as plain text)");
  }
  const auto content = DocumentKind::family_of_service(detected.document_service);
  if (!detected.document_service.empty() && content != family) {
    throw open_failure(
        script_error_command_failed, path,
        "its content is not " + OfficeErrorText::a_family(family) +
            (content ? " but " + OfficeErrorText::a_family(*content) : std::string()));
  }
  return detected;
}

DocumentWayIn::OwnReading DocumentWayIn::read_iwork_source(const Source& source,
                                                           ApplicationFamily family) {
  // A large document takes seconds to read: the window keeps answering meanwhile, and the
  // reading ends as soon as the run is stopped, as the office's waits do.
  return off_calling_thread(environment_, OfficeActivity::reading,
                            [&] { return read_own(source, family); });
}

DocumentWayIn::OwnReading DocumentWayIn::read_own(const Source& source, ApplicationFamily family) {
  std::optional<Numbers09Document> sheets09;
  try {
    const IworkPackage package(source.absolute);
    if (package.is_password_protected()) {
      throw open_failure(script_error_command_failed, source.path,
                         "it is protected by a password, and LibreOffice cannot open "
                         "password-protected iWork documents. Remove the password in " +
                             family_iwork_name(family) + " and convert it again");
    }
    if (family != ApplicationFamily::spreadsheet) return {};
    const auto stop = [] {
      if (RunStop::is_requested()) {
        throw OfficeFailure(OfficeFailure::Kind::stopped, "the run was stopped");
      }
    };
    // The '09 generation's tables are the import's to read, and its sheets ours, for arranging
    // the import; a damaged XML part is told as such.
    sheets09 = Numbers09Reader::read(package, stop);
    return {NumbersReader::read(IworkObjects(package, stop), stop), {}, false, std::move(sheets09)};
  } catch (const IworkError& problem) {
    // Nothing the office would make of it holds the whole document.
    if (problem.reason() == IworkError::Reason::lost_in_import) {
      throw open_failure(script_error_command_failed, source.path,
                         std::string(problem.what()) + ". " + excel_instead);
    }
    // A form our reader does not know (the '09 generation, tables stored before Numbers 10),
    // beyond its bounds, or damaged in a part the office's import may not need: the import
    // decides, and the reason is kept for the message should the office find nothing.
    return {std::nullopt, problem.what(), problem.is_damaged(), std::move(sheets09)};
  }
}

std::unique_ptr<OfficeDocument> DocumentWayIn::build_from(OfficeSession& office,
                                                          const Source& source,
                                                          const NumbersDocument& tables,
                                                          std::chrono::milliseconds limit) {
  try {
    return office.build_spreadsheet(tables, limit);
  } catch (const OfficeFailure&) {
    throw;
  } catch (const Error& problem) {
    throw open_failure(script_error_command_failed, source.path, problem.what());
  }
}

}  // namespace brivane
