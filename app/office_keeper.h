#pragma once
// OfficeKeeper: the window's offices between its runs. Once the user has something to convert
// and moves on from the first page, the offices the run would use start in the background (see
// OfficeScriptExecutor::start_offices_ahead), so that Go finds them connected; they serve every
// script of the run and the next run, and end with the keeper (the window closes, Brivane
// quits), after a while without a run, or when told the settings they were started with are no
// longer the user's. Nothing here waits for an office: starts and warm-ups run on threads of
// their own.
//
// The profile template the offices copy is made in the background too, at launch, so that the
// first run of a home does not wait for it.

#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace brivane {

class OfficeScriptExecutor;

class OfficeKeeper {
 public:
  static constexpr std::chrono::milliseconds default_idle_time = std::chrono::minutes(10);

  OfficeKeeper();
  // Ends every office kept or starting.
  ~OfficeKeeper();
  OfficeKeeper(const OfficeKeeper&) = delete;
  OfficeKeeper& operator=(const OfficeKeeper&) = delete;

  // The executor whose offices are kept (nullptr: none), and the settings it was made with, in
  // any form that compares equal when they are the same. The offices of the executor kept before
  // end.
  void set_executor(std::shared_ptr<OfficeScriptExecutor> executor, std::string settings);
  const std::string& settings() const { return settings_; }
  // Whether offices start ahead of a run and stay after it (the user's warm_offices default).
  void set_warm(bool warm) { warm_ = warm; }
  bool is_warm() const { return warm_; }
  // How long kept offices wait for a run before they end.
  void set_idle_time(std::chrono::milliseconds idle_time);

  // Starts the profile template in the background when none is made yet.
  void make_profile_template_ahead();
  // Starts the offices a run of that many documents would use.
  void start_offices_ahead(std::size_t documents);
  // A run begins: its scripts keep the offices for each other, and nothing ends them meanwhile.
  void run_begins();
  // The run is over: the offices wait for the next run (the idle time) or end now (no warm-up).
  void run_ended();
  bool is_running() const { return running_; }
  void end_offices();

 private:
  void wait_for_next_run();

  std::shared_ptr<OfficeScriptExecutor> executor_;
  std::string settings_;
  bool warm_ = true;
  bool running_ = false;
  QTimer idle_timer_;
  std::thread profile_template_;
};

}  // namespace brivane
