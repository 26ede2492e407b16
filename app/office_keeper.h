#pragma once
// OfficeKeeper: the window's offices between its runs. Once the user has something to convert
// and moves on from the first page, the offices the run will start start in the background: for
// each office program its applications run on, as many as one application's script shares its
// documents out over (OfficeScriptExecutor::offices_for_run, the rule the run's blocks follow),
// so that Go finds them connected. They serve every script of the run and the next run, and end
// with the keeper (the window closes, Brivane quits) or after a while without a run. When the
// user's settings change what a run would start, only the offices it no longer starts end, and
// the ones it now starts join those started ahead; a change that alters nothing a run starts
// leaves them as they are. Nothing here waits for an office: starts and warm-ups run on threads
// of their own.
//
// The profile templates the offices copy are made in the background too, once the window holds
// documents, so that the first run of a home does not wait for them; ending the offices stops
// that at once.

#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/script/application_documents.h"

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

  // The executor whose offices are kept (nullptr: none), and the user's settings it serves, in
  // any form that compares equal when they are the same. The offices of the executor kept before
  // end.
  void set_executor(std::shared_ptr<OfficeScriptExecutor> executor, std::string settings);
  const std::string& settings() const { return settings_; }
  // Whether offices start ahead of a run and stay after it (the user's warm_offices default).
  void set_warm(bool warm) { warm_ = warm; }
  bool is_warm() const { return warm_; }
  // How long kept offices wait for a run before they end.
  void set_idle_time(std::chrono::milliseconds idle_time);

  // Makes the profile templates of the programs a run of these documents starts, in the
  // background, unless that is under way.
  void make_profile_templates_ahead(const std::vector<ApplicationDocuments>& documents);
  // Starts the offices a run of these documents will start; the kept ones it would not use end.
  void start_offices_ahead(const std::vector<ApplicationDocuments>& documents);
  // The user's settings are now these, and a run of these documents follows them. Outside a run,
  // the offices such a run would not start end, and when offices were started ahead of it, the
  // missing ones start too. During a run nothing changes: run_ended's caller follows them then.
  void follow_settings(std::string settings, const std::vector<ApplicationDocuments>& documents);
  // A run begins: its scripts keep the offices for each other, and nothing ends them meanwhile.
  void run_begins();
  // The run is over: the offices wait for the next run (the idle time) or end now (no warm-up).
  void run_ended();
  bool is_running() const { return running_; }
  // Ends every office kept or starting, and stops making profile templates.
  void end_offices();

 private:
  void wait_for_next_run();

  std::shared_ptr<OfficeScriptExecutor> executor_;
  std::string settings_;
  bool warm_ = true;
  bool running_ = false;
  // Offices were started ahead of the next run (the user is on the pages before Go).
  bool ahead_ = false;
  QTimer idle_timer_;
  std::thread profile_templates_;
  std::atomic<bool> templates_cancelled_ = false;
  std::atomic<bool> templates_done_ = false;
};

}  // namespace brivane
