#include "platform/office/staged_output.h"

#include <fcntl.h>
#include <stdio.h>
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

// New files get the permissions the user's umask gives, as if the office wrote them directly.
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

StagedOutput::StagedOutput(const std::string& target)
    : target_(target.empty() ? target : std::filesystem::absolute(target).string()) {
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
  staging_ = folder + "/.brivane-staging-XXXXXX";
  const int fd = mkstemp(staging_.data());
  if (fd < 0) {
    const int error = errno;
    staging_.clear();
    if (error == EACCES || error == EPERM || error == EROFS) {
      throw failure(script_error_access_denied, target,
                    "writing in the folder \"" + folder + "\" is not allowed");
    }
    throw failure(script_error_command_failed, target, std::strerror(error));
  }
  fchmod(fd, file_mode());
  ::close(fd);
}

StagedOutput::~StagedOutput() {
  if (!committed_ && !staging_.empty()) unlink(staging_.c_str());
}

void StagedOutput::commit() {
  struct stat info {};
  if (stat(staging_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    throw failure(script_error_command_failed, target_, "the office wrote nothing");
  }
  int result = renameat2(AT_FDCWD, staging_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // File systems without the no-replace rename: a hard link fails just as well when the name
    // is taken.
    result = link(staging_.c_str(), target_.c_str());
    if (result == 0) unlink(staging_.c_str());
  }
  if (result != 0) {
    const int error = errno;
    if (error == EEXIST) {
      throw failure(script_error_file_exists, target_, "a file of that name appeared meanwhile");
    }
    throw failure(script_error_command_failed, target_, std::strerror(error));
  }
  committed_ = true;
}

}  // namespace brivane
