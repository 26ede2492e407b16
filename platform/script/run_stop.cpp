#include "platform/script/run_stop.h"

#include <atomic>

namespace brivane {

namespace {

// Set from the event loop that the office's waits turn, read by the work it interrupts.
std::atomic<bool> requested{false};

}  // namespace

void RunStop::request() {
  requested = true;
}

void RunStop::clear() {
  requested = false;
}

bool RunStop::is_requested() {
  return requested;
}

}  // namespace brivane
