#include "platform/foundation/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/runtime/error.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::read_file;
using brivane::testing::TempDir;

namespace {

ChildProcess::Options writing_to(const std::string& path) {
  ChildProcess::Options options;
  options.output_path = path;
  return options;
}

}  // namespace

TEST(ChildProcess, RunsInItsFolderWithItsVariablesAndOnlyTheStandardDescriptors) {
  TempDir dir;
  auto options = writing_to(dir / "out");
  options.working_folder = dir.path();
  options.variables = {"BRIVANE_CHILD=set", "HOME=/nowhere"};
  options.search_path = true;
  // Descriptor 3 and up are closed in the child, even one this process leaves open across exec;
  // standard input reads nothing. (The 3 listed is the one ls reads the folder with.)
  const int inherited = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(inherited, 3);
  ChildProcess child(
      {"sh", "-c",
       "pwd; echo \"$BRIVANE_CHILD $HOME\"; ls /proc/self/fd | sort -n | tr '\\n' ' ';"
       " echo; wc -c; echo to-error >&2; exit 3"},
      options);
  ::close(inherited);
  EXPECT_EQ(child.wait_for_end(), 3);
  EXPECT_EQ(read_file(dir / "out"), dir.path() + "\nset /nowhere\n0 1 2 3 \n0\nto-error\n");
}

TEST(ChildProcess, OwnGroupSignalsAndTheEndOfTheWait) {
  struct Case {
    bool own_group;
    bool default_signals;
    std::string script;
    int status;
  };
  // SIGTERM ignored here stays ignored in a child that keeps this process's dispositions.
  const Case cases[] = {
      {false, false, "[ $(ps -o pgid= $$) = $(ps -o pgid= $PPID) ] && kill -TERM $$; exit 4", 4},
      {true, false, "[ $(ps -o pgid= $$) = $$ ] && exit 5", 5},
      {false, true, "kill -TERM $$; exit 6", 128 + SIGTERM},
  };
  auto* const previous = ::signal(SIGTERM, SIG_IGN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ChildProcess::Options options;
    options.own_process_group = c.own_group;
    options.default_signals = c.default_signals;
    ChildProcess child({"/bin/sh", "-c", c.script}, options);
    int calls = 0;
    EXPECT_TRUE(child.wait(std::chrono::seconds(10), [&] { ++calls; }));
    EXPECT_FALSE(child.is_running());
    EXPECT_EQ(child.exit_status(), c.status);
  }
  ::signal(SIGTERM, previous);
}

TEST(ChildProcess, AWaitPastItsLimitAnswersFalseAndTheObjectKillsWhatStillRuns) {
  pid_t pid = 0;
  {
    ChildProcess child({"/bin/sleep", "300"}, {});
    pid = child.id();
    int calls = 0;
    EXPECT_FALSE(child.wait(std::chrono::milliseconds(100), [&] { ++calls; }));
    EXPECT_GT(calls, 0);
    EXPECT_TRUE(child.is_running());
  }
  // Killed and reaped: no process, not even a zombie, has its id.
  EXPECT_NE(::kill(pid, 0), 0);
}

TEST(ChildProcess, AProgramThatCannotBeStartedThrows) {
  EXPECT_THROW(ChildProcess({"/nonexistent/program"}, {}), Error);
  ChildProcess::Options options;
  options.search_path = true;
  EXPECT_THROW(ChildProcess({"brivane-no-such-program"}, options), Error);
}
