#include "platform/system/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brivane {
namespace {

using Mode = CommandLine::Mode;

struct Case {
  std::vector<std::string> arguments;
  Mode mode;
  std::vector<std::string> paths;
};

TEST(CommandLine, ReadsEachForm) {
  const std::vector<Case> cases{
      {{}, Mode::run, {}},
      {{"a.pages"}, Mode::open_files, {"a.pages"}},
      {{"a.pages", "b dir/c.key"}, Mode::open_files, {"a.pages", "b dir/c.key"}},
      {{"--convert-files", "a.pages", "b.docx"}, Mode::convert_files, {"a.pages", "b.docx"}},
      {{"--help"}, Mode::help, {}},
      {{"-h", "a.pages"}, Mode::help, {}},
      {{"--version"}, Mode::version, {}},
      // After "--" or a first path, what looks like an option is a file name.
      {{"--", "--help"}, Mode::open_files, {"--help"}},
      {{"a.pages", "-x.docx"}, Mode::open_files, {"a.pages", "-x.docx"}},
      {{"--convert-files", "--", "-x.docx"}, Mode::convert_files, {"-x.docx"}},
      {{"--bogus"}, Mode::error, {}},
      // The desktop entry's Exec line started from the menu, with no file: plain start.
      {{"--convert-files"}, Mode::run, {}},
      {{"--convert-files", "file:///tmp/a%20b.docx", "file://localhost/tmp/c.key"},
       Mode::convert_files,
       {"/tmp/a b.docx", "/tmp/c.key"}},
      // Only local files can be handed over; nothing is sent when one is not.
      {{"--convert-files", "a.docx", "smb://host/a.docx"}, Mode::error, {}},
      {{"--convert-files", "file://elsewhere/a.docx"}, Mode::error, {}},
      {{"--convert-files", "https://example.org/a.docx"}, Mode::error, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    auto line = CommandLine::parse(c.arguments);
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.paths, c.paths);
    EXPECT_EQ(line.error.empty(), c.mode != Mode::error);
  }
}

TEST(CommandLine, AnswersHelpAndVersionAsDesktopProgramsDo) {
  EXPECT_TRUE(CommandLine::help_text().starts_with("Usage: brivane [OPTION] [FILE...]\n"));
  EXPECT_NE(CommandLine::help_text().find("--convert-files"), std::string::npos);
  EXPECT_NE(CommandLine::help_text().find("  FILE...                  an open-file request"),
            std::string::npos);
  EXPECT_NE(
      CommandLine::parse({"--convert-files", "smb://host/a.docx"}).error.find("smb://host/a.docx"),
      std::string::npos);
  EXPECT_THAT(CommandLine::version_text(),
              testing::MatchesRegex("Brivane [0-9]+\\.[0-9]+\\.[0-9]+\n"));
  EXPECT_NE(CommandLine::parse({"--bogus"}).error.find("--bogus"), std::string::npos);
}

}  // namespace
}  // namespace brivane
