#include "platform/office/files/staged_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

namespace {

ScriptFailure failure(std::int64_t number, const std::string& target, const std::string& reason) {
  return ScriptFailure(number, "Can't write \"" + target + "\": " + reason + ".");
}

// The file gets the permissions the user's umask gives, as if the office wrote it in place.
mode_t file_mode() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "Umask:") {
      std::string value;
      status >> value;
      return static_cast<mode_t>(0666 & ~std::strtoul(value.c_str(), nullptr, 8));
    }
  }
  return 0644;
}

}  // namespace

namespace {

std::string absolute_target(const std::string& target) {
  return target.empty() ? target : std::filesystem::absolute(target).string();
}

}  // namespace

std::string StagedOutput::staging_folder_prefix(const std::string& target) {
  return StagedFile::own_folder_prefix(absolute_target(target));
}

StagedOutput::StagedOutput(const std::string& target) : target_(absolute_target(target)) {
  const auto path = std::filesystem::path(target_);
  const auto folder = path.parent_path().string();
  if (target.empty() || path.filename().empty()) {
    throw failure(script_error_file_not_found, target, "the path names no file");
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw failure(script_error_file_not_found, target,
                  "the folder \"" + folder + "\" doesn't exist");
  }
  if (lstat(target_.c_str(), &info) == 0) {
    throw failure(script_error_file_exists, target, "a file of that name already exists");
  }
  // What runs that ended unexpectedly left in this folder goes first.
  StagedFile::remove_abandoned(folder);
  try {
    staged_ = std::make_unique<StagedFile>(target_);
  } catch (const StagedFileError& error) {
    if (error.is_target_exists()) {
      throw failure(script_error_file_exists, target, "a file of that name already exists");
    }
    const int number = error.error_number();
    if (number == EACCES || number == EPERM || number == EROFS) {
      throw failure(script_error_access_denied, target,
                    "writing in the folder \"" + folder + "\" is not allowed");
    }
    throw failure(script_error_command_failed, target, error.what());
  }
}

StagedOutput::~StagedOutput() = default;

void StagedOutput::commit() {
  const auto& staging = staged_->path();
  struct stat info {};
  if (stat(staging.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    throw failure(script_error_command_failed, target_, "LibreOffice wrote nothing");
  }
  chmod(staging.c_str(), file_mode());
  try {
    staged_->commit();
  } catch (const StagedFileError& error) {
    if (error.is_target_exists()) {
      throw failure(script_error_file_exists, target_, "a file of that name appeared meanwhile");
    }
    throw failure(script_error_command_failed, target_, error.what());
  }
}

}  // namespace brivane
