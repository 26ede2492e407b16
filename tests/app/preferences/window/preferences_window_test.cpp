#include "app/preferences/preferences_window_controller.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <set>

#include <gtest/gtest.h>

#include "app/app_path_checker.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/preferences/preferences_view.h"
#include "app/shell/parts/shell_test_support.h"
#include "lib/qv-managednsview/view/qv_button_pane.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace brivane {
namespace {

// Counts the checks that Apply runs; the window's other questions to the checker do not count.
class CountingChecker : public AppPathChecker {
  BRIVANE_OBJECT(CountingChecker)
 public:
  CountingChecker() : AppPathChecker([] { return true; }) {}
  int runs = 0;
};

const SelectorTable& CountingChecker::class_selectors() {
  static const SelectorTable table(&AppPathChecker::class_selectors(),
                                   {{"run", [](Object& o, const Value&) {
                                       auto& self = static_cast<CountingChecker&>(o);
                                       ++self.runs;
                                       return Value(self.run());
                                     }}});
  return table;
}

// The delegate the window asks for the defaults and for the application-path check.
class Delegate : public test::FakeDelegate {
  BRIVANE_OBJECT(Delegate)
 public:
  std::shared_ptr<CountingChecker> checker = std::make_shared<CountingChecker>();
};

const SelectorTable& Delegate::class_selectors() {
  static const SelectorTable table(&test::FakeDelegate::class_selectors(),
                                   {{"app_path_checker", [](Object& o, const Value&) {
                                       return Value(static_cast<Delegate&>(o).checker);
                                     }}});
  return table;
}

// For its lifetime, answers every modal dialog that comes up and keeps what each alert said.
class ModalWatcher {
 public:
  ModalWatcher() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        alerts.push_back((box->text() + "|" + box->informativeText()).toStdString());
        box->done(0);
      } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++dialogs;
        dialog->reject();
      }
    });
    timer_.start(10);
  }
  std::vector<std::string> alerts;
  int dialogs = 0;

 private:
  QTimer timer_;
};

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

 public:
  QVFileChooser& chooser(const char* name) {
    return dynamic_cast<QVFileChooser&>(*controller->content_view()->get_view(name));
  }
  // What the settings file holds for the key (registered defaults are not in it).
  Value stored(const char* key) {
    return UserDefaults(UserDefaults::standard().file_path())
        .object_for_key(delegate.defaults->assert_bundle_key(key));
  }
  QLineEdit& field(const char* name) {
    return *chooser(name).pathfield()->widget()->findChild<QLineEdit*>();
  }
  // A real click on the middle of a control's face.
  void click_on(View& view) {
    QWidget* face = view.widget()->childAt(view.widget()->rect().center());
    if (!face) face = view.widget();
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, face->rect().center());
    QCoreApplication::processEvents();
  }
  View& pane_button(const char* name) {
    return *dynamic_cast<QVButtonPane&>(
                *controller->content_view()->get_view("confirm_button_pane"))
                .get_view(name);
  }
  std::string resolution_shown(const char* key) {
    return dynamic_cast<TextField&>(
               *controller->content_view()->get_view(std::string(key) + "_resolved"))
        .string_value();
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
                           "app_section_label", "confirm_button_pane", "app_path_pages_resolved",
                           "app_path_numbers_resolved", "app_path_keynote_resolved"}) {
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

// A form: captions right-aligned in one column apart from their fields, the fields at one place
// and width, each "Opens with" line starting under its field.
TEST_F(Preferences, TheThreeRowsLineUpAsAForm) {
  auto view = controller->content_view();
  QWidget* root = view->widget();
  auto place = [root](View& part) {
    return QRect(part.widget()->mapTo(root, QPoint(0, 0)), part.widget()->size());
  };
  std::set<int> caption_ends, field_starts, field_widths, line_starts;
  for (const char* key : {"app_path_pages", "app_path_numbers", "app_path_keynote"}) {
    SCOPED_TRACE(key);
    auto& label = dynamic_cast<TextField&>(*chooser(key).get_view("label"));
    const QRect caption = place(label);
    const QRect path = place(*chooser(key).pathfield());
    caption_ends.insert(caption.right());
    field_starts.insert(path.left());
    field_widths.insert(path.width());
    line_starts.insert(place(*view->get_view(std::string(key) + "_resolved")).left());
    EXPECT_EQ(label.alignment(), TextAlignment::right);
    EXPECT_GE(
        path.left() - (caption.left() +
                       static_cast<int>(static_cast<View&>(label).intrinsic_content_size().width)),
        8);
  }
  EXPECT_EQ(caption_ends.size(), 1u);
  EXPECT_EQ(field_starts.size(), 1u);
  EXPECT_EQ(field_widths.size(), 1u);
  EXPECT_EQ(line_starts, field_starts);
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  EXPECT_TRUE(
      view->snapshot()->write_png(std::string(BRIVANE_TEST_OUTPUT_DIR) + "/preferences_form.png"));
}

TEST_F(Preferences, ApplyStoresTheShownPathsAndChecksThem) {
  EXPECT_TRUE(stored("app_path_pages").is_nil());  // only the registered default so far
  QTemporaryDir tmp;
  const std::string office = tmp.filePath("office").toStdString();
  QFile(QString::fromStdString(office)).open(QIODevice::WriteOnly);
  chooser("app_path_keynote").pathfield()->set_string_value(office);
  ::testing::internal::CaptureStdout();
  click("submit");
  const std::string report = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(stored("app_path_pages"), Value("Pages.app"));
  EXPECT_EQ(stored("app_path_numbers"), Value("Numbers.app"));
  EXPECT_EQ(stored("app_path_keynote"), Value(office));
  QFile file(QString::fromStdString(UserDefaults::standard().file_path()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("app_path_keynote=" + office + "\n"));  // no quotes
  // An existing file that is no office: stored, and the application check names it.
  EXPECT_NE(report.find("found error for app_path_keynote"), std::string::npos) << report;
  EXPECT_EQ(delegate.checker->runs, 1);
  EXPECT_TRUE(controller->window()->is_visible());  // Apply leaves the window open
  EXPECT_TRUE(stored("app_path_word").is_nil());    // keys without a chooser are left alone
}

// Apply refuses what Return refuses, with the same alert, and then stores nothing at all.
TEST_F(Preferences, ApplyWithAWrongPathAlertsAsReturnDoesAndStoresNothing) {
  for (const char* text : {"/nowhere/office", ""}) {
    SCOPED_TRACE(text);
    ModalWatcher modals;
    chooser("app_path_pages").pathfield()->set_string_value("Pages.app");
    click_on(*chooser("app_path_keynote").pathfield());
    field("app_path_keynote").selectAll();
    QTest::keyClicks(&field("app_path_keynote"), text);
    if (!*text) QTest::keyClick(&field("app_path_keynote"), Qt::Key_Backspace);
    click_on(pane_button("submit"));
    ASSERT_EQ(modals.alerts.size(), 1u);
    EXPECT_EQ(
        modals.alerts.front(),
        QVLocalizationModule::loc_str("Invalid file path.") + "|" +
            QVLocalizationModule::loc_str("invalid_path_field %@ %@",
                                          QVLocalizationModule::loc_str("app_path_keynote"), text) +
            "\n\n" + QVLocalizationModule::loc_str("Please choose a valid file path."));
    for (const char* key : {"app_path_pages", "app_path_numbers", "app_path_keynote"})
      EXPECT_TRUE(stored(key).is_nil()) << key;
    EXPECT_EQ(delegate.checker->runs, 0);
    EXPECT_EQ(controller->window()->widget()->focusWidget(), &field("app_path_keynote"));
    EXPECT_EQ(chooser("app_path_keynote").value(), text);
  }
}

TEST_F(Preferences, CancelClosesAndStoresNothingButKeepsTheTypedPath) {
  chooser("app_path_pages").pathfield()->set_string_value("/opt/Pages.app");
  click("cancel");
  EXPECT_FALSE(controller->window()->is_visible());
  EXPECT_TRUE(stored("app_path_pages").is_nil());
  controller->show_preferences_window();
  EXPECT_TRUE(controller->window()->is_visible());
  EXPECT_EQ(chooser("app_path_pages").value(), "/opt/Pages.app");
  EXPECT_EQ(delegate.checker->runs, 0);
}

// Untouched, the fields hold application names, which the conversion resolves: Apply takes them
// without an alert and each field says what it opens with.
TEST_F(Preferences, TheDefaultsAreValidAndEachFieldShowsWhatItResolvesTo) {
  ModalWatcher modals;
  click_on(*chooser("app_path_pages").pathfield());
  ASSERT_TRUE(field("app_path_pages").hasFocus());
  click_on(pane_button("submit"));
  QTest::keyClick(&field("app_path_numbers"), Qt::Key_Return);
  EXPECT_TRUE(modals.alerts.empty()) << modals.alerts.front();
  EXPECT_EQ(stored("app_path_pages"), Value("Pages.app"));
  EXPECT_EQ(delegate.checker->runs, 1);
  for (const char* key : {"app_path_pages", "app_path_numbers", "app_path_keynote"}) {
    EXPECT_EQ(resolution_shown(key), delegate.checker->resolution(chooser(key).value())) << key;
    EXPECT_TRUE(resolution_shown(key).starts_with("Opens with LibreOffice (/")) << key;
  }
}

// The path is judged when the user ends the edit, not when a click on a button takes the focus.
TEST_F(Preferences, AWrongPathIsNamedWhenTheEditEndsNeverOnAButtonClick) {
  struct Case {
    const char* end;
    std::function<void(Preferences&)> act;
    bool alert;
  };
  const std::vector<Case> cases{
      {"click on Apply", [](Preferences& p) { p.click_on(p.pane_button("submit")); }, true},
      {"click on Choose…",
       [](Preferences& p) { p.click_on(*p.chooser("app_path_pages").get_view("choose_button")); },
       false},
      {"Return",
       [](Preferences& p) { QTest::keyClick(&p.field("app_path_pages"), Qt::Key_Return); }, true},
      {"Tab", [](Preferences& p) { QTest::keyClick(&p.field("app_path_pages"), Qt::Key_Tab); },
       true},
      {"another field",
       [](Preferences& p) { p.click_on(*p.chooser("app_path_numbers").pathfield()); }, true},
      {"click on Cancel", [](Preferences& p) { p.click_on(p.pane_button("cancel")); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    controller->show_preferences_window();
    ModalWatcher modals;
    click_on(*chooser("app_path_pages").pathfield());
    ASSERT_TRUE(field("app_path_pages").hasFocus());
    field("app_path_pages").selectAll();
    QTest::keyClicks(&field("app_path_pages"), "/nowhere/x");
    c.act(*this);
    // An alert is modal: it has come and been answered before the act returns.
    if (c.alert) {
      ASSERT_EQ(modals.alerts.size(), 1u);
      EXPECT_EQ(modals.alerts.front(),
                QVLocalizationModule::loc_str("Invalid file path.") + "|" +
                    QVLocalizationModule::loc_str("invalid_path_field %@ %@",
                                                  QVLocalizationModule::loc_str("app_path_pages"),
                                                  "/nowhere/x") +
                    "\n\n" + QVLocalizationModule::loc_str("Please choose a valid file path."));
    } else {
      EXPECT_TRUE(modals.alerts.empty()) << modals.alerts.front();
    }
  }
  EXPECT_TRUE(stored("app_path_pages").is_nil());  // Apply refused it
  EXPECT_TRUE(resolution_shown("app_path_pages")
                  .starts_with(QVLocalizationModule::loc_str("resolves_to_nothing %@", "")))
      << resolution_shown("app_path_pages");
}

// The main window's menu bar stays the main window's; its keys work in the preferences too.
TEST_F(Preferences, TheWindowHasNoMenuBarOfItsOwnButTheMenusKeysWork) {
  auto menu = std::make_shared<Menu>();
  auto file = std::make_shared<Menu>("File");
  file->add_item_with_title("Close", "perform_close:", "w");
  auto item = std::make_shared<MenuItem>("File");
  item->set_submenu(file);
  menu->add_item(item);
  Application::shared().set_main_menu(menu);
  Window main_window;
  EXPECT_EQ(main_window.widget()->findChildren<QMenuBar*>().size(), 1);
  EXPECT_TRUE(controller->window()->widget()->findChildren<QMenuBar*>().isEmpty());

  controller->show_preferences_window();
  ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()->widget()));
  QTest::keyClick(controller->window()->widget(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(controller->window()->is_visible());
  Application::shared().set_main_menu(nullptr);
}

}  // namespace
}  // namespace brivane
