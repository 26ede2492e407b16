#include "app/app_path_checker.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/preferences/brivane_defaults_controller.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/text_forms.h"
#include "platform/script/application_specifier.h"

namespace brivane {
namespace {

bool is_executable_file(const std::string& path) {
  return fs::exists(path) && !fs::is_directory(path) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

AppPathChecker::AppPathChecker(std::function<bool()> office_installed)
    : office_installed_(std::move(office_installed)) {}

RecordRef AppPathChecker::run() {
  return check_paths();
}

bool AppPathChecker::is_office_suite_installed() {
  if (const char* path = std::getenv("PATH")) {
    std::string folders(path);
    std::size_t start = 0;
    while (start <= folders.size()) {
      const std::size_t colon = folders.find(':', start);
      const std::string folder =
          folders.substr(start, colon == std::string::npos ? colon : colon - start);
      for (const char* name : {"soffice", "libreoffice"})
        if (!folder.empty() && is_executable_file(fs::join(folder, name))) return true;
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  if (is_executable_file("/usr/lib/libreoffice/program/soffice")) return true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/opt", ec)) {
    if (entry.path().filename().string().starts_with("libreoffice") &&
        is_executable_file((entry.path() / "program" / "soffice").string()))
      return true;
  }
  return false;
}

bool AppPathChecker::is_application_present(const std::string& application) const {
  const auto specifier = ApplicationSpecifier::from_text(application);
  if (!specifier) return false;
  if (specifier->family()) return office_installed_();
  return fs::exists(specifier->executable());
}

RecordRef AppPathChecker::check_paths() {
  auto missing = make_record();
  auto defaults = defaults_controller();
  for (const auto& key : defaults->application_preferences_keys()) {
    const Value value = defaults->value_for_key(key);
    const bool is_missing = !is_application_present(brivane::to_s(value));
    missing->set(key, is_missing);
    if (is_missing)
      std::cout << "found error for " << key << " and '" << quoted_form(brivane::to_s(value)) << "'"
                << std::endl;
  }
  return missing;
}

}  // namespace brivane
