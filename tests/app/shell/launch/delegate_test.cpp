#include "app/app_delegate.h"

#include <QTest>

#include <gtest/gtest.h>

#include "app/assistant/core/assistant_controller.h"
#include "app/assistant/core/assistant_view.h"
#include "app/brivane_system_service_provider.h"
#include "app/converter/conversion_controller.h"
#include "app/converter/converter_config.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/qv_main_window_controller.h"
#include "app/shared_application.h"
#include "app/sparkle_delegate.h"
#include "app/update_controller.h"
#include "app/views/main_menu.h"
#include "platform/ui/application.h"

namespace brivane {
namespace {

// The real delegate launched as the application launches it, without a services entry.
class Launched : public ::testing::Test {
 protected:
  void SetUp() override {
    delegate = std::make_shared<AppDelegate>();
    SharedApplication::instance().set_delegate(delegate.get());
    Application::shared().set_delegate(delegate);
    delegate->application_did_finish_launching();
  }
  void TearDown() override {
    for (Window* w : Window::all_windows()) w->close();
    Application::shared().set_delegate(nullptr);
    SharedApplication::instance().set_delegate(nullptr);
    delegate.reset();
  }
  std::shared_ptr<AppDelegate> delegate;
};

TEST_F(Launched, MakesEachAppWideObjectOnceAndOnlyWhatTheFirstScreenNeeds) {
  Window* window = delegate->main_window_controller()->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
  EXPECT_EQ(window->window_controller(), delegate->main_window_controller().get());
  EXPECT_EQ(
      window->content_view().get(),
      static_cast<View*>(delegate->main_window_controller()->assistant_controller()->view().get()));
  EXPECT_EQ(Application::shared().main_menu(), delegate->main_menu_bar().get());
  EXPECT_EQ(SharedApplication::instance().main_menu(), delegate->main_menu_bar());
  EXPECT_EQ(delegate->main_window_controller()->assistant_controller()->step(), 0);
  // The defaults were registered at launch.
  EXPECT_EQ(delegate->defaults_controller()->value_for_key("app_path_pages"), Value("Pages.app"));

  EXPECT_EQ(delegate->window_controller(), delegate->window_controller());
  EXPECT_EQ(delegate->converter_config(), delegate->converter_config());
  EXPECT_EQ(delegate->defaults_controller(), delegate->defaults_controller());
  EXPECT_EQ(delegate->service_provider(), delegate->service_provider());
  EXPECT_EQ(delegate->sparkle_updater(), delegate->sparkle_updater());
  EXPECT_EQ(delegate->sparkle_delegate(), delegate->sparkle_delegate());
  EXPECT_EQ(delegate->conversion_table(), delegate->conversion_table());

  auto converter = delegate->converter();
  EXPECT_EQ(delegate->converter(), converter);
  // The result page finds the run's log through the delegate by name.
  EXPECT_EQ(delegate->perform("converter").object_as<ConversionController>(), converter.get());
}

TEST_F(Launched, QuitsWhenTheLastWindowCloses) {
  EXPECT_TRUE(delegate->application_should_terminate_after_last_window_closed(Value()));
  EXPECT_TRUE(is_truthy(
      delegate->perform("application_should_terminate_after_last_window_closed:", Value())));
}

TEST_F(Launched, ReportsOpenFileRequestsAndOpensNothing) {
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(delegate->application_open_file("/docs/a b.pages"));
  delegate->application_open_files({"/docs/a.pages", "/docs/\"q\".key"});
  EXPECT_FALSE(delegate->application_open_file_without_ui("/docs/c.numbers"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "opening Brivane with /docs/a b.pages\n"
            "openFiles [\"/docs/a.pages\", \"/docs/\\\"q\\\".key\"]\n"
            "\t open file /docs/a.pages\n"
            "\t open file /docs/\"q\".key\n"
            "openFileWithoutUI /docs/c.numbers\n");
  EXPECT_TRUE(delegate->cval("src_files").is_list());
  EXPECT_TRUE(delegate->cval("src_files").as_list()->empty());
}

TEST(DeveloperSetUp, IsOnlyReachedWhenAskedFor) {
  qunsetenv("BRIVANE_DEVELOPER_SETUP");
  EXPECT_FALSE(AppDelegate::is_debug_setup_enabled());
  qputenv("BRIVANE_DEVELOPER_SETUP", "1");
  EXPECT_TRUE(AppDelegate::is_debug_setup_enabled());
  qunsetenv("BRIVANE_DEVELOPER_SETUP");
}

}  // namespace
}  // namespace brivane
