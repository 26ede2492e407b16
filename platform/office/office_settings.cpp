#include "platform/office/office_settings.h"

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
  if (!cache_folder.empty()) return cache_folder;
  auto base = environment("XDG_CACHE_HOME");
  if (base.empty() || base[0] != '/') {
    const auto home = environment("HOME");
    base = (home.empty() ? std::string("/tmp") : home) + "/.cache";
  }
  return base + "/brivane";
}

std::string OfficeSettings::resolved_temp_folder() const {
  if (!temp_folder.empty()) return temp_folder;
  const auto tmp = environment("TMPDIR");
  return tmp.empty() || tmp[0] != '/' ? "/tmp" : tmp;
}

}  // namespace brivane
