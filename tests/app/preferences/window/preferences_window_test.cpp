#include "app/preferences/preferences_window_controller.h"

#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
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
#include "support/settings_file.h"

namespace brivane {
namespace {

// Counts the checks that Apply runs; the window's other questions to the checker do not count.
class CountingChecker : public AppPathChecker {
  BRIVANE_OBJECT(CountingChecker)
 public:
  CountingChecker() = default;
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
  // A folder laid out as an office installation's program folder, whose names begin alike.
  std::string fake_office(const QString& below = "") {
    const QString folder = office_dir.filePath(below + "program");
    QDir().mkpath(folder);
    for (const char* name : {"soffice", "soffice.bin", "sofficerc", "bootstraprc", "types.rdb"}) {
      QFile file(QDir(folder).filePath(name));
      file.open(QIODevice::WriteOnly);
      if (QString(name).startsWith("soffice") && !QString(name).endsWith("rc"))
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder.toStdString();
  }
  // The pane's button sends its action as a click does.
  void click(const char* button) {
    auto& pane =
        dynamic_cast<QVButtonPane&>(*controller->content_view()->get_view("confirm_button_pane"));
    std::string(button) == "submit" ? pane.submit() : pane.cancel();
  }

  Delegate delegate;
  std::shared_ptr<PreferencesWindowController> controller;
  QTemporaryDir office_dir;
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

TEST_F(Preferences, ApplyStoresThePathsTheUserChangedAndChecksThem) {
  EXPECT_TRUE(stored("app_path_pages").is_nil());  // only the registered default so far
  const std::string office = fake_office() + "/soffice";
  chooser("app_path_keynote").pathfield()->set_string_value(office);
  ::testing::internal::CaptureStdout();
  click("submit");
  const std::string report = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(stored("app_path_pages").is_nil());  // unchanged: the registered default goes on
  EXPECT_TRUE(stored("app_path_numbers").is_nil());
  EXPECT_EQ(stored("app_path_keynote"), Value(office));
  QFile file(QString::fromStdString(UserDefaults::standard().file_path()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("app_path_keynote=" + office + "\n"));  // no quotes
  EXPECT_EQ(report, "");  // the check finds every stored application
  EXPECT_EQ(delegate.checker->runs, 1);
  EXPECT_EQ(resolution_shown("app_path_keynote"),
            QVLocalizationModule::loc_str("resolves_to %@ %@", "LibreOffice", office));
  EXPECT_TRUE(controller->window()->is_visible());  // Apply leaves the window open
  EXPECT_TRUE(stored("app_path_word").is_nil());    // keys without a chooser are left alone
}

// The settings file is the one truth: what is written there by hand while the window is open (a
// key the window does not show, such as max_offices, one it knows nothing of, a path it shows)
// stays when Apply stores the one path the user changed, and the window then shows the file's.
// Edits made while the window is closed show when it comes back.
TEST_F(Preferences, ApplyKeepsWhatTheFileHoldsBesideThePathTheUserChanged) {
  const auto key = [&](const char* name) { return delegate.defaults->assert_bundle_key(name); };
  const std::string file = UserDefaults::standard().file_path();
  const std::string office = fake_office() + "/soffice";
  const auto edit_by_hand = [&](const std::string& key, const std::string& value) {
    testing::edit_settings_by_hand(file, key, value);
  };
  UserDefaults::standard().set_object(key("app_path_word"), "Pages.app");  // the file exists
  edit_by_hand(key("max_offices"), "1");
  edit_by_hand(key("app_path_numbers"), office);
  edit_by_hand("someone.elses.key", "left alone");
  chooser("app_path_keynote").pathfield()->set_string_value("/Applications/Keynote.app");
  click("submit");
  const UserDefaults on_disk(file);
  EXPECT_EQ(on_disk.object_for_key(key("max_offices")), Value(1));
  EXPECT_EQ(on_disk.object_for_key("someone.elses.key"), Value("left alone"));
  EXPECT_EQ(on_disk.object_for_key(key("app_path_numbers")), Value(office));
  EXPECT_EQ(on_disk.object_for_key(key("app_path_keynote")), Value("/Applications/Keynote.app"));
  EXPECT_TRUE(on_disk.object_for_key(key("app_path_pages")).is_nil());
  EXPECT_EQ(chooser("app_path_numbers").value(), office);
  EXPECT_EQ(resolution_shown("app_path_numbers"), delegate.checker->resolution(office));

  controller->close_window();
  edit_by_hand(key("app_path_pages"), office);
  controller->show_preferences_window();
  EXPECT_EQ(chooser("app_path_pages").value(), office);
  // A window opened for the first time reads the file as well.
  edit_by_hand(key("app_path_numbers"), "/Applications/Numbers.app");
  auto first_opened = std::make_shared<PreferencesWindowController>();
  EXPECT_EQ(
      dynamic_cast<QVFileChooser&>(*first_opened->content_view()->get_view("app_path_numbers"))
          .value(),
      "/Applications/Numbers.app");
  first_opened->window()->close();
  for (const char* name :
       {"max_offices", "app_path_word", "app_path_numbers", "app_path_pages", "app_path_keynote"})
    UserDefaults::standard().remove_object(key(name));
  UserDefaults::standard().remove_object("someone.elses.key");
}

// Apply refuses what Return refuses, with the same alert, and then stores nothing at all: a path
// where nothing is, and an item that is there but that no run could convert with.
TEST_F(Preferences, ApplyWithAWrongPathAlertsAsReturnDoesAndStoresNothing) {
  QTemporaryDir tmp;
  const std::string notes = tmp.filePath("notes.txt").toStdString();
  QFile(QString::fromStdString(notes)).open(QIODevice::WriteOnly);
  const auto L = [](auto... args) { return QVLocalizationModule::loc_str(args...); };
  const std::string field_name = L("app_path_keynote");
  struct Case {
    std::string text;
    std::string problem;
  };
  const std::vector<Case> cases{
      {"/nowhere/office", L("invalid_path_field %@ %@", field_name, "/nowhere/office")},
      {"", L("invalid_path_field %@ %@", field_name, "")},
      {notes,
       L("unusable_path_field %@ %@ %@", field_name, notes, L("there is no program at that path"))},
      {tmp.path().toStdString(),
       L("unusable_path_field %@ %@ %@", field_name, tmp.path().toStdString(),
         L("there is no program at that path"))},
      {"/bin/sh",
       L("unusable_path_field %@ %@ %@", field_name, "/bin/sh", L("it is not an office program"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ModalWatcher modals;
    chooser("app_path_pages").pathfield()->set_string_value("Pages.app");
    click_on(*chooser("app_path_keynote").pathfield());
    field("app_path_keynote").selectAll();
    QTest::keyClicks(&field("app_path_keynote"), QString::fromStdString(c.text));
    if (c.text.empty()) QTest::keyClick(&field("app_path_keynote"), Qt::Key_Backspace);
    click_on(pane_button("submit"));
    ASSERT_EQ(modals.alerts.size(), 1u);
    EXPECT_EQ(modals.alerts.front(), L("Invalid file path.") + "|" + c.problem + "\n\n" +
                                         L("Please choose a valid file path."));
    for (const char* key : {"app_path_pages", "app_path_numbers", "app_path_keynote"})
      EXPECT_TRUE(stored(key).is_nil()) << key;
    EXPECT_EQ(delegate.checker->runs, 0);
    EXPECT_EQ(controller->window()->widget()->focusWidget(), &field("app_path_keynote"));
    EXPECT_EQ(chooser("app_path_keynote").value(), c.text);
  }
}

// What the keyboard does in the window. Tab keeps a path that names an item (a program folder
// lists "sofficerc" beside "soffice") and completes only what is incomplete; Cancel and Escape
// close the window, which shows the settings in effect when it comes back, whatever was typed
// or refused.
TEST_F(Preferences, TabCancelAndEscapeAsTheUserPressesThem) {
  const std::string office = fake_office();
  struct Case {
    std::string name;
    std::string typed;
    std::function<void(Preferences&)> keys;
    std::size_t alerts;
    bool stays_open;
    std::string shown;  // the field's text afterwards
  };
  const auto tab = [](Preferences& p) { QTest::keyClick(&p.field("app_path_pages"), Qt::Key_Tab); };
  // Escape where the keyboard focus is, as the user presses it.
  const auto escape = [](Preferences&) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_Escape);
  };
  // Apply, refused with its alert; the desktop then gives the window back its focus (offscreen
  // nothing does).
  const auto apply_refused = [](Preferences& p) {
    p.click_on(p.pane_button("submit"));
    QWidget* window = p.controller->window()->widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::focusWidget(), &p.field("app_path_pages"));
  };
  std::vector<Case> cases{
      {"Tab on a program's whole path", office + "/soffice", tab, 0, true, office + "/soffice"},
      {"Tab on a program's whole path and a space", office + "/soffice ", tab, 0, true,
       office + "/soffice"},
      {"Tab on an incomplete name", office + "/bootstr", tab, 1, true, office + "/bootstraprc"},
      {"Escape in the field", "/no/such/Writer", escape, 0, false, "Pages.app"},
      {"Cancel", "/no/such/Writer", [](Preferences& p) { p.click_on(p.pane_button("cancel")); }, 0,
       false, "Pages.app"},
      {"Apply refused, then Escape", "/no/such/Writer",
       [=](Preferences& p) {
         apply_refused(p);
         escape(p);
       },
       1, false, "Pages.app"},
      {"Apply refused, then Cancel", "/no/such/Writer",
       [=](Preferences& p) {
         apply_refused(p);
         p.click_on(p.pane_button("cancel"));
       },
       1, false, "Pages.app"},
  };
  // The office this machine has: its program folder is where the fault was seen.
  const std::string installed = "/usr/lib/libreoffice/program/soffice";
  if (QFile::exists(QString::fromStdString(installed)))
    cases.push_back({"Tab on the installed office", installed, tab, 0, true, installed});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->show_preferences_window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window()->widget()));
    ModalWatcher modals;
    click_on(*chooser("app_path_pages").pathfield());
    field("app_path_pages").selectAll();
    QTest::keyClicks(&field("app_path_pages"), QString::fromStdString(c.typed));
    c.keys(*this);
    EXPECT_EQ(modals.alerts.size(), c.alerts) << (modals.alerts.empty() ? "" : modals.alerts[0]);
    EXPECT_EQ(controller->window()->is_visible(), c.stays_open);
    EXPECT_EQ(chooser("app_path_pages").value(), c.shown);
    // The line under the field and the field's description say the same about what is shown.
    EXPECT_EQ(resolution_shown("app_path_pages"), delegate.checker->resolution(c.shown));
    EXPECT_EQ(chooser("app_path_pages").pathfield()->accessibility_description(),
              Value(resolution_shown("app_path_pages")));
    EXPECT_TRUE(stored("app_path_pages").is_nil());  // no key applies anything
    if (c.stays_open) {
      controller->close_window();
      EXPECT_EQ(chooser("app_path_pages").value(), "Pages.app");
    }
  }
  EXPECT_EQ(delegate.checker->runs, 0);
}

// A screen reader tells the three Choose… buttons apart by their fields, and reads what a field's
// value opens with when the field takes the focus, not only after Apply.
TEST_F(Preferences, EachButtonIsNamedAfterItsFieldAndEachFieldCarriesItsHint) {
  for (const char* key : {"app_path_pages", "app_path_numbers", "app_path_keynote"}) {
    SCOPED_TRACE(key);
    auto button = chooser(key).get_view(Value("choose_button"));
    EXPECT_EQ(button->accessible_name(),
              QVLocalizationModule::loc_str("choose_for %@", QVLocalizationModule::loc_str(key)));
    EXPECT_EQ(dynamic_cast<Button&>(*button).title(),
              QVLocalizationModule::loc_str("Choose") + "\u2026");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&field(key));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), resolution_shown(key));
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), QVLocalizationModule::loc_str(key));
  }
  EXPECT_EQ(QVLocalizationModule::loc_str("choose_for %@",
                                          QVLocalizationModule::loc_str("app_path_pages")),
            "Choose Word processor\u2026");
  // A value that resolves otherwise, reported as the field reports it: the hint follows.
  const std::string office = fake_office() + "/soffice";
  chooser("app_path_numbers").set_filepath(office);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&field("app_path_numbers"));
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(),
            QVLocalizationModule::loc_str("resolves_to %@ %@", "LibreOffice", office));
}

