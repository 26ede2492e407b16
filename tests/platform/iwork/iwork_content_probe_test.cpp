// The look inside iWork documents, on real documents of every generation: packages are packed
// the way the office layer packs them, broken and protected files give no answer on content.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/iwork/iwork_content_probe.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

using testing::TempDir;
using F = ApplicationFamily;
using Content = IworkContentProbe::Content;

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

// A single file as it is; a package folder zipped as the office layer does it.
std::string as_zip(const TempDir& dir, const std::string& relative) {
  const auto source = std::string(BRIVANE_SAMPLES_DIR) + "/" + relative;
  if (!std::filesystem::is_directory(source)) return source;
  const auto zip = dir / (std::filesystem::path(relative).filename().string() + ".zip");
  const auto command = "cd " + quoted(source) + " && zip -q -r -X -y " + quoted(zip) + " .";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return zip;
}

TEST(IworkContentProbe, FindsTheContentOfDocumentsOfEveryGeneration) {
  struct Case {
    std::string sample;
    F family;
    Content content;
    bool is_protected;
  };
  const std::vector<Case> cases{
      // Templates never filled in: the text of their prototypes, check boxes, totals and styled
      // empty cells are no content.
      {"iwork/pages4-file.pages", F::word_processing, Content::absent, false},
      {"iwork/numbers2-file.numbers", F::spreadsheet, Content::absent, false},
      {"iwork/numbers3-package.numbers", F::spreadsheet, Content::absent, false},
      {"iwork/pages5-file.pages", F::word_processing, Content::present, false},
      {"iwork/pages5-package.pages", F::word_processing, Content::present, false},
      {"iwork/testPages2013.pages", F::word_processing, Content::present, false},
      {"iwork/numbers3-file.numbers", F::spreadsheet, Content::present, false},
      {"iwork/testNumbers2013.numbers", F::spreadsheet, Content::present, false},
      {"iwork/keynote5-file.key", F::presentation, Content::present, false},
      // One slide whose placeholders were never filled.
      {"iwork/keynote6-package.key", F::presentation, Content::absent, false},
      {"iwork/testKeynote2018.key", F::presentation, Content::present, false},
      {"hard/numbers14-table.numbers", F::spreadsheet, Content::present, false},
      {"hard/numbers-no-metadata.numbers", F::spreadsheet, Content::present, false},
      {"hard/pages09-comments.pages", F::word_processing, Content::present, false},
      {"hard/numbers-password.numbers", F::spreadsheet, Content::unknown, true},
      {"broken/badzipfile.numbers", F::spreadsheet, Content::unknown, false},
      {"office/memo.docx", F::word_processing, Content::unknown, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    const IworkContentProbe probe(as_zip(dir, c.sample));
    EXPECT_EQ(probe.content(c.family), c.content) << c.sample;
    EXPECT_EQ(probe.is_password_protected(), c.is_protected) << c.sample;
  }
}

TEST(IworkContentProbe, TellsATableWithoutCellsFromContent) {
  TempDir dir;
  // The Numbers document without the one tile that holds its table's cells: what is left (empty
  // tiles, the strings of its data lists, styles) is no content.
  const auto copy = dir / "emptied.numbers";
  std::filesystem::copy_file(std::string(BRIVANE_SAMPLES_DIR) + "/hard/numbers14-table.numbers",
                             copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  const auto command = "zip -q -d " + quoted(copy) + " Index/Tables/Tile-1000002.iwa";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(IworkContentProbe(copy).content(F::spreadsheet), Content::absent);
}

}  // namespace
}  // namespace brivane
