#pragma once
// OfficeConnection: the UNO bridge to one running office and the few calls the converter makes
// on it. Every call blocks until the office answers; a call that throws throws OfficeCallError.
// Calls may come from any thread; dispose() from another thread makes a pending call fail.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/iwork/numbers09_document.h"
#include "platform/iwork/numbers_document.h"
#include "platform/office/uno/detected_type.h"
#include "platform/office/uno/office_document.h"
#include "platform/script/application_family.h"

namespace brivane {

class OfficeConnection {
 public:
  OfficeConnection();
  ~OfficeConnection();
  OfficeConnection(const OfficeConnection&) = delete;
  OfficeConnection& operator=(const OfficeConnection&) = delete;

  // One attempt: false while nobody listens on the pipe yet.
  bool try_connect(const std::string& pipe_name);

  // The name of the pipe an office started with the user installation in this folder makes for
  // later starts of the same installation to find it, known before it starts: the MD5 of the
  // UTF-16 text of the folder's URL in the office's own form, each byte in hex without a leading
  // zero, as the office makes it. Empty when the folder has no URL.
  static std::string instance_pipe_name(const std::string& user_installation_folder);

  // The import filter of Numbers documents.
  static constexpr const char* numbers_import_filter = "Apple Numbers";

  DetectedType detect(const std::string& url);
  // Hidden, read-only, with the import filter forced, macros never run and links never updated;
  // with a view, or as the model of the document service alone (see viewless_document.h).
  // Numbers documents load editable (they are changed after the import: see fit_columns,
  // reconcile_import) only from a copy of our own (see OfficeCopies); from any other file,
  // read-only.
  // nullptr when the office could not load the file.
  std::unique_ptr<OfficeDocument> load(const std::string& url, const std::string& filter,
                                       const std::string& service, bool with_view);
  // Whether the document shows any content of its family (see document_content.h).
  bool shows_content(OfficeDocument& document, ApplicationFamily family);
  // The cells of a spreadsheet that hold something (see document_content.h).
  std::size_t filled_cells(OfficeDocument& document);
  // A new spreadsheet made from a Numbers document's tables (see spreadsheet_builder.h).
  std::unique_ptr<OfficeDocument> build_spreadsheet(const NumbersDocument& model);
  // Whether the import of a Numbers document stands for our reading's tables, and the import
  // made to hold exactly our reading's values and layout (see import_reconciler.h).
  bool import_matches_tables(OfficeDocument& document, const NumbersDocument& model);
  void reconcile_import(OfficeDocument& document, const NumbersDocument& model);
  // Whether the import of a Numbers '09 document stands for its sheets, and the import arranged
  // into them (see sheets09_arrangement.h).
  bool import_matches_sheets09(OfficeDocument& document, const Numbers09Document& model);
  void arrange_sheets09(OfficeDocument& document, const Numbers09Document& model);
  // A spreadsheet's used columns as wide as their values (see spreadsheet_builder.h).
  void fit_columns(OfficeDocument& document);
  // copy_url: where a document without a view keeps the copy a PDF is rendered from (see
  // viewless_document.h); the caller removes what is left there.
  void store(OfficeDocument& document, const std::string& url, const std::string& filter,
             const std::string& copy_url);
  void close(OfficeDocument& document);
  // Asks the office to quit; false when it refused.
  bool terminate();
  // Drops the bridge; calls still pending fail at once.
  void dispose();

 private:
  struct Remote;
  std::shared_ptr<Remote> remote() const;
  // The document of a loaded or made component, with what the office says about it; nullptr
  // for an empty component.
  static std::unique_ptr<OfficeDocument> document_of(
      std::unique_ptr<OfficeDocument::Handle> handle);

  mutable std::mutex mutex_;
  std::shared_ptr<Remote> remote_;
};

}  // namespace brivane
