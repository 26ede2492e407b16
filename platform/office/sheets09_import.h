#pragma once
// Sheets09Import: the kept import of a Numbers '09 document arranged into the document's own
// sheets (see uno/sheets09_arrangement.h), from our reading of the sheets in its XML part.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/office/office_environment.h"
#include "platform/office/office_session.h"
#include "platform/office/uno/office_document.h"

namespace brivane {

class Sheets09Import {
 public:
  // The import of the document at path, arranged where our reading of its sheets and the import
  // agree beyond doubt; as it is where they do not (the debug log says why), and for a document
  // of another generation. Should the arrangement fail half way, the import is closed and loaded
  // once more by reload, and kept as it is (nullptr when that load fails). Throws OfficeFailure
  // when the office fails otherwise than by refusing a call.
  static std::unique_ptr<OfficeDocument> arrange(
      OfficeEnvironment& environment, OfficeSession& office,
      std::unique_ptr<OfficeDocument> document, const std::string& path,
      const std::function<std::unique_ptr<OfficeDocument>()>& reload,
      std::chrono::milliseconds limit);
};

}  // namespace brivane
