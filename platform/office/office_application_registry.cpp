#include "platform/office/office_application_registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/foundation/file_system.h"
#include "platform/office/office_application.h"
#include "platform/script/application_target.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

namespace {

bool is_office_name(const std::string& name) {
  return name == "soffice" || name == "soffice.bin" || name.rfind("libreoffice", 0) == 0;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool is_plain_file(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

ApplicationTarget target_of(const std::string& text) {
  auto target = ApplicationTarget::from_text(text);
  if (!target) {
    throw ScriptFailure(script_error_application_not_found,
                        "Can't find the application \"" + text + "\".");
  }
  return std::move(*target);
}

}  // namespace

std::string OfficeApplicationRegistry::office_refusal(const std::string& path) {
  if (!is_executable_file(path)) return "there is no program at that path";
  std::error_code error;
  const auto program = std::filesystem::canonical(path, error);
  if (error) return "its path cannot be followed";
  if (!is_office_name(std::filesystem::path(path).filename().string()) &&
      !is_office_name(program.filename().string())) {
    return "it is not an office program";
  }
  // A name is easy to give any program; the program folder of an installation holds the
  // office's own files beside its launcher.
  const auto folder = program.parent_path().string();
  if (!is_executable_file(folder + "/soffice.bin") || !is_plain_file(folder + "/bootstraprc") ||
      !is_plain_file(folder + "/types.rdb")) {
    return "it is not part of an office installation (its folder \"" + folder +
           "\" lacks the office's own files)";
  }
  return {};
}

std::string OfficeApplicationRegistry::program_for(const ApplicationTarget& target,
                                                   const std::string& family_office,
                                                   std::string& refusal) {
  if (target.family()) return fs::canonical_path(family_office);
  refusal = office_refusal(target.executable());
  return refusal.empty() ? fs::canonical_path(target.executable()) : "";
}

std::string OfficeApplicationRegistry::program_for(const std::string& text) const {
  std::string refusal;
  auto program = program_for(target_of(text), environment_.settings().executable, refusal);
  if (!refusal.empty()) {
    throw ScriptFailure(
        script_error_application_not_found,
        "\"" + text + "\" is not an office program this system can run: " + refusal + ".");
  }
  return program;
}

std::unique_ptr<ScriptApplication> OfficeApplicationRegistry::application_for(
    const std::string& text) {
  const auto target = target_of(text);
  return std::make_unique<OfficeApplication>(environment_, pool_, target.name(), target.family(),
                                             program_for(text));
}

}  // namespace brivane
