// iWork documents the office reads only in part: a package its type detection takes for plain
// text, a password-protected document, a document with comments that brings Writer down. Each
// gets its own outcome, and a document that is really empty still converts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/iwork/zip_archive.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"

namespace brivane {
namespace {

using testing::document_lines;
using testing::OfficeSandbox;
using testing::tell_block;

std::string describe(const std::vector<ScriptErrorRecord>& errors) {
  std::string text;
  for (const auto& e : errors) text += std::to_string(e.number) + " " + e.message + "\n";
  return text;
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(IworkReading, APasswordIsRefusedAndAReallyEmptyTableConverts) {
  OfficeSandbox box;
  // The same document without the tile that holds its cells: nothing is left to read.
  const auto emptied = box.sample("emptied.numbers");
  std::filesystem::copy_file(box.sample("hard/numbers14-table.numbers"), emptied);
  const auto command = "zip -q -d '" + emptied + "' Index/Tables/Tile-1000002.iwa";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto script = tell_block(
      "Numbers.app", document_lines(box.sample("hard/numbers-no-metadata.numbers"),
                                    {{box.out("no-metadata.xlsx"), "Microsoft Excel"}}) +
                         document_lines(box.sample("hard/numbers-password.numbers"),
                                        {{box.out("password.xlsx"), "Microsoft Excel"}}) +
                         document_lines(emptied, {{box.out("emptied.xlsx"), "Microsoft Excel"}}));

  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(script);

  ASSERT_EQ(errors.size(), 1u) << describe(errors);
  EXPECT_EQ(errors[0].number, script_error_command_failed);
  EXPECT_NE(
      errors[0].message.find("Can't open \"" + box.sample("hard/numbers-password.numbers") +
                             "\": it is protected by a password, and LibreOffice cannot open "
                             "password-protected iWork documents. Remove the password in Numbers"),
      std::string::npos)
      << errors[0].message;
  EXPECT_EQ(script.substr(errors[0].range_offset, 4), "open");
  EXPECT_EQ(files_in(box.out("")), (std::vector<std::string>{"emptied.xlsx", "no-metadata.xlsx"}));
  EXPECT_TRUE(testing::is_real_document(box.out("emptied.xlsx")));
  const auto sheet =
      ZipArchive::open_file(box.out("no-metadata.xlsx")).read("xl/worksheets/sheet1.xml", 1 << 20);
  EXPECT_NE(sheet.find("<v>123</v>"), std::string::npos) << sheet;
  box.expect_nothing_left_behind();
}

// Writer aborts on this document once its comments get margin windows, which a view makes; the
// document is read again without a view and converts whole, its comments kept where the format has
// them.
TEST(IworkReading, ADocumentWithCommentsConvertsToEveryFormat) {
  OfficeSandbox box;
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(
      tell_block("Pages.app", document_lines(box.sample("hard/pages09-comments.pages"),
                                             {{box.out("comments.docx"), "Microsoft Word"},
                                              {box.out("comments.pdf"), "PDF"}})));
  EXPECT_TRUE(errors.empty()) << describe(errors);
  EXPECT_TRUE(testing::is_real_document(box.out("comments.pdf")));
  ASSERT_TRUE(testing::is_real_document(box.out("comments.docx")));
  EXPECT_TRUE(ZipArchive::open_file(box.out("comments.docx")).contains("word/comments.xml"));
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
