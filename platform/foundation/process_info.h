#pragma once
// ProcessInfo: facts about the running system.

#include <string>

namespace brivane {

class ProcessInfo {
 public:
  // NAME and VERSION_ID of /etc/os-release (or the given file); "Linux" and "" when unreadable.
  static std::string operating_system_name(const std::string& os_release = "/etc/os-release");
  static std::string operating_system_version(const std::string& os_release = "/etc/os-release");
};

}  // namespace brivane
