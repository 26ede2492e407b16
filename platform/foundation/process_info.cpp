#include "platform/foundation/process_info.h"

#include <fstream>

namespace brivane {
namespace {

std::string os_release_field(const std::string& file, const std::string& field) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with(field + "=")) continue;
    std::string value = line.substr(field.size() + 1);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return "";
}

}  // namespace

std::string ProcessInfo::operating_system_name(const std::string& os_release) {
  auto name = os_release_field(os_release, "NAME");
  return name.empty() ? "Linux" : name;
}

std::string ProcessInfo::operating_system_version(const std::string& os_release) {
  return os_release_field(os_release, "VERSION_ID");
}

}  // namespace brivane
