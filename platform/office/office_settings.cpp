#include "platform/office/office_settings.h"

#include "platform/foundation/file_system.h"

#include <cstdlib>

namespace brivane {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string OfficeSettings::default_executable() {
  return std::string(BRIVANE_LIBREOFFICE_PROGRAM) + "/soffice";
}

std::string OfficeSettings::resolved_cache_folder() const {
  return cache_folder.empty() ? fs::user_cache_folder() : cache_folder;
}

std::string OfficeSettings::resolved_temp_folder() const {
  if (!temp_folder.empty()) return temp_folder;
  const auto tmp = environment("TMPDIR");
  return tmp.empty() || tmp[0] != '/' ? "/tmp" : tmp;
}

}  // namespace brivane
