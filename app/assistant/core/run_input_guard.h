#pragma once
// RunInputGuard: holds off the user's input to the windows while a conversion runs on the UI
// thread. The event loop keeps turning during the run (the office's waits process events), so
// the window repaints and the progress shows; clicks, keys, wheel turns, drops and closing the
// window are dropped until the guard ends, so nothing starts a second run or changes the
// settings under the running one. Input still queued when the guard ends (a wait may process
// events without user input) is dropped as the guard ends.
//
// Quitting is the one wish kept: closing the run's window or pressing the quit key in any window
// calls on_quit (once), which ends the run early; the window stays until the run has unwound.

#include <functional>
#include <memory>

class QObject;

namespace brivane {

class View;

class RunInputGuard {
 public:
  // view: a view of the run's window (none: every window counts as the run's).
  explicit RunInputGuard(View* view, std::function<void()> on_quit = {});
  ~RunInputGuard();
  RunInputGuard(const RunInputGuard&) = delete;
  RunInputGuard& operator=(const RunInputGuard&) = delete;

  // Whether some guard is holding input off now.
  static bool is_active();

 private:
  std::unique_ptr<QObject> filter_;
};

}  // namespace brivane
