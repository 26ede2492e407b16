#include "platform/office/office_environment.h"

#include <cstdio>
#include <exception>

namespace brivane {

void OfficeEnvironment::waiting() const {
  if (!wait_hook_) return;
  try {
    wait_hook_();
  } catch (const std::exception& error) {
    std::printf("OfficeEnvironment: the wait hook failed: %s\n", error.what());
    std::fflush(stdout);
  } catch (...) {
    std::printf("OfficeEnvironment: the wait hook failed\n");
    std::fflush(stdout);
  }
}

}  // namespace brivane
