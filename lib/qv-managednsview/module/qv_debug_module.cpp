#include "lib/qv-managednsview/module/qv_debug_module.h"

#include <iostream>

#include "platform/runtime/debug_log.h"

namespace brivane {

void QVDebugModule::log(std::string_view message, const std::source_location& location) const {
  if (!debug_) return;
  write_debug_frame(std::cout, location_text(location), message);
}

// Kept out of line and not a tail call, so that its own frame is the first entry written.
__attribute__((noinline)) void QVDebugModule::log_backtrace() const {
  write_backtrace(std::cout);
  std::cout.flush();
  asm volatile("" ::: "memory");
}

}  // namespace brivane
