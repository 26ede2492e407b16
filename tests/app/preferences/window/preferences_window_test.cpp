#include "app/preferences/preferences_window_controller.h"

#include <QTest>

#include <gtest/gtest.h>

#include "app/app_path_checker.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/preferences/preferences_view.h"
#include "app/shell/parts/shell_test_support.h"
#include "lib/qv-managednsview/view/qv_button_pane.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace brivane {
namespace {

// The delegate the window asks for the defaults and for the application-path check.
class Delegate : public test::FakeDelegate {
  BRIVANE_OBJECT(Delegate)
 public:
  std::shared_ptr<AppPathChecker> checker = std::make_shared<AppPathChecker>([] { return true; });
  int checks = 0;
};

const SelectorTable& Delegate::class_selectors() {
  static const SelectorTable table(&test::FakeDelegate::class_selectors(),
                                   {{"app_path_checker", [](Object& o, const Value&) {
                                       auto& self = static_cast<Delegate&>(o);
                                       ++self.checks;
                                       return Value(self.checker);
                                     }}});
  return table;
}

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* key : {"app_path_pages", "app_path_numbers", "app_path_keynote"})
      UserDefaults::standard().remove_object(delegate.defaults->assert_bundle_key(key));
    delegate.defaults->setup_standard_defaults();
    controller = std::make_shared<PreferencesWindowController>();
    controller->show_preferences_window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()->widget()));
  }
  void TearDown() override { controller->window()->close(); }

  QVFileChooser& chooser(const char* name) {
    return dynamic_cast<QVFileChooser&>(*controller->content_view()->get_view(name));
  }
  // What the settings file holds for the key (registered defaults are not in it).
  Value stored(const char* key) {
    return UserDefaults(UserDefaults::standard().file_path())
        .object_for_key(delegate.defaults->assert_bundle_key(key));
  }
  // The pane's button sends its action as a click does.
  void click(const char* button) {
    auto& pane =
        dynamic_cast<QVButtonPane&>(*controller->content_view()->get_view("confirm_button_pane"));
    std::string(button) == "submit" ? pane.submit() : pane.cancel();
  }

  Delegate delegate;
  std::shared_ptr<PreferencesWindowController> controller;
};

TEST_F(Preferences, OneFixedSizeWindowWithTheHeadingChoosersAndButtons) {
  Window* window = controller->window();
  // Made 640 x 120, the window grows to hold its content: no control is cut off.
  EXPECT_EQ(window->content_size().width, 640);
  EXPECT_GT(window->content_size().height, 120);
  EXPECT_EQ(window->style_mask(),
            window_style::titled | window_style::closable | window_style::miniaturizable);
  EXPECT_EQ(window->title(), "Brivane " + QVLocalizationModule::loc_str("Preferences"));
  EXPECT_EQ(window->content_view(), controller->content_view());
  controller->show_preferences_window();
  EXPECT_EQ(controller->window(), window);

  auto view = controller->content_view();
  for (const char* name : {"app_path_pages", "app_path_numbers", "app_path_keynote",
                           "app_section_label", "confirm_button_pane"}) {
    ASSERT_NE(view->get_view(name), nullptr) << name;
    EXPECT_TRUE(view->widget()->rect().contains(view->get_view(name)->widget()->geometry()))
        << name;
  }
  EXPECT_EQ(view->get_view("src_label"), nullptr);
  EXPECT_EQ(view->app_path_pages_view(), view->app_path_pages_view());
  EXPECT_EQ(chooser("app_path_pages").value(), "Pages.app");
  EXPECT_EQ(chooser("app_path_numbers").value(), "Numbers.app");
  EXPECT_EQ(chooser("app_path_keynote").value(), "Keynote.app");
  auto* heading = dynamic_cast<Control*>(view->get_view("app_section_label").get());
  ASSERT_TRUE(heading && heading->font());
  EXPECT_TRUE(heading->font()->is_bold());
  EXPECT_EQ(*view->notification_name(), "preferences_changed");
}

TEST_F(Preferences, ApplyStoresTheShownPathsAndChecksThem) {
  EXPECT_TRUE(stored("app_path_pages").is_nil());  // only the registered default so far
  chooser("app_path_numbers").pathfield()->set_string_value("");
  chooser("app_path_keynote").pathfield()->set_string_value("/nowhere/office");
  ::testing::internal::CaptureStdout();
  click("submit");
  const std::string report = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(stored("app_path_pages"), Value("Pages.app"));
  EXPECT_EQ(stored("app_path_numbers"), Value(""));
  EXPECT_EQ(stored("app_path_keynote"), Value("/nowhere/office"));
  EXPECT_NE(report.find("found error for app_path_keynote"), std::string::npos) << report;
  EXPECT_EQ(delegate.checks, 1);
  EXPECT_TRUE(controller->window()->is_visible());  // Apply leaves the window open
  EXPECT_TRUE(stored("app_path_word").is_nil());    // keys without a chooser are left alone
}

TEST_F(Preferences, CancelClosesAndStoresNothingButKeepsTheTypedPath) {
  chooser("app_path_pages").pathfield()->set_string_value("/opt/Pages.app");
  click("cancel");
  EXPECT_FALSE(controller->window()->is_visible());
  EXPECT_TRUE(stored("app_path_pages").is_nil());
  controller->show_preferences_window();
  EXPECT_TRUE(controller->window()->is_visible());
  EXPECT_EQ(chooser("app_path_pages").value(), "/opt/Pages.app");
  EXPECT_EQ(delegate.checks, 0);
}

}  // namespace
}  // namespace brivane
