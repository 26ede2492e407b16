#include "app/app_path_checker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/application_services.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/shared_application.h"
#include "platform/foundation/user_defaults.h"
#include "platform/office/office_settings.h"
#include "platform/runtime/text_forms.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

namespace {

class Delegate : public ApplicationServices {
 public:
  explicit Delegate(const std::string& file)
      : defaults_(file), controller_(std::make_shared<BrivaneDefaultsController>(defaults_)) {
    controller_->setup_standard_defaults();
  }
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() override { return controller_; }
  ObjectRef window_controller() override { return nullptr; }
  std::shared_ptr<ConverterConfig> converter_config() override { return nullptr; }

 private:
  UserDefaults defaults_;
  std::shared_ptr<BrivaneDefaultsController> controller_;
};

// Where the run would start an office, and none is.
const std::string no_office = "/no/office/program/soffice";

// The checker with that office for the applications' names.
AppPathChecker checker_with(const std::string& family_office) {
  return AppPathChecker([family_office] { return family_office; });
}

class AppPaths : public ::testing::Test {
 protected:
  void SetUp() override { SharedApplication::instance().set_delegate(&delegate); }
  void TearDown() override { SharedApplication::instance().set_delegate(nullptr); }
  std::pair<RecordRef, std::string> check(bool office_installed) {
    auto checker =
        checker_with(office_installed ? AppPathChecker::default_family_office() : no_office);
    ::testing::internal::CaptureStdout();
    auto result = checker.run();
    return {result, ::testing::internal::GetCapturedStdout()};
  }
  TempDir tmp;
  Delegate delegate{tmp.path() + "/brivane.conf"};
};

}  // namespace

TEST_F(AppPaths, NamesResolveAsTheScriptsResolveThem) {
  // The defaults name applications the office suite serves, bare or at the end of a path.
  auto [result, out] = check(true);
  ASSERT_EQ(result->size(), 10u);
  for (const auto& [key, missing] : *result) EXPECT_EQ(missing, Value(false)) << to_s(key);
  EXPECT_EQ(out, "");

  // Without the office suite every one of them is missing, reported in key order.
  std::tie(result, out) = check(false);
  std::string expected;
  for (const auto& [key, missing] : *result) {
    EXPECT_EQ(missing, Value(true));
    expected += "found error for " + to_s(key) + " and '\"" +
                to_s(delegate.defaults_controller()->value_for_key(to_s(key))) + "\"'\n";
  }
  EXPECT_EQ(out, expected);
  EXPECT_EQ(result->keys().front(), Value("app_path_iwork09_pages"));
  EXPECT_EQ(result->keys()[3], Value("app_path_pages"));
}

TEST_F(AppPaths, OtherValuesMustBeOfficePrograms) {
  auto defaults = delegate.defaults_controller();
  tmp.mkdir("Office/soffice.d");
  // An office program is one of an installation; a link to it serves as well.
  std::filesystem::create_symlink(OfficeSettings::default_executable(), tmp / "Office/soffice");
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(tmp.path());
  tmp.mkdir("Writer.app");  // a bare unknown name is not looked up in the current folder
  defaults->set_object_for_key("app_path_pages", tmp.path() + "/Office/soffice");
  defaults->set_object_for_key("app_path_numbers", tmp.path() + "/Office/soffice.d");
  defaults->set_object_for_key("app_path_keynote", "Writer.app");
  defaults->set_object_for_key("app_path_word", "/no/such \"office\"");
  defaults->set_object_for_key("app_path_excel", "/bin/sh");  // a program, but no office
  defaults->set_object_for_key("app_path_rtf", "/Applications/Pages.app");
  auto [result, out] = check(true);
  std::filesystem::current_path(old);
  EXPECT_EQ(result->get("app_path_pages"), Value(false));
  EXPECT_EQ(result->get("app_path_numbers"), Value(true));
  EXPECT_EQ(result->get("app_path_keynote"), Value(true));
  EXPECT_EQ(result->get("app_path_word"), Value(true));
  EXPECT_EQ(result->get("app_path_excel"), Value(true));
  EXPECT_EQ(result->get("app_path_rtf"), Value(false));
  EXPECT_EQ(out, "found error for app_path_numbers and '\"" + tmp.path() +
                     "/Office/soffice.d\"'\n"
                     "found error for app_path_keynote and '\"Writer.app\"'\n"
                     "found error for app_path_word and '\"/no/such \\\"office\\\"\"'\n"
                     "found error for app_path_excel and '\"/bin/sh\"'\n");
}

TEST(AppPathChecker, FindsTheOfficeSuiteOfThisMachine) {
  // The machines that build this carry LibreOffice: the office layer is built against it.
  EXPECT_TRUE(AppPathChecker().is_application_present("Pages.app"));
}

// What the preferences window shows beside a field: the program the conversion will run, or why
// there is none, in the engine's own words. The window refuses a value only for what is wrong
// with the value itself: an application's name waits for an office to be installed.
TEST(AppPathChecker, SaysWhatAValueResolvesTo) {
  const std::string office = OfficeSettings::default_executable();
  const std::string missing =
      "LibreOffice is not installed (there is no office program at " + no_office + ")";
  struct Case {
    std::string value;
    bool office_installed;
    std::string shown;
    std::string path_refusal;
  };
  const std::vector<Case> cases{
      {"Numbers.app", true, "Opens with LibreOffice (" + office + ")", ""},
      {"/Applications/Keynote.app", true, "Opens with LibreOffice (" + office + ")", ""},
      {"Pages.app", false, "Cannot be used: " + missing, ""},
      {"/bin/sh", true, "Cannot be used: it is not an office program",
       "it is not an office program"},
      {"/no/such/office", true, "Cannot be used: there is no program at that path",
       "there is no program at that path"},
      {"/etc", true, "Cannot be used: there is no program at that path",
       "there is no program at that path"},
      {"Writer", true, "Cannot be used: it names no application", "it names no application"},
  };
  for (const Case& c : cases) {
    auto checker = checker_with(c.office_installed ? office : no_office);
    EXPECT_EQ(checker.resolution(c.value), c.shown) << c.value;
    EXPECT_EQ(checker.is_application_present(c.value), c.shown.starts_with("Opens")) << c.value;
    EXPECT_EQ(checker.refusal(c.value),
              c.shown.starts_with("Opens") ? "" : c.shown.substr(c.shown.find(": ") + 2))
        << c.value;
    EXPECT_EQ(checker.path_refusal(c.value), c.path_refusal) << c.value;
  }
}
