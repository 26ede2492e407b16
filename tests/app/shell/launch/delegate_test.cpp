/*
 * Launches a real AppDelegate for each fixture test and checks it from outside: through its
 * getters, by method name as other parts reach it, and through key presses in the main window. The
 * fixture registers the delegate with both application singletons before the launch call and
 * clears both before releasing it. The keyboard tests wait for the window to be exposed, then
 * active, before they send a key, and read the outcome from the window list, the file table and
 * the delegate's src_files value. The last test needs no launch.
 */
#include "app/app_delegate.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/assistant/core/assistant_view.h"
#include "app/brivane_system_service_provider.h"
#include "app/converter/conversion_controller.h"
#include "app/converter/converter_config.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/preferences/preferences_window_controller.h"
#include "app/qv_main_window_controller.h"
#include "app/shared_application.h"
#include "app/shell/parts/shell_test_support.h"
#include "app/sparkle_delegate.h"
#include "app/update_controller.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/main_menu.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "support/temp_dir.h"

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
  // Windows close while the delegate still exists. SharedApplication was given a bare pointer, so
  // it must be cleared before the reset, or it could be left pointing at a destroyed delegate.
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
  // The cast brings both sides to View*, so the comparison is one of object identity.
  EXPECT_EQ(
      window->content_view().get(),
      static_cast<View*>(delegate->main_window_controller()->assistant_controller()->view().get()));
  EXPECT_EQ(Application::shared().main_menu(), delegate->main_menu_bar().get());
  EXPECT_EQ(SharedApplication::instance().main_menu(), delegate->main_menu_bar());
  EXPECT_EQ(delegate->main_window_controller()->assistant_controller()->step(), 0);
  // The defaults were registered at launch.
  EXPECT_EQ(delegate->defaults_controller()->value_for_key("app_path_pages"), Value("Pages.app"));

  // Each getter is called twice within one comparison: one that built a new object per call would
  // return two different ones and fail.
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
  // The same question asked by name; the trailing colon marks the one argument.
  EXPECT_TRUE(is_truthy(
      delegate->perform("application_should_terminate_after_last_window_closed:", Value())));
}

TEST_F(Launched, ReportsOpenFileRequestsAndOpensNothing) {
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(delegate->application_open_file("/docs/a b.pages"));
  // The second path holds quotes to show both output forms: the summary line escapes them as
  // \"q\", the line for that file prints them raw.
  delegate->application_open_files({"/docs/a.pages", "/docs/\"q\".key"});
  EXPECT_FALSE(delegate->application_open_file_without_ui("/docs/c.numbers"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "opening Brivane with /docs/a b.pages\n"
            "openFiles [\"/docs/a.pages\", \"/docs/\\\"q\\\".key\"]\n"
            "\t open file /docs/a.pages\n"
            "\t open file /docs/\"q\".key\n"
            "openFileWithoutUI /docs/c.numbers\n");
  // The value must be a list even with no files, so the next line can look inside it.
  EXPECT_TRUE(delegate->cval("src_files").is_list());
  EXPECT_TRUE(delegate->cval("src_files").as_list()->empty());
}

// The visible windows that some preferences window controller owns.
std::size_t shown_preferences_windows() {
  std::size_t shown = 0;
  for (Window* w : Window::all_windows()) {
    // The cast gives null for a window with another controller or none, so the main window is not
    // counted; nor is a hidden preferences window.
    if (w->is_visible() && dynamic_cast<PreferencesWindowController*>(w->window_controller()))
      ++shown;
  }
  return shown;
}

// Presses the key with Ctrl in the main window, as the user does, once the window is active.
void press_in_main_window(AppDelegate& delegate, Qt::Key key) {
  QWidget* window = delegate.main_window_controller()->window()->widget();
  window->activateWindow();
  // A failed ASSERT leaves only this helper: no key is sent, but the calling test continues with
  // its own checks.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, key, Qt::ControlModifier);
  QApplication::processEvents();
}

TEST_F(Launched, CtrlCommaOpensThePreferencesWindow) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->main_window_controller()->window()->widget()));
  EXPECT_EQ(shown_preferences_windows(), 0u);
  press_in_main_window(*delegate, Qt::Key_Comma);
  EXPECT_EQ(shown_preferences_windows(), 1u);
}

TEST_F(Launched, CtrlOOpensThePanelAndAddsTheChoiceAsADropDoes) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate->main_window_controller()->window()->widget()));
  testing::TempDir dir;
  const std::string doc = dir.path() + "/letter.docx";
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the panel is asked for it.
  std::ofstream(doc) << "x";
  auto assistant = delegate->main_window_controller()->assistant_controller();
  auto* table = assistant->subview_at(0)
                    ->perform("file_table_view_controller")
                    .object_as<FileTableViewController>();
  ASSERT_NE(table, nullptr);
  // Looks the button up anew on each call, so it reports the state at that moment; the reference
  // cast throws if the view is no Control.
  auto go_enabled = [&] {
    return dynamic_cast<Control&>(*assistant->current_view()->get_view(Value("go_button")))
        .is_enabled();
  };

  // The flag proves that a panel really appeared. Without it, an ignored shortcut would also leave
  // the table empty and the button disabled, and pass.
  bool cancelled = false;
  test::when_shown<QFileDialog>([&](QFileDialog* panel) {
    cancelled = true;
    panel->reject();
  });
  press_in_main_window(*delegate, Qt::Key_O);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(table->is_files_dropped());
  EXPECT_FALSE(go_enabled());

  // The handler is set before the key press because that press is what opens the panel.
  test::when_shown<QFileDialog>([&](QFileDialog* panel) {
    // This is the object name of the name field in Qt's own file dialog; a native dialog would
    // have no such child, and the check below would fail.
    auto* edit = panel->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(doc));
    QTest::keyClick(edit, Qt::Key_Return);
  });
  press_in_main_window(*delegate, Qt::Key_O);
  EXPECT_TRUE(table->is_files_dropped());
  EXPECT_TRUE(go_enabled());
  // Exactly one entry: the cancelled panel added none and the accepted one added its file once, 0
  // + 1 = 1.
  ASSERT_EQ(delegate->cval("src_files").as_list()->size(), 1u);
}

TEST(DeveloperSetUp, IsOnlyReachedWhenAskedFor) {
  // The variable may be inherited from the environment, so it is removed before the first check,
  // and again at the end so that later tests in this process don't see it.
  qunsetenv("BRIVANE_DEVELOPER_SETUP");
  EXPECT_FALSE(AppDelegate::is_debug_setup_enabled());
  qputenv("BRIVANE_DEVELOPER_SETUP", "1");
  EXPECT_TRUE(AppDelegate::is_debug_setup_enabled());
  qunsetenv("BRIVANE_DEVELOPER_SETUP");
}

}  // namespace
}  // namespace brivane
