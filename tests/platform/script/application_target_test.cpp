#include "platform/script/application_target.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brivane {
namespace {

TEST(ApplicationTarget, NamesAFamilyOrAProgram) {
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
    const auto target = ApplicationTarget::from_text(c.text);
    ASSERT_TRUE(target) << c.text;
    EXPECT_EQ(target->family(), c.family) << c.text;
    EXPECT_EQ(target->executable(), c.executable) << c.text;
    EXPECT_EQ(target->name(), c.name) << c.text;
    EXPECT_EQ(target->text(), c.text);
  }
  EXPECT_FALSE(ApplicationTarget::from_text("TextEdit.app"));
  EXPECT_FALSE(ApplicationTarget::from_text(""));
}

TEST(ApplicationTarget, ShortNameDropsFoldersAndAFinalDotApp) {
  EXPECT_EQ(ApplicationTarget::short_name("Numbers.app"), "Numbers");
  EXPECT_EQ(ApplicationTarget::short_name("/x/y/Pages.app//"), "Pages");
  EXPECT_EQ(ApplicationTarget::short_name("/x/.app"), ".app");
  EXPECT_EQ(ApplicationTarget::short_name("/x/Thing"), "Thing");
}

}  // namespace
}  // namespace brivane
