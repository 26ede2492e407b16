#pragma once
// Runs a test's permission cases as an ordinary user. CI runs the suite as root, and root reads
// unreadable folders and writes into read-only ones, so those cases would prove nothing there.
// As root, the body runs in a child process that gives the folder to nobody (65534) and drops to
// that user and group first; its assertion failures are reported as usual and fail the test.
// As anybody else the body simply runs.
// The child reads the application's resources (the file types, for one) from a copy that nobody
// may read: the build folder may lie in a checkout only its owner can enter (mode 0700).

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/foundation/bundle.h"

namespace brivane::testing {

inline constexpr uid_t unprivileged_id = 65534;

inline void change_owner_of_tree(const std::string& folder, uid_t uid, gid_t gid) {
  std::error_code ec;
  ::lchown(folder.c_str(), uid, gid);
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ::lchown(it->path().c_str(), uid, gid);
}

// A copy of the bundle's resources that every user may read, removed with the object.
class ReadableResources {
 public:
  ReadableResources() {
    namespace stdfs = std::filesystem;
    std::string pattern = (stdfs::temp_directory_path() / "brivane-resources-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    path_ = pattern;
    std::error_code ec;
    stdfs::copy(brivane::Bundle::main().resource_path(), path_, stdfs::copy_options::recursive, ec);
    // The copies keep the modes of a checkout that may be private to its owner.
    const auto readable =
        stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read;
    const auto enterable =
        stdfs::perms::owner_exec | stdfs::perms::group_exec | stdfs::perms::others_exec;
    stdfs::permissions(path_, readable | enterable, stdfs::perm_options::add, ec);
    for (auto it = stdfs::recursive_directory_iterator(path_, ec);
         !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code entry_ec;
      const bool folder = it->is_directory(entry_ec);
      stdfs::permissions(it->path(), folder ? readable | enterable : readable,
                         stdfs::perm_options::add, entry_ec);
    }
  }
  ~ReadableResources() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ReadableResources(const ReadableResources&) = delete;
  ReadableResources& operator=(const ReadableResources&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// folder: everything the body touches lies inside it.
inline void run_unprivileged(const std::string& folder, const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  const ReadableResources resources;
  change_owner_of_tree(folder, unprivileged_id, unprivileged_id);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!resources.path().empty()) brivane::Bundle::main().set_resource_path(resources.path());
    bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(unprivileged_id) == 0 &&
                   ::setuid(unprivileged_id) == 0;
    if (!dropped) ADD_FAILURE() << "could not drop to uid/gid " << unprivileged_id;
    try {
      if (dropped) body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "unprivileged body threw: " << e.what();
    }
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  change_owner_of_tree(folder, 0, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged part failed (see above)";
}

}  // namespace brivane::testing
