#pragma once
// OfficeSession: one headless office, started for one script (or part of one): a private
// profile, its own process group, a UNO connection over a private pipe. Every call runs on a
// worker thread while the calling thread waits, calling the environment's wait hook, until the
// call's deadline (see OfficeDeadlines); an office that misses it, grows past the memory limit
// during a call, or dies during a call, has its whole process group killed, and the session is
// then unusable. Ending the session ends the office and removes its folder.
//
// The office program proper is started, not its launcher script, when it lies beside one: that
// spares a good part of a start. What the launcher would do besides, start the office again when
// it asks to be restarted, the session does.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/iwork/numbers09_document.h"
#include "platform/iwork/numbers_document.h"
#include "platform/office/office_activity.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_failure.h"
#include "platform/office/office_profile.h"
#include "platform/office/process/office_watchdog.h"
#include "platform/office/process/process_group.h"
#include "platform/office/uno/detected_type.h"
#include "platform/office/uno/office_connection.h"
#include "platform/office/uno/office_document.h"

namespace brivane {

class OfficeSession {
 public:
  // Starts the office; throws OfficeFailure (start_failed, timeout; stopped when the run is
  // stopped or cancelled becomes true while it starts, its profile template being made
  // included).
  OfficeSession(OfficeEnvironment& environment, const std::string& executable,
                std::shared_ptr<const std::atomic<bool>> cancelled = {});
  // Ends the office as quit() does, throwing nothing.
  ~OfficeSession();
  OfficeSession(const OfficeSession&) = delete;
  OfficeSession& operator=(const OfficeSession&) = delete;

  // False once the office was killed or has quit.
  bool is_usable() const { return usable_; }
  // Hands the office to the sessions of another environment (an office started ahead of a run,
  // on a thread of its own, joins the run's): its waits, activity and process group are told
  // there from now on. Only while no call is at work.
  void move_to(OfficeEnvironment& environment);
  // The office's process group, 0 before it started.
  int process_group() const { return office_ ? office_->id() : 0; }
  // Whether the office process is still there (an idle office may have died unseen).
  bool is_running() { return office_ && office_->is_running(); }
  // The program the session was made for (as given, before the launcher is looked past).
  const std::string& executable() const { return executable_; }
  std::size_t documents_loaded() const { return documents_loaded_; }
  const OfficeDeadlines& deadlines() const { return environment_->settings().deadlines; }
  // Documents loaded and not closed.
  std::size_t documents_open() const { return documents_open_; }
  // Loaded as many documents as the settings let one office load, or grown past the memory
  // limit: a fresh office should take over.
  bool is_worn() const;
  std::uint64_t resident_bytes() const;
  // Room for files made on the way (archives of package documents); removed with the session.
  std::string staging_folder() const;

  // These throw OfficeFailure (timeout, crashed, refused).
  DetectedType detect(const std::string& url, std::chrono::milliseconds limit);
  // nullptr when the office could not load the file.
  // With a view, or as the model of the document service alone (see viewless_document.h).
  std::unique_ptr<OfficeDocument> load(const std::string& url, const std::string& filter,
                                       const std::string& service, bool with_view,
                                       std::chrono::milliseconds limit);
  std::unique_ptr<OfficeDocument> load(const std::string& url, const std::string& filter,
                                       std::chrono::milliseconds limit) {
    return load(url, filter, {}, true, limit);
  }
  bool shows_content(OfficeDocument& document, ApplicationFamily family,
                     std::chrono::milliseconds limit);
  std::size_t filled_cells(OfficeDocument& document, std::chrono::milliseconds limit);
  // A new spreadsheet made from a Numbers document's tables; throws Error as well when they do
  // not fit a spreadsheet.
  std::unique_ptr<OfficeDocument> build_spreadsheet(const NumbersDocument& model,
                                                    std::chrono::milliseconds limit);
  // Whether the import of a Numbers document stands for our reading's tables, and the import
  // made to hold exactly our reading's values and layout (see uno/import_reconciler.h).
  bool import_matches_tables(OfficeDocument& document, const NumbersDocument& model,
                             std::chrono::milliseconds limit);
  void reconcile_import(OfficeDocument& document, const NumbersDocument& model,
                        std::chrono::milliseconds limit);
  // Whether the import of a Numbers '09 document stands for its sheets, and the import arranged
  // into them (see uno/sheets09_arrangement.h).
  bool import_matches_sheets09(OfficeDocument& document, const Numbers09Document& model,
                               std::chrono::milliseconds limit);
  void arrange_sheets09(OfficeDocument& document, const Numbers09Document& model,
                        std::chrono::milliseconds limit);
  // A spreadsheet's used columns as wide as their values; the document must be editable.
  void fit_columns(OfficeDocument& document, std::chrono::milliseconds limit);
  void store(OfficeDocument& document, const std::string& url, const std::string& filter,
             std::chrono::milliseconds limit);
  void close(std::unique_ptr<OfficeDocument> document);

  // Files or folders the office works on (the staging places of an export, by the start of their
  // path, so they are on the list before they are made), removed should this process end while
  // they are in use; forget them once they are dealt with.
  void remove_at_death_all_starting_with(const std::string& path_prefix);
  void forget_all_starting_with(const std::string& path_prefix);

  // Asks the office to quit, then SIGTERM and SIGKILL to its group after the grace periods. An
  // office with no document open is killed at once: it holds nothing worth a polite quit (its
  // profile goes with it), and the quit would cost it most of a second.
  void quit();
  // Kills the office's process group at once.
  void kill();

 private:
  // Starts the office (again, after it asked for a restart) with its watchdog; throws
  // OfficeFailure (start_failed).
  void launch();
  void connect();
  bool is_cancelled() const;
  template <class Work>
  auto call(OfficeActivity activity, std::chrono::milliseconds limit, Work work)
      -> decltype(work());
  // Waits until is_done() while the office works on a call: past the limit only as long as it
  // keeps working on a document, and never once it grows past the memory limit. The office is
  // killed and the failure returned when it must be stopped.
  std::optional<OfficeFailure> watch(OfficeActivity activity, std::chrono::milliseconds limit,
                                     const std::function<bool()>& is_done);

  OfficeEnvironment* environment_;
  std::string executable_;
  std::string pipe_name_;
  std::shared_ptr<const std::atomic<bool>> cancelled_;
  // Ended last: it stands in for this process until the office and its folder are gone.
  std::unique_ptr<OfficeWatchdog> watchdog_;
  std::unique_ptr<OfficeProfile> profile_;
  std::unique_ptr<ProcessGroup> office_;
  std::shared_ptr<OfficeConnection> connection_;
  bool usable_ = false;
  std::size_t documents_loaded_ = 0;
  std::size_t documents_open_ = 0;
};

}  // namespace brivane
