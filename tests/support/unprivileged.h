#pragma once
// Runs a test's permission cases as an ordinary user. CI runs the suite as root, and root reads
// unreadable folders and writes into read-only ones, so those cases would prove nothing there.
// As root, the body runs in a child process that gives the folder to nobody (65534) and drops to
// that user and group first; its assertion failures are reported as usual and fail the test.
// As anybody else the body simply runs.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace brivane::testing {

inline constexpr uid_t unprivileged_id = 65534;

inline void change_owner_of_tree(const std::string& folder, uid_t uid, gid_t gid) {
  std::error_code ec;
  ::lchown(folder.c_str(), uid, gid);
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ::lchown(it->path().c_str(), uid, gid);
}

// folder: everything the body touches lies inside it.
inline void run_unprivileged(const std::string& folder, const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  change_owner_of_tree(folder, unprivileged_id, unprivileged_id);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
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
