// The command-line runner's --offices: a count the machine cannot run is lowered with a line
// that says so; anything but a whole number from 1 up is named in the message, with the usage.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "office_test_support.h"

namespace brivane {
namespace {

using testing::OfficeSandbox;

struct Run {
  int status = -1;
  std::string errors;
};

// The runner on an empty script: it reads its options and starts no office.
Run run_with_offices(const OfficeSandbox& box, const std::string& value) {
  const auto script = box.dir().write("empty.txt", "");
  const auto errors = box.dir() / "errors.txt";
  const auto command = "XDG_CACHE_HOME='" + testing::cache_home() + "' TMPDIR='" +
                       box.temp_folder() + "' '" + BRIVANE_BINARY_DIR +
                       "/platform/office/cli/brivane-run-script' --offices '" + value + "' '" +
                       script + "' 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(errors)};
}

TEST(RunScriptOptions, OfficeCounts) {
  struct Case {
    std::string value;
    int status;
    std::string message;  // a pattern the standard error matches
  };
  const std::string usage = R"([\s\S]*\nusage: brivane-run-script \[--offices N\] \[FILE\][\s\S]*)";
  const std::vector<Case> cases{
      {"0", 2,
       "brivane-run-script: --offices: '0' is not a number of offices from 1 to \\d+" + usage},
      {"-1", 2,
       "brivane-run-script: --offices: '-1' is not a number of offices from 1 to \\d+" + usage},
      {"abc", 2,
       "brivane-run-script: --offices: 'abc' is not a number of offices from 1 to \\d+" + usage},
      {"1.5", 2,
       "brivane-run-script: --offices: '1.5' is not a number of offices from 1 to \\d+" + usage},
      {"", 2,
       "brivane-run-script: --offices: '' is not a number of offices from 1 to \\d+" + usage},
      {"1", 0, ""},
      {"1000", 0,
       "brivane-run-script: --offices 1000: this machine runs at most (\\d+) offices at once; \\1 "
       "share the documents\n"},
      {"123456789012345678901234567890", 0,
       "brivane-run-script: --offices 123456789012345678901234567890: this machine runs at most "
       "(\\d+) offices at once; \\1 share the documents\n"},
  };
  OfficeSandbox box;
  for (const auto& test : cases) {
    const auto run = run_with_offices(box, test.value);
    EXPECT_EQ(run.status, test.status) << test.value << "\n" << run.errors;
    std::smatch match;
    EXPECT_TRUE(std::regex_match(run.errors, match, std::regex(test.message))) << test.value << "\n"
                                                                               << run.errors;
    // The machine's count (it moves with the free memory, so it is not known here exactly).
    if (match.size() > 1 && match[1].matched) {
      EXPECT_GE(std::stoul(match[1].str()), 1u);
      EXPECT_LT(std::stoul(match[1].str()), 1000u);
    }
  }
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
