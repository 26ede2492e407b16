#include "platform/foundation/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/foundation/file_system.h"

namespace brivane {
namespace {

namespace stdfs = std::filesystem;

// ".brivane-" + the process id in ten digits + "-" + six random characters.
constexpr std::string_view prefix = ".brivane-";
constexpr std::size_t pid_digits = 10;
constexpr std::size_t folder_name_length = prefix.size() + pid_digits + 1 + 6;
// The staged item's name inside the private folder.
constexpr std::string_view item_name = "item";

[[noreturn]] void fail(int error) {
  if (error == EEXIST || error == ENOTEMPTY) throw StagedFileError(EEXIST, "target exists");
  throw StagedFileError(error, std::strerror(error));
}

// A process id is positive and at most ten digits long (pid_t is 32 bits).
std::string pid_text(pid_t pid) {
  const std::string digits = std::to_string(pid);
  return std::string(pid_digits - std::min(digits.size(), pid_digits), '0') + digits;
}

// Removes a tree even where a copied folder is read-only for its owner.
void remove_tree(const std::string& path) {
  std::error_code ec;
  if (stdfs::remove_all(path, ec) != static_cast<std::uintmax_t>(-1) && !ec) return;
  for (auto it = stdfs::recursive_directory_iterator(path, ec);
       !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec))
      stdfs::permissions(it->path(), stdfs::perms::owner_all, stdfs::perm_options::add, ec);
  }
  stdfs::permissions(path, stdfs::perms::owner_all, stdfs::perm_options::add, ec);
  stdfs::remove_all(path, ec);
}

// Claims `to` with an empty placeholder made exclusively, then moves `from` onto it: only our own
// placeholder can be replaced. For file systems that offer neither the no-replace rename nor hard
// links.
void rename_onto_placeholder(const std::string& from, const std::string& to, bool is_folder) {
  struct stat claim {};
  if (is_folder) {
    if (::mkdir(to.c_str(), 0700) != 0 || ::lstat(to.c_str(), &claim) != 0) fail(errno);
  } else {
    const int fd = ::open(to.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail(errno);
    ::fstat(fd, &claim);
    ::close(fd);
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  const int error = errno;
  struct stat now {};
  if (::lstat(to.c_str(), &now) == 0 && now.st_dev == claim.st_dev && now.st_ino == claim.st_ino)
    is_folder ? ::rmdir(to.c_str()) : ::unlink(to.c_str());
  fail(error);
}

}  // namespace

bool StagedFileError::is_target_exists() const {
  return error_number_ == EEXIST;
}

StagedFile::StagedFile(const std::string& final_path) : final_path_(final_path) {
  if (final_path.empty() || final_path.back() == '/') fail(EINVAL);
  struct stat info {};
  if (::lstat(final_path.c_str(), &info) == 0) fail(EEXIST);
  std::string pattern = own_folder_prefix(final_path) + "XXXXXX";
  if (!::mkdtemp(pattern.data())) fail(errno);
  folder_ = std::move(pattern);
  path_ = fs::join(folder_, item_name);
}

std::string StagedFile::own_folder_prefix(const std::string& final_path) {
  return fs::join(fs::dirname(final_path), std::string(prefix) + pid_text(::getpid()) + "-");
}

StagedFile::~StagedFile() {
  if (!folder_.empty()) remove_tree(folder_);
}

void StagedFile::commit() {
  if (committed_) return;
  rename_without_replace(path_, final_path_);
  committed_ = true;
}

void StagedFile::rename_without_replace(const std::string& from, const std::string& to,
                                        bool use_fallback) {
  if (!use_fallback) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) fail(errno);
  }
  struct stat item {};
  if (::lstat(from.c_str(), &item) != 0) fail(errno);
  const bool is_folder = S_ISDIR(item.st_mode);
  if (!is_folder) {
    // A hard link fails just as the no-replace rename does when the name is taken.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) fail(errno);
  }
  rename_onto_placeholder(from, to, is_folder);
}

void StagedFile::remove_abandoned(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != folder_name_length || !name.starts_with(prefix) ||
        name[prefix.size() + pid_digits] != '-')
      continue;
    const std::string_view digits = name.substr(prefix.size(), pid_digits);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const long pid = std::stol(std::string(digits));
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() ||
        ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
      continue;
    const std::string path = fs::join(folder, name);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != me) continue;
    remove_tree(path);
  }
  ::closedir(dir);
}

}  // namespace brivane
