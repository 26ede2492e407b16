#pragma once
// Sheets09Import: the kept import of a Numbers '09 document arranged into the document's own
// sheets (see uno/sheets09_arrangement.h), from our reading of the sheets in its XML part (see
// numbers09_reader.h).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/iwork/numbers09_document.h"
#include "platform/office/office_session.h"
#include "platform/office/uno/office_document.h"

namespace brivane {

class Sheets09Import {
 public:
  // The import as it is kept, and whether it was arranged (its rows and columns then fitted to
  // what they hold).
  struct Kept {
    std::unique_ptr<OfficeDocument> document;
    bool arranged = false;
  };

  // The import of the document at path, arranged where our reading of its sheets and the import
  // agree beyond doubt; as it is where they do not (the debug log says why), and for a document
  // of another generation (no sheets). Should the arrangement fail half way, the import is closed
  // and loaded once more by reload, and kept as it is (nullptr when that load fails). Throws
  // OfficeFailure when the office fails otherwise than by refusing a call.
  static Kept arrange(OfficeSession& office, std::unique_ptr<OfficeDocument> document,
                      const std::string& path, const std::optional<Numbers09Document>& sheets,
                      const std::function<std::unique_ptr<OfficeDocument>()>& reload,
                      std::chrono::milliseconds limit);
};

}  // namespace brivane