// A line too long for the window (which cannot be widened) gives up the middle of its path, with
// "…" in its place; the whole line is the line's tooltip and what a screen reader reads.
TEST_F(Preferences, ALongPathIsShortenedInTheMiddleAndSaidWholeOnDemand) {
  const std::string office =
      fake_office(
          "LibreOffice installed by hand in a folder whose name alone is longer than "
          "the window is wide/") +
      "/soffice";
  ASSERT_GT(office.size(), 134u);
  chooser("app_path_pages").set_filepath(office);
  auto& line =
      dynamic_cast<TextField&>(*controller->content_view()->get_view("app_path_pages_resolved"));
  const std::string whole =
      QVLocalizationModule::loc_str("resolves_to %@ %@", "LibreOffice", office);
  EXPECT_EQ(line.string_value(), whole);
  auto* face = line.widget()->findChild<QLabel*>();
  ASSERT_NE(face, nullptr);
  const QString shown = face->text();
  EXPECT_TRUE(shown.startsWith("Opens with LibreOffice (/")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("/program/soffice)")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(face->fontMetrics().horizontalAdvance(shown), face->contentsRect().width());
  EXPECT_EQ(line.tool_tip(), Value(whole));
  EXPECT_EQ(line.accessibility_description(), Value(whole));
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(face);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), whole);
  EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), whole);
  // A short line is shown whole.
  chooser("app_path_pages").set_filepath("Pages.app");
  EXPECT_EQ(face->text().toStdString(), resolution_shown("app_path_pages"));

  // A window that opens on the long path from the settings file keeps its width and shortens
  // the line as well.
  const int width = controller->window()->widget()->width();
  UserDefaults::standard().set_object(delegate.defaults->assert_bundle_key("app_path_pages"),
                                      Value(office));
  auto opened = std::make_shared<PreferencesWindowController>();
  opened->show_preferences_window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(opened->window()->widget()));
  EXPECT_EQ(opened->window()->widget()->width(), width);
  auto* opened_face =
      dynamic_cast<TextField&>(*opened->content_view()->get_view("app_path_pages_resolved"))
          .widget()
          ->findChild<QLabel*>();
  ASSERT_NE(opened_face, nullptr);
  EXPECT_TRUE(opened_face->text().contains(QChar(0x2026))) << opened_face->text().toStdString();
  EXPECT_LE(opened_face->fontMetrics().horizontalAdvance(opened_face->text()),
            opened_face->contentsRect().width());
  opened->window()->close();
  UserDefaults::standard().remove_object(delegate.defaults->assert_bundle_key("app_path_pages"));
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
  EXPECT_TRUE(stored("app_path_pages").is_nil());  // nothing changed, nothing stored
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
  // The last end was Cancel: the window shows the setting in effect again.
  EXPECT_EQ(chooser("app_path_pages").value(), "Pages.app");
  EXPECT_EQ(resolution_shown("app_path_pages"), delegate.checker->resolution("Pages.app"));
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
