#include "app/office_keeper.h"

#include <exception>
#include <iostream>
#include <system_error>

#include "platform/office/office_environment.h"
#include "platform/office/office_profile.h"
#include "platform/office/office_script_executor.h"

namespace brivane {

OfficeKeeper::OfficeKeeper() {
  idle_timer_.setSingleShot(true);
  idle_timer_.setInterval(default_idle_time);
  QObject::connect(&idle_timer_, &QTimer::timeout, [this] {
    if (!running_) end_offices();
  });
}

OfficeKeeper::~OfficeKeeper() {
  end_offices();
  if (profile_template_.joinable()) profile_template_.join();
}

void OfficeKeeper::set_executor(std::shared_ptr<OfficeScriptExecutor> executor,
                                std::string settings) {
  if (executor_ != executor) end_offices();
  executor_ = std::move(executor);
  settings_ = std::move(settings);
  // The scripts of one run share their offices; whether they outlive it is run_ended's call.
  if (executor_) executor_->set_keeps_offices(true);
}

void OfficeKeeper::set_idle_time(std::chrono::milliseconds idle_time) {
  idle_timer_.setInterval(idle_time);
}

void OfficeKeeper::make_profile_template_ahead() {
  if (!executor_ || !warm_ || profile_template_.joinable()) return;
  try {
    profile_template_ = std::thread([settings = executor_->settings()] {
      try {
        // No hook: this thread keeps no event loop turning.
        OfficeProfile::template_for(OfficeEnvironment(settings), settings.executable);
      } catch (const std::exception& error) {
        // The first office start tries again and reports what goes wrong.
        std::cout << "The office profile could not be prepared: " << error.what() << std::endl;
      }
    });
  } catch (const std::system_error&) {
    // No thread to spare: the first office start makes the template.
  }
}

void OfficeKeeper::start_offices_ahead(std::size_t documents) {
  if (!executor_ || !warm_ || running_ || documents == 0) return;
  executor_->start_offices_ahead(documents);
  wait_for_next_run();
}

void OfficeKeeper::run_begins() {
  running_ = true;
  idle_timer_.stop();
}

void OfficeKeeper::run_ended() {
  running_ = false;
  if (warm_) {
    wait_for_next_run();
  } else {
    end_offices();
  }
}

void OfficeKeeper::wait_for_next_run() {
  idle_timer_.start();
}

void OfficeKeeper::end_offices() {
  idle_timer_.stop();
  if (executor_) executor_->end_offices();
}

}  // namespace brivane
