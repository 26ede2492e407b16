// The command-line runner as a newcomer meets it: --help on standard output with a script that
// parses; --offices lowered with a line that says so when the machine cannot run that many, and
// anything but a whole number from 1 up named in the message, with the usage; an unknown option
// told as one; a file that is no
// script (a document, a folder, binary data) refused by what it is; errors placed as
// FILE:LINE:COLUMN.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/script/script_parser.h"

namespace brivane {
namespace {

using testing::OfficeSandbox;

struct Run {
  int status = -1;
  std::string out;
  std::string errors;
};

// The runner with the arguments (each quoted for the shell), standard input from input when
// given.
Run run_runner(const OfficeSandbox& box, const std::vector<std::string>& arguments,
               const std::string& input = "") {
  const auto out = box.dir() / "out.txt";
  const auto errors = box.dir() / "errors.txt";
  std::string command = "XDG_CACHE_HOME='" + testing::cache_home() + "' TMPDIR='" +
                        box.temp_folder() + "' '" + BRIVANE_BINARY_DIR +
                        "/platform/office/cli/brivane-run-script'";
  for (const auto& argument : arguments) command += " '" + argument + "'";
  if (!input.empty()) command += " <'" + input + "'";
  command += " >'" + out + "' 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::read_file(out),
          testing::read_file(errors)};
}

// The runner on an empty script: it reads its options and starts no office.
Run run_with_offices(const OfficeSandbox& box, const std::string& value) {
  return run_runner(box, {"--offices", value, box.dir().write("empty.txt", "")});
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

// --help answers on standard output, and the script it shows is one the runner takes.
TEST(RunScriptOptions, HelpShowsTheOptionsAndAScriptThatParses) {
  OfficeSandbox box;
  const auto run = run_runner(box, {"--help"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.out.rfind("usage: brivane-run-script [--offices N] [FILE]\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--offices N"), std::string::npos);
  const auto example = run.out.find("tell application");
  ASSERT_NE(example, std::string::npos) << run.out;
  const auto blocks = ScriptParser().parse(run.out.substr(example));
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].statements.size(), 5u);
  // The README quotes it word for word, as a block indented by four spaces.
  std::string quoted;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    quoted += line.empty() ? "\n" : "    " + line + "\n";
  EXPECT_NE(testing::read_file(std::string(BRIVANE_SOURCE_DIR) + "/README.md").find(quoted),
            std::string::npos)
      << quoted;
}

// What is no script is refused by what it is, before any office starts, with a script to
// compare; nothing is converted and nothing written.
TEST(RunScriptOptions, AFileThatIsNoScriptIsRefusedByWhatItIs) {
  OfficeSandbox box;
  struct Case {
    std::string file;  // below the sandbox
    std::string said;  // after "FILE "
    bool on_input = false;
  };
  const std::vector<Case> cases{
      {"samples/office/memo.docx", "is not a conversion script: it is a Word document."},
      {"samples/office/budget.xlsx", "is not a conversion script: it is an Excel workbook."},
      {"samples/office/deck.pptx", "is not a conversion script: it is a PowerPoint presentation."},
      {"samples/office/memo.rtf", "is not a conversion script: it is an RTF document."},
      {"samples/iwork/pages4-file.pages",
       "is not a conversion script: it is a Pages, Numbers or Keynote document."},
      {"samples/iwork/testNumbers2013.numbers",
       "is not a conversion script: it is a Pages, Numbers or Keynote document."},
      {box.dir().write("report.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"),
       "is not a conversion script: it is a PDF document."},
      {box.dir().write("picture.bin", std::string("tell\0\x01\x02", 7)),
       "is not a conversion script: it is binary data, not text."},
      {"samples/office/memo.docx", "is not a conversion script: it is a Word document.", true},
      {"samples/office", "is a folder, not a conversion script"},
  };
  for (const auto& test : cases) {
    const auto path = test.file.front() == '/' ? test.file : box.dir() / test.file;
    const auto run = test.on_input ? run_runner(box, {}, path) : run_runner(box, {path});
    const auto name = test.on_input ? std::string("standard input") : path;
    EXPECT_EQ(run.status, 2) << test.file;
    EXPECT_EQ(run.errors.rfind("brivane-run-script: " + name + " " + test.said, 0), 0u)
        << test.file << "\n"
        << run.errors;
    if (test.said.rfind("is not a conversion script", 0) == 0) {
      EXPECT_NE(run.errors.find("text like this:\n\ntell application \"Pages.app\"\n"),
                std::string::npos)
          << run.errors;
    }
    EXPECT_EQ(run.errors.find("syntax error"), std::string::npos) << run.errors;
  }
  EXPECT_TRUE(std::filesystem::is_empty(box.out("")));
  box.expect_nothing_left_behind();
}

// The status tells a script that ran from one that did not: 2 when nothing ran (the script could
// not be read or does not parse), 1 when some lines failed, 0 when none did. None of these starts
// an office.
TEST(RunScriptOptions, TheStatusTellsWhetherTheScriptRanAndWhetherLinesFailed) {
  OfficeSandbox box;
  struct Case {
    std::string name;
    std::string script;  // empty: no file at all
    int status;
    std::string said;  // what standard error begins with, FILE standing for the file's path
  };
  const std::vector<Case> cases{
      {"quit.txt", "tell application \"Pages.app\"\n  quit\nend tell\n", 0, ""},
      {"unknown.txt",
       "tell application \"TextEdit.app\"\n  activate\nend tell\n"
       "tell application \"Pages.app\"\n  quit\nend tell\n",
       1, "FILE:1:1: execution error: TextEdit got an error: Can't find the application"},
      {"typo.txt", "tell application \"Pages.app\"\n  quit\nend tel\n", 2,
       "FILE:3:5: syntax error: Expected \"tell\" but found \"tel\"."},
      {"missing.txt", "", 2, "brivane-run-script: cannot read FILE: No such file"},
  };
  for (const auto& c : cases) {
    const auto path = c.script.empty() ? box.dir() / c.name : box.dir().write(c.name, c.script);
    const auto run = run_runner(box, {path});
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.errors;
    auto said = c.said;
    if (const auto file = said.find("FILE"); file != std::string::npos) said.replace(file, 4, path);
    EXPECT_EQ(said.empty() ? run.errors : run.errors.substr(0, said.size()), said) << c.name;
  }
  box.expect_nothing_left_behind();
}

// An option the runner does not know is told as such, wherever it stands, and never taken for a
// script's name; nothing runs.
TEST(RunScriptOptions, AnUnknownOptionIsToldAsAnOption) {
  OfficeSandbox box;
  const auto script =
      box.dir().write("quit.txt", "tell application \"Pages.app\"\n  quit\nend tell\n");
  for (const auto& [arguments, option] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--bogus"}, "--bogus"},
           {{"-x", script}, "-x"},
           {{script, "--offices", "1", "--verbose"}, "--verbose"}}) {
    const auto run = run_runner(box, arguments);
    EXPECT_EQ(run.status, 2) << option << "\n" << run.errors;
    EXPECT_EQ(run.errors, "brivane-run-script: unknown option '" + option +
                              "'; brivane-run-script --help lists the options\n");
  }
  box.expect_nothing_left_behind();
}

// An error is placed by line and column, as an editor counts them, not by byte offsets.
TEST(RunScriptOptions, ErrorsArePlacedByLineAndColumn) {
  OfficeSandbox box;
  const auto script = box.dir().write("typo.txt",
                                      "tell application \"Pages.app\"\n"
                                      "  activate\n"
                                      "  open POSIX fiel \"/tmp/Größe.docx\"\n"
                                      "end tell\n");
  const auto run = run_runner(box, {script});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(
      run.errors.rfind(script + ":3:14: syntax error: Expected \"file\" but found \"fiel\".", 0),
      0u)
      << run.errors;
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
