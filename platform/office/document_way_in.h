#pragma once
// DocumentWayIn: how a document a script opens reaches the office, read top to bottom. First
// what the file is (its kind is its content's, whatever its name) and whether the application
// opens it; then, given the file the office reads for it (see StagedSource) and an office, our
// own reading of an iWork document, the way LoadPath chooses, and that way: the import type
// detection finds for the content, or the family's import forced and then kept, reconciled with
// our reading, replaced by the spreadsheet built from it, or refused. Each refusal is a
// ScriptFailure worded for the user; a failure of the office itself (a crash, a timeout) goes
// through as OfficeFailure, for the caller, who keeps the sessions, to deal with. What it reads
// itself runs off the calling thread.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/iwork/numbers09_document.h"
#include "platform/iwork/numbers_document.h"
#include "platform/office/document_kind.h"
#include "platform/office/load_path.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_session.h"
#include "platform/office/uno/office_document.h"
#include "platform/script/application_family.h"
#include "platform/script/script_failure.h"

namespace brivane {

class DocumentWayIn {
 public:
  // A document as the script names it, and how the office reads it.
  struct Source {
    std::string path;
    std::string absolute;
    bool is_package = false;
    DocumentKind kind;
  };
  // A document the office holds, and what the user should read about it once it converted
  // (empty when nothing).
  struct Opened {
    std::unique_ptr<OfficeDocument> document;
    std::string note;
  };

  // application: the name error records give; family: the kind of documents it opens, empty
  // when any kind will do.
  DocumentWayIn(OfficeEnvironment& environment, std::string application,
                std::optional<ApplicationFamily> family);

  // The document at path, as the application opens it; throws ScriptFailure for a file that is
  // missing, unreadable, empty, of no kind the office reads or of another family.
  Source source(const std::string& path) const;
  // The family the application opens the document as.
  ApplicationFamily family_of(const Source& source) const;
  // The document loaded from load_path the way LoadPath chooses, with a view or without one (see
  // viewless_document.h); throws ScriptFailure when no way holds its content.
  Opened open(OfficeSession& office, const Source& source, const std::string& load_path,
              bool with_view);

 private:
  // Our own reading of an iWork document: the tables of a Numbers document, or why our reader
  // passed it over (a form it does not know, its bounds, damage); and the sheets of a Numbers '09
  // document, which its kept import is arranged into. Throws ScriptFailure for a
  // password-protected document.
  struct OwnReading {
    std::optional<NumbersDocument> tables;
    std::string problem;
    bool damaged = false;
    std::optional<Numbers09Document> sheets09;
  };
  // Off the calling thread (see off_calling_thread.h).
  OwnReading read_iwork_source(const Source& source, ApplicationFamily family);
  OwnReading read_own(const Source& source, ApplicationFamily family);
  // The document through its family's import filter, kept, reconciled with our reading,
  // replaced by it or refused as LoadPath decides after the import.
  std::unique_ptr<OfficeDocument> import_forced(OfficeSession& office, const Source& source,
                                                const OwnReading& own,
                                                const LoadPath::Reading& reading,
                                                const std::string& load_path,
                                                const std::string& service, bool with_view,
                                                std::chrono::milliseconds limit);
  // The document through the filter type detection finds for its content.
  std::unique_ptr<OfficeDocument> import_detected(OfficeSession& office, const Source& source,
                                                  const std::string& load_path,
                                                  const std::string& url,
                                                  const std::string& service, bool with_view,
                                                  std::chrono::milliseconds limit);
  // Type detection's verdict; throws ScriptFailure when it shows the document is not of the
  // application's family (or no document at all).
  DetectedType explain_unloadable(OfficeSession& office, const Source& source,
                                  const std::string& load_path, const std::string& url,
                                  std::chrono::milliseconds limit);
  // A spreadsheet made from our reading, in place of what the office's import found.
  std::unique_ptr<OfficeDocument> build_from(OfficeSession& office, const Source& source,
                                             const NumbersDocument& tables,
                                             std::chrono::milliseconds limit);

  OfficeEnvironment& environment_;
  std::string application_;
  std::optional<ApplicationFamily> family_;
};

}  // namespace brivane
