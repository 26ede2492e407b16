#pragma once
// OfficeApplication: the application of one "tell" block, served by LibreOffice: the script's
// commands and the offices that carry them out. It starts an office at "activate" (or at the
// first "open") and opens each document hidden, as DocumentWayIn takes it in, from the file
// StagedSource makes for the office to read: read-only, or a copy of its own in the office's
// staging folder when it must load editable; nothing is ever stored back. Each document is
// exported through a staging file; the office ends at "quit" or when the block ends: an office in
// good order is left in the pool for a later block of the run, and one of the pool serves this
// block when there is one. An office that crashed or hung is replaced by a fresh one at the next
// "open"; so is an office that loaded many documents or grew large.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/document_way_in.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_failure.h"
#include "platform/office/office_pool.h"
#include "platform/office/office_session.h"
#include "platform/script/application_family.h"
#include "platform/script/script_application.h"
#include "platform/script/script_failure.h"

namespace brivane {

class OfficeApplication : public ScriptApplication {
 public:
  // family: the kind of documents the application opens; empty when any kind will do.
  OfficeApplication(OfficeEnvironment& environment, OfficePool& pool, std::string name,
                    std::optional<ApplicationFamily> family, std::string executable);
  ~OfficeApplication() override;

  std::string name() const override { return name_; }
  void activate() override;
  void open(const std::string& path) override;
  void save(const std::string& path) override;
  void export_document(const std::string& path, const std::string& format) override;
  void close() override;
  void quit() override;
  std::vector<std::string> take_notes() override;

 private:
  using Source = DocumentWayIn::Source;
  struct OpenDocument {
    std::unique_ptr<OfficeDocument> document;
    ApplicationFamily family;
    std::string path;
    Source source;
    bool with_view = true;
    // What the user should read about it once it is written; empty when nothing.
    std::string note;
  };

  // The office at work: the pool's, or a fresh one when there is none or the last one was lost.
  OfficeSession& session();
  // A fresh office in place of the current one, whose open documents are lost. A start that
  // fails is tried once more; throws ScriptFailure (launch failed, the block's scope).
  OfficeSession& fresh_session();
  void retire_worn_session();
  // Leaves the office to the pool (which ends it unless it is in good order).
  void end_session();
  OpenDocument& front(const std::string& command);
  // Loads with a view first; a document that brings the office down is tried once more in a
  // fresh office, loaded without a view (see viewless_document.h).
  void open_document(const Source& source, bool with_view = true);
  // Loads the document as the way in chooses, into the current office.
  void load(const Source& source, const std::string& load_path, bool with_view);
  // The script failure an office failure makes; a failure that lost the office loses its
  // documents too. refusal: the plain words for an office that refused the call.
  ScriptFailure failure_of(const OfficeFailure& failure, const std::string& prefix,
                           const std::string& refusal = {});

  OfficeEnvironment& environment_;
  OfficePool& pool_;
  std::string name_;
  std::string executable_;
  DocumentWayIn way_in_;
  std::unique_ptr<OfficeSession> session_;
  std::vector<OpenDocument> documents_;
  std::vector<std::string> notes_;
};

}  // namespace brivane
