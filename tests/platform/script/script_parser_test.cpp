#include "platform/script/script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/text_forms.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_syntax_error.h"

namespace brivane {
namespace {

using Kind = ScriptStatement::Kind;

TEST(ScriptParser, ReadsTheScriptTheEngineWrites) {
  const std::string script =
      "tell application \"Pages.app\"\n"
      "  activate\n"
      "  open POSIX file \"/a/b.pages\"\n"
      "  export document 1 to POSIX file \"/t/b.docx\" as Microsoft Word\n"
      "  save document 1 in POSIX file \"/t/b 01.pages\"\n"
      "  export document 1 to POSIX file \"/t/b.pdf\" as PDF\n"
      "  export document 1 to POSIX file \"/t/b.x\" as \n"
      "  close document 1\n"
      "quit \n"
      "end tell\n";
  const auto blocks = ScriptParser().parse(script);
  ASSERT_EQ(blocks.size(), 1u);
  const auto& block = blocks[0];
  EXPECT_EQ(block.application, "Pages.app");
  EXPECT_EQ(script.substr(block.offset, block.length), "tell application \"Pages.app\"");
  const std::vector<Kind> kinds{Kind::activate,        Kind::open,
                                Kind::export_document, Kind::save,
                                Kind::export_document, Kind::export_document,
                                Kind::close,           Kind::quit};
  ASSERT_EQ(block.statements.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(block.statements[i].kind, kinds[i]);
  EXPECT_EQ(block.statements[1].path, "/a/b.pages");
  EXPECT_EQ(block.statements[2].path, "/t/b.docx");
  EXPECT_EQ(block.statements[2].format, "Microsoft Word");
  EXPECT_EQ(block.statements[3].path, "/t/b 01.pages");
  EXPECT_EQ(block.statements[4].format, "PDF");
  EXPECT_EQ(block.statements[5].format, "");
  // A command's range is its text on the line: no indentation, no trailing blank.
  const auto& open = block.statements[1];
  EXPECT_EQ(script.substr(open.offset, open.length), "open POSIX file \"/a/b.pages\"");
  const auto& quit = block.statements[7];
  EXPECT_EQ(script.substr(quit.offset, quit.length), "quit");
}

TEST(ScriptParser, KeywordsIgnoreCaseAndLinesMayEndInCarriageReturns) {
  const std::string script =
      "TELL Application \"Numbers.app\"\r\n\n"
      "\tOPEN posix FILE \"/x.numbers\"\r\n"
      "  Export Document 1 To Posix File \"/y.pdf\" As pdf\r\n"
      "End Tell";
  const auto blocks = ScriptParser().parse(script);
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].statements.size(), 2u);
  EXPECT_EQ(blocks[0].statements[0].path, "/x.numbers");
  EXPECT_EQ(blocks[0].statements[1].format, "pdf");
}

TEST(ScriptParser, StringLiteralsAreTheExactInverseOfTheQuotedForm) {
  const std::vector<std::string> paths{
      "/plain/path.pages",
      "/with \"quotes\" and \\backslashes\\",
      "/#{not interpolated} #$x #@y ## #",
      "/tab\there/line\nfeed/cr\rbell\a/esc\x1B/vt\v/ff\f/bs\b",
      "/non-ASCII/Überblick – 日本語 ü.pages",
      "-leading-dash.pages",
      "/soft\u00ADhyphen and zero\u200Bwidth and \x01\x7F",
      "it's a 'single' quote",
      "",
  };
  for (const auto& path : paths) {
    const auto script =
        "tell application \"Pages.app\"\n  open POSIX file " + quoted_form(path) + "\nend tell\n";
    const auto blocks = ScriptParser().parse(script);
    ASSERT_EQ(blocks.size(), 1u) << script;
    ASSERT_EQ(blocks[0].statements.size(), 1u) << script;
    EXPECT_EQ(blocks[0].statements[0].path, path) << script;
  }
  // The writer uses upper-case hex digits; lower case reads the same.
  const auto blocks =
      ScriptParser().parse("tell application \"P\"\nopen POSIX file \"\\xc3\\xA9\\x0a\"\nend tell");
  EXPECT_EQ(blocks[0].statements[0].path, "\xC3\xA9\n");
}

TEST(ScriptParser, RejectsAnythingElseWithTheRangeOfTheOffendingText) {
  struct Case {
    std::string script;
    std::string offending;  // the text the range must cover; empty: a zero-length range
    std::size_t offset;     // checked when offending is empty
    std::string message_part;
  };
  const std::string tell = "tell application \"Pages.app\"\n";
  const std::vector<Case> cases{
      {tell + "  frobnicate\nend tell\n", "frobnicate", 0, "Unknown command \"frobnicate\""},
      {tell + "  open POSIX file \"/a\"\n", "", tell.size() + 23,
       "\"end tell\" but found end of script"},
      {"  activate\n", "activate", 0, "Expected \"tell\""},
      {tell + tell + "end tell\nend tell\n", "tell", 0, "Expected \"end tell\" but found \"tell\""},
      {"end tell\n", "end", 0, "Expected \"tell\" but found \"end\""},
      {tell + "  open POSIX file \"/a\\q\"\nend tell\n", "\\q", 0, "Unknown escape"},
      {tell + "  open POSIX file \"/a\\x4G\"\nend tell\n", "\\x4G", 0, "hexadecimal"},
      {tell + "  open POSIX file \"/a\nend tell\n", "\"/a", 0,
       "Expected '\"' but found end of line"},
      {tell + "  close document 2\nend tell\n", "2", 0, "Expected \"1\" but found \"2\""},
      {tell + "  close document 1 now\nend tell\n", "now", 0, "Expected end of line"},
      {tell + "  export document 1 to POSIX file \"/a.pdf\"\nend tell\n", "", tell.size() + 42,
       "Expected \"as\" but found end of line"},
      {tell + "  export document 1 to POSIX file \"/a.pdf\" as \"PDF\"\nend tell\n", "\"PDF\"", 0,
       "Expected a word but found a string"},
      {tell + "  open file \"/a\"\nend tell\n", "file", 0, "Expected \"POSIX\""},
      {tell + "  \"/a\"\nend tell\n", "\"/a\"", 0, "Expected a command but found a string"},
      {tell + "  activate -- bring it up\nend tell\n", "-", 0, "Unexpected character \"-\""},
      {"tell application Pages\nend tell\n", "Pages", 0, "Expected a string"},
  };
  for (const auto& c : cases) {
    try {
      ScriptParser().parse(c.script);
      ADD_FAILURE() << "no syntax error for: " << c.script;
    } catch (const ScriptSyntaxError& error) {
      EXPECT_EQ(error.number(), script_error_syntax);
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
          << error.what() << " / " << c.script;
      if (c.offending.empty()) {
        EXPECT_EQ(error.length(), 0u) << c.script;
        EXPECT_EQ(error.offset(), c.offset) << c.script;
      } else {
        EXPECT_EQ(c.script.substr(error.offset(), error.length()), c.offending) << c.script;
      }
    }
  }
}

TEST(ScriptParser, AnEmptyScriptHasNoBlocks) {
  EXPECT_TRUE(ScriptParser().parse("").empty());
  EXPECT_TRUE(ScriptParser().parse("\n  \n").empty());
}

}  // namespace
}  // namespace brivane
