#include "platform/office/office_application_registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/office/office_application.h"
#include "platform/script/application_target.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

namespace {

bool is_office_name(const std::string& name) {
  return name == "soffice" || name == "soffice.bin" || name.rfind("libreoffice", 0) == 0;
}

}  // namespace

bool OfficeApplicationRegistry::is_office_executable(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) {
    return false;
  }
  std::error_code error;
  const auto program = std::filesystem::canonical(path, error);
  return is_office_name(std::filesystem::path(path).filename().string()) ||
         (!error && is_office_name(program.filename().string()));
}

std::unique_ptr<ScriptApplication> OfficeApplicationRegistry::application_for(
    const std::string& text) {
  const auto target = ApplicationTarget::from_text(text);
  if (!target) {
    throw ScriptFailure(script_error_application_not_found,
                        "Can't find the application \"" + text + "\".");
  }
  auto executable = environment_.settings().executable;
  if (!target->family()) {
    if (!is_office_executable(target->executable())) {
      throw ScriptFailure(script_error_application_not_found,
                          "\"" + text + "\" is not an office program this system can run.");
    }
    executable = target->executable();
  }
  return std::make_unique<OfficeApplication>(environment_, target->name(), target->family(),
                                             executable);
}

}  // namespace brivane
