/*
 * Runs one LibreOffice process under a private profile and carries each request to it over a named
 * pipe. Construction makes the profile, launches the process and connects, retrying until the
 * start deadline. Each later request goes through call, which runs it on a worker thread while the
 * calling thread, in watch, turns the environment's wait hook and looks for a stop, too much
 * memory or a passed deadline. Ending the process is how a stuck request is broken off, so after
 * any such stop the session is unusable and further requests fail at once. Activity and process
 * group are reported to the environment, which move_to can exchange for another.
 */
#include "platform/office/office_session.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "platform/office/files/file_url.h"
#include "platform/office/office_failure.h"
#include "platform/office/process/office_leftovers.h"
#include "platform/office/uno/office_call_error.h"
#include "platform/script/run_stop.h"

namespace brivane {

namespace {

// The longest pause between two turns of the wait hook, both while connecting and while a call is
// pending, so a stop request is noticed within about this time.
constexpr auto poll_interval = std::chrono::milliseconds(25);
// Reading the office's memory means reading /proc; often enough to catch a load running away.
constexpr auto memory_check_interval = std::chrono::milliseconds(250);

// The process id separates running processes and the counter separates sessions within one
// process. The counter is atomic because sessions may be created on several threads at once. The
// clock value keeps a reused process id from repeating an earlier name.
std::string unique_pipe_name() {
  static std::atomic<unsigned> counter{0};
  std::ostringstream name;
  name << "brivane-" << getpid() << "-" << ++counter << "-" << std::hex
       << std::chrono::steady_clock::now().time_since_epoch().count();
  return name.str();
}

// Rounds up to whole seconds, so a short wait is never reported as 0: 25 ms gives (25 + 999) /
// 1000 = 1, 1500 ms gives 2, and 2000 ms stays 2.
std::string seconds_text(std::chrono::milliseconds limit) {
  return std::to_string((limit.count() + 999) / 1000);
}

// Exit codes with which the office asks its launcher to start it again.
constexpr int restart_after_crash = 79;
constexpr int restart_requested = 81;
// Counts relaunches, not launches: with 2, the office may be launched three times in all before a
// further restart request counts as a failed start.
constexpr int restarts_at_start = 2;

// The office program proper beside its launcher script; any other program as named.
std::string office_program(const std::string& executable) {
  // Resolving symbolic links first matters because the command is often a link in another folder,
  // and soffice.bin lies beside the real script. If the path cannot be resolved, or no executable
  // soffice.bin is there, the given name is used unchanged.
  std::error_code error;
  const auto launcher = std::filesystem::canonical(executable, error);
  if (error || launcher.filename() != "soffice") return executable;
  const auto program = launcher.parent_path() / "soffice.bin";
  return access(program.c_str(), X_OK) == 0 ? program.string() : executable;
}

// Gives the last line that is not empty, or an empty string when the file cannot be opened or
// holds no text; connect then leaves the detail out of its message.
std::string last_line(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

}  // namespace

OfficeSession::OfficeSession(OfficeEnvironment& environment, const std::string& executable,
                             std::shared_ptr<const std::atomic<bool>> cancelled)
    : environment_(&environment),
      executable_(executable),
      pipe_name_(unique_pipe_name()),
      cancelled_(std::move(cancelled)) {
  // Set before the profile is made, since that step belongs to the start too. An exception from a
  // constructor skips the destructor, so the handlers below must reset what the environment was
  // told.
  environment_->set_activity(OfficeActivity::starting);
  try {
    profile_ = std::make_unique<OfficeProfile>(*environment_, executable, cancelled_.get());
  } catch (...) {
    environment_->set_activity(OfficeActivity::idle);
    throw;
  }
  // The folder store and staging_folder rely on. A failure to create it is not reported here; it
  // does not stop the office from starting.
  std::error_code ignored;
  std::filesystem::create_directory(staging_folder(), ignored);
  // The office's own temporary files go into its private folder, so nothing of a killed office
  // outlives the session.
  std::filesystem::create_directory(profile_->folder() + "/tmp", ignored);
  launch();
  environment_->count_office_started();
  // Shared rather than owned alone, because the connecting thread and each worker's task hold
  // their own reference to it while they run.
  connection_ = std::make_shared<OfficeConnection>();
  usable_ = true;
  try {
    connect();
  } catch (...) {
    // The destructor does not run for a session that fails here, so the office is ended and its
    // process group withdrawn from the environment by hand.
    kill();
    environment_->set_office_process_group(0);
    throw;
  }
}

OfficeSession::~OfficeSession() {
  // quit turns the caller's wait hook and may throw, which a destructor must not let out; the
  // office is then simply killed.
  try {
    quit();
  } catch (...) {
    kill();
  }
  // The environment may by now name another session's office. The group is cleared only while it
  // is still this one's, or already 0 when this session has no office.
  if (environment_->office_process_group() == (office_ ? office_->id() : 0)) {
    environment_->set_office_process_group(0);
  }
  environment_->set_activity(OfficeActivity::idle);
}

// Used for the first start and for each relaunch from connect. The profile and pipe name stay the
// same, so a connection attempt already under way also reaches the relaunched office.
void OfficeSession::launch() {
  const auto temp_folder = profile_->folder() + "/tmp";
  try {
    auto office = std::make_unique<ProcessGroup>(
        std::vector<std::string>{
            office_program(executable_),
            "-env:UserInstallation=" + file_url(profile_->profile_folder()), "--headless",
            "--invisible", "--nologo", "--norestore", "--nolockcheck", "--nodefault",
            "--accept=pipe,name=" + pipe_name_ + ";urp;StarOffice.ComponentContext"},
        ProcessGroup::Options{.working_folder = {},
                              .output_path = profile_->folder() + "/office.log",
                              .search_path = false,
                              .temp_folder = temp_folder,
                              // as the launcher script sets it
                              .variables = {"SAL_ENABLE_FILE_LOCKING=1"}});
    // Should this process end without ending the office, the watchdog does.
    auto watchdog = std::make_unique<OfficeWatchdog>(office->id());
    watchdog->remove_at_death(profile_->folder());
    // The office makes its pipes while it starts, before they can be seen among its pipes: a
    // run ended meanwhile must not leave them.
    watchdog->remove_at_death(OfficeLeftovers::connection_pipe(pipe_name_));
    if (const auto instance_pipe = OfficeConnection::instance_pipe_name(profile_->profile_folder());
        !instance_pipe.empty()) {
      watchdog->remove_at_death(OfficeLeftovers::connection_pipe(instance_pipe));
    }
    // Both members change only after the process, its watchdog and the removal list have been set
    // up. A relaunch that fails halfway leaves the earlier pair in place, so connect still has an
    // office_ to call kill on.
    office_ = std::move(office);
    watchdog_ = std::move(watchdog);
  } catch (const Error& error) {
    environment_->set_activity(OfficeActivity::idle);
    throw OfficeFailure(OfficeFailure::Kind::start_failed, error.what());
  }
  environment_->set_office_process_group(office_->id());
}

// One background thread keeps trying the pipe while this thread watches the process. The deadline
// is fixed once, so relaunches share the same start limit instead of each getting a new one.
void OfficeSession::connect() {
  const auto limit = environment_->settings().deadlines.start;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto connection = connection_;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  // The task ends with true once connected and with false only after stop is set. It captures
  // copies of the shared pointers and the pipe name, and so uses nothing of the session itself.
  auto attempt = std::async(std::launch::async, [connection, stop, pipe_name = pipe_name_] {
    while (!*stop) {
      if (connection->try_connect(pipe_name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  });
  std::string failure;
  auto kind = OfficeFailure::Kind::start_failed;
  int restarts = 0;
  while (attempt.wait_for(poll_interval) != std::future_status::ready) {
    environment_->waiting();
    if (RunStop::is_requested() || is_cancelled()) {
      failure = "the run was stopped";
      kind = OfficeFailure::Kind::stopped;
    } else if (!office_->is_running()) {
      // An office that ended without a known exit status counts as -1, which matches neither
      // restart code and is reported as a failed start.
      const auto status = office_->exit_status().value_or(-1);
      // The counter is compared before it grows: the first two requests see 0 and 1 and relaunch,
      // the third sees 2 and becomes the failure. Other exit codes do not touch it.
      if ((status == restart_after_crash || status == restart_requested) &&
          restarts++ < restarts_at_start) {
        try {
          launch();
          continue;
        } catch (const OfficeFailure& error) {
          failure = error.what();
        }
      } else {
        failure = "LibreOffice ended at start (status " + std::to_string(status) + ")";
        const auto detail = last_line(profile_->folder() + "/office.log");
        if (!detail.empty()) failure += ": " + detail;
      }
    } else if (std::chrono::steady_clock::now() >= deadline) {
      failure = "LibreOffice did not answer within " + seconds_text(limit) + " seconds";
    }
    if (!failure.empty()) {
      *stop = true;
      // A half-made connection to an office that hangs returns only once the office is gone.
      office_->kill();
      // The future of std::async waits for its thread when destroyed, so the thread must be able
      // to finish before the throw: stop ends its loop, and the kill above frees a try that hangs.
      attempt.wait();
      environment_->set_activity(OfficeActivity::idle);
      throw OfficeFailure(kind, failure);
    }
  }
  // The result is not looked at: false comes only after stop is set, and that path has thrown
  // already. get is called for the exception try_connect may have left in the future.
  try {
    attempt.get();
  } catch (const OfficeCallError& error) {
    environment_->set_activity(OfficeActivity::idle);
    throw OfficeFailure(OfficeFailure::Kind::start_failed, error.what());
  }
  // The pipes can be listed now that the office answers. They are given both to the watchdog and
  // to the leftovers record of the profile folder, so that they can be removed if the office is
  // killed.
  office_->note_pipes();
  for (const auto& pipe : office_->pipes()) watchdog_->remove_at_death(pipe);
  OfficeLeftovers::note_pipes(profile_->folder(), office_->pipes());
  environment_->set_activity(OfficeActivity::idle);
}

// A session created without a flag cannot be cancelled this way; RunStop still applies to it.
bool OfficeSession::is_cancelled() const {
  return cancelled_ && cancelled_->load();
}

// The old environment must be cleared before the pointer changes, and its process group only if it
// still names this office. Later calls take their settings, deadlines and wait hook from the new
// environment.
void OfficeSession::move_to(OfficeEnvironment& environment) {
  environment_->set_activity(OfficeActivity::idle);
  if (office_ && environment_->office_process_group() == office_->id()) {
    environment_->set_office_process_group(0);
  }
  environment_ = &environment;
}

void OfficeSession::remove_at_death_all_starting_with(const std::string& path_prefix) {
  watchdog_->remove_at_death_all_starting_with(path_prefix);
}

void OfficeSession::forget_all_starting_with(const std::string& path_prefix) {
  watchdog_->forget_all_starting_with(path_prefix);
}

template <class Work>
auto OfficeSession::call(OfficeActivity activity, std::chrono::milliseconds limit, Work work)
    -> decltype(work()) {
  if (!usable_) throw OfficeFailure(OfficeFailure::Kind::crashed, "LibreOffice is not running");
  environment_->set_activity(activity);
  // The packaged task keeps the return value or exception of the work for the calling thread, so
  // nothing thrown by the office call escapes on the worker.
  std::packaged_task<decltype(work())()> task(std::move(work));
  auto result = task.get_future();
  std::thread worker(std::move(task));
  const auto stopped = watch(
      activity, limit, [&] { return result.wait_for(poll_interval) == std::future_status::ready; });
  // Joining before returning is what allows the tasks below to capture documents and models by
  // reference. After a stop the join does not hang, because watch has killed the office and so
  // ended the pending call.
  worker.join();
  environment_->set_activity(OfficeActivity::idle);
  // The reason watch gives comes before the task's own error, which would otherwise show a timeout
  // or a memory stop as a lost connection.
  if (stopped) throw *stopped;
  try {
    return result.get();
  } catch (const OfficeCallError& error) {
    // A lost connection or a dead process makes the session unusable and is reported as crashed.
    // Any other call error is a refusal of this one request, and the session can take the next.
    if (error.is_connection_lost() || !office_->is_running()) {
      kill();
      throw OfficeFailure(OfficeFailure::Kind::crashed, "LibreOffice ended unexpectedly");
    }
    throw OfficeFailure(OfficeFailure::Kind::refused, error.what());
  }
}

// Returns nothing when the work is done, or the failure to throw after killing the office. A
// continue in this do-while loop goes to is_done, which waits up to one poll interval, so the loop
// does not spin.
std::optional<OfficeFailure> OfficeSession::watch(OfficeActivity activity,
                                                  std::chrono::milliseconds limit,
                                                  const std::function<bool()>& is_done) {
  using Clock = std::chrono::steady_clock;
  const auto& settings = environment_->settings();
  const auto& deadlines = settings.deadlines;
  // Only these activities can have their deadline extended while the office is busy; closing and
  // quitting end at their plain limit.
  const bool on_document = activity == OfficeActivity::detecting ||
                           activity == OfficeActivity::loading ||
                           activity == OfficeActivity::storing;
  const auto start = Clock::now();
  // The larger of the two, so a caller's limit longer than the document ceiling is not cut short.
  const auto ceiling = start + std::max(limit, deadlines.document_ceiling);
  auto deadline = start + limit;
  auto cpu_time = office_->cpu_time();
  // Starting at the current time makes the first pass check memory, so even a short call is
  // checked once.
  auto next_memory_check = start;
  // Killing the office drops the connection, which ends the pending call.
  const auto stop = [&](OfficeFailure::Kind kind, const std::string& reason) {
    kill();
    return OfficeFailure(kind, reason);
  };
  // The caller's hook runs before the first wait too: a run of calls that each end within one
  // poll would otherwise never let the caller's event loop turn.
  do {
    environment_->waiting();
    if (RunStop::is_requested() || is_cancelled()) {
      return stop(OfficeFailure::Kind::stopped, "the run was stopped");
    }
    const auto now = Clock::now();
    if (now >= next_memory_check) {
      next_memory_check = now + memory_check_interval;
      if (office_->resident_bytes() > settings.memory_limit) {
        return stop(OfficeFailure::Kind::out_of_memory,
                    "LibreOffice needed more than " + std::to_string(settings.memory_limit >> 20) +
                        " MB of memory and was stopped: the document is too large to convert "
                        "within that limit. Split it into smaller documents, or save it from "
                        "its own application in another format and convert that file");
      }
    }
    if (now < deadline) continue;
    const auto used = office_->cpu_time();
    // Busy means processor time of at least a hundredth of the progress window since the last
    // extension: with a window of 30 seconds, 300 ms is enough. An office that merely hangs uses
    // less and is stopped.
    const bool working = used - cpu_time >= deadlines.progress_window / 100;
    if (on_document && working && now < ceiling) {
      // The baseline moves with each extension, so every window must show work of its own. With a
      // limit of 60 seconds, a window of 30 and a ceiling of 100, a busy load is judged at about
      // 60 and 90 seconds and stopped at 100.
      cpu_time = used;
      deadline = std::min(now + deadlines.progress_window, ceiling);
      continue;
    }
    // Measured from the start of the call, because after extensions the time spent is longer than
    // the limit first given.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    return stop(OfficeFailure::Kind::timeout,
                working ? "LibreOffice was still at work after " + seconds_text(waited) +
                              " seconds and was stopped"
                        : "LibreOffice did not answer within " + seconds_text(waited) +
                              " seconds and was stopped");
  } while (!is_done());
  return std::nullopt;
}

// Worn by count on reaching the set number of documents, or by memory only above the limit. Built
// spreadsheets count as documents too.
bool OfficeSession::is_worn() const {
  const auto& settings = environment_->settings();
  return documents_loaded_ >= settings.documents_per_office ||
         resident_bytes() > settings.memory_limit;
}

std::uint64_t OfficeSession::resident_bytes() const {
  return office_ ? office_->resident_bytes() : 0;
}

std::string OfficeSession::staging_folder() const {
  return profile_->folder() + "/staging";
}

DetectedType OfficeSession::detect(const std::string& url, std::chrono::milliseconds limit) {
  auto connection = connection_;
  return call(OfficeActivity::detecting, limit,
              [connection, url] { return connection->detect(url); });
}

std::unique_ptr<OfficeDocument> OfficeSession::load(const std::string& url,
                                                    const std::string& filter,
                                                    const std::string& service, bool with_view,
                                                    std::chrono::milliseconds limit) {
  auto connection = connection_;
  auto document =
      call(OfficeActivity::loading, limit, [connection, url, filter, service, with_view] {
        return connection->load(url, filter, service, with_view);
      });
  // Reached only when the call did not throw. A load that gives no document still counts towards
  // wear, but not as open, since there is nothing to close.
  ++documents_loaded_;
  if (document) ++documents_open_;
  environment_->count_document_loaded();
  return document;
}

bool OfficeSession::shows_content(OfficeDocument& document, ApplicationFamily family,
                                  std::chrono::milliseconds limit) {
  auto connection = connection_;
  // The document is captured by reference, which holds because call joins its worker before
  // returning. Running as loading lets a busy check outlast its limit, up to the ceiling.
  return call(OfficeActivity::loading, limit, [connection, &document, family] {
    return connection->shows_content(document, family);
  });
}

std::size_t OfficeSession::filled_cells(OfficeDocument& document, std::chrono::milliseconds limit) {
  auto connection = connection_;
  return call(OfficeActivity::loading, limit,
              [connection, &document] { return connection->filled_cells(document); });
}

std::unique_ptr<OfficeDocument> OfficeSession::build_spreadsheet(const NumbersDocument& model,
                                                                 std::chrono::milliseconds limit) {
  auto connection = connection_;
  auto document = call(OfficeActivity::loading, limit,
                       [connection, &model] { return connection->build_spreadsheet(model); });
  ++documents_loaded_;
  // Counted as open like a loaded document, so close and quit treat both alike.
  if (document) ++documents_open_;
  return document;
}

bool OfficeSession::import_matches_tables(OfficeDocument& document, const NumbersDocument& model,
                                          std::chrono::milliseconds limit) {
  auto connection = connection_;
  return call(OfficeActivity::loading, limit, [connection, &document, &model] {
    return connection->import_matches_tables(document, model);
  });
}

void OfficeSession::reconcile_import(OfficeDocument& document, const NumbersDocument& model,
                                     std::chrono::milliseconds limit) {
  auto connection = connection_;
  // The work returns nothing, but its failures still arrive here as OfficeFailure.
  call(OfficeActivity::loading, limit,
       [connection, &document, &model] { connection->reconcile_import(document, model); });
}

bool OfficeSession::import_matches_sheets09(OfficeDocument& document,
                                            const Numbers09Document& model,
                                            std::chrono::milliseconds limit) {
  auto connection = connection_;
  return call(OfficeActivity::loading, limit, [connection, &document, &model] {
    return connection->import_matches_sheets09(document, model);
  });
}

void OfficeSession::arrange_sheets09(OfficeDocument& document, const Numbers09Document& model,
                                     std::chrono::milliseconds limit) {
  auto connection = connection_;
  call(OfficeActivity::loading, limit,
       [connection, &document, &model] { connection->arrange_sheets09(document, model); });
}

void OfficeSession::fit_columns(OfficeDocument& document, std::chrono::milliseconds limit) {
  auto connection = connection_;
  call(OfficeActivity::loading, limit,
       [connection, &document] { connection->fit_columns(document); });
}

void OfficeSession::store(OfficeDocument& document, const std::string& url,
                          const std::string& filter, std::chrono::milliseconds limit) {
  auto connection = connection_;
  const auto copy_path = staging_folder() + "/viewed-copy";
  // Removes the copy when store leaves, by return or by exception, so the next store does not meet
  // an old one under the same fixed name. It refers to copy_path, which is declared earlier and
  // therefore outlives it. A copy that was never written is no error.
  struct CopyRemoval {
    const std::string& path;
    ~CopyRemoval() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } copy_removal{copy_path};
  call(OfficeActivity::storing, limit, [connection, &document, url, filter, copy_path] {
    connection->store(document, url, filter, file_url(copy_path));
  });
}

// Takes ownership, so the caller's handle is gone even when nothing is sent, as for a null
// document or an office already ended.
void OfficeSession::close(std::unique_ptr<OfficeDocument> document) {
  if (!document || !usable_) return;
  auto connection = connection_;
  OfficeDocument* open = document.get();
  call(OfficeActivity::closing, environment_->settings().deadlines.close,
       [connection, open] { connection->close(*open); });
  // Skipped when the call throws. A refused close thus leaves the count above zero, and quit will
  // ask the office to terminate rather than kill it at once.
  --documents_open_;
}

void OfficeSession::quit() {
  if (!office_) return;
  const auto& deadlines = environment_->settings().deadlines;
  // With no document open there is nothing for the office to finish, so the slower orderly end is
  // skipped.
  if (usable_ && documents_open_ == 0) {
    kill();
    return;
  }
  if (usable_) {
    bool quitting = false;
    try {
      auto connection = connection_;
      quitting = call(OfficeActivity::quitting, deadlines.close,
                      [connection] { return connection->terminate(); });
    } catch (const OfficeFailure&) {
      // Whatever went wrong, the office is ended below.
    }
    connection_->dispose();
    usable_ = false;
    environment_->set_activity(OfficeActivity::quitting);
    const auto waiting = [this] { environment_->waiting(); };
    // Each step is harsher than the last: a granted request gets quit_grace to end by itself, a
    // refused or failed one goes straight to terminate with term_grace, and the kill below covers
    // whatever remains of the group.
    if (!quitting || !office_->wait(deadlines.quit_grace, waiting)) {
      office_->terminate(deadlines.term_grace, waiting);
    }
    environment_->set_activity(OfficeActivity::idle);
  }
  // The launcher may have ended before the office it started.
  office_->kill();
}

// May be called repeatedly and on a session only partly built, hence the null checks. Clearing
// usable_ makes later calls fail as crashed instead of using the disposed connection.
void OfficeSession::kill() {
  usable_ = false;
  if (office_) office_->kill();
  if (connection_) connection_->dispose();
}

}  // namespace brivane
