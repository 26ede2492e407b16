#include "platform/script/application_specifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brivane {
namespace {

TEST(ApplicationSpecifier, NamesAFamilyOrAProgram) {
  using F = ApplicationFamily;
  struct Case {
    std::string text;
    std::optional<F> family;
    std::string executable;
    std::string name;
  };
  const std::vector<Case> cases{
      {"Pages.app", F::word_processing, "", "Pages"},
      {"Numbers.app", F::spreadsheet, "", "Numbers"},
      {"Keynote.app", F::presentation, "", "Keynote"},
      {"/Applications/iWork '09/Pages.app", F::word_processing, "", "Pages"},
      {"/Applications/Keynote.app/", F::presentation, "", "Keynote"},
      {"Microsoft Word.app", F::word_processing, "", "Microsoft Word"},
      {"/Applications/Microsoft Excel.app", F::spreadsheet, "", "Microsoft Excel"},
      {"Microsoft PowerPoint", F::presentation, "", "Microsoft PowerPoint"},
      {"pages", F::word_processing, "", "pages"},
      {"/usr/bin/soffice", std::nullopt, "/usr/bin/soffice", "soffice"},
      {"/usr/lib/libreoffice/program/soffice", std::nullopt, "/usr/lib/libreoffice/program/soffice",
       "soffice"},
  };
  for (const auto& c : cases) {
    const auto spec = ApplicationSpecifier::from_text(c.text);
    ASSERT_TRUE(spec) << c.text;
    EXPECT_EQ(spec->family(), c.family) << c.text;
    EXPECT_EQ(spec->executable(), c.executable) << c.text;
    EXPECT_EQ(spec->name(), c.name) << c.text;
    EXPECT_EQ(spec->text(), c.text);
  }
  EXPECT_FALSE(ApplicationSpecifier::from_text("TextEdit.app"));
  EXPECT_FALSE(ApplicationSpecifier::from_text(""));
}

TEST(ApplicationSpecifier, ShortNameDropsFoldersAndAFinalDotApp) {
  EXPECT_EQ(ApplicationSpecifier::short_name("Numbers.app"), "Numbers");
  EXPECT_EQ(ApplicationSpecifier::short_name("/x/y/Pages.app//"), "Pages");
  EXPECT_EQ(ApplicationSpecifier::short_name("/x/.app"), ".app");
  EXPECT_EQ(ApplicationSpecifier::short_name("/x/Thing"), "Thing");
}

}  // namespace
}  // namespace brivane
