#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/converter/converter_config.h"
#include "app/qv_main_window_controller.h"
#include "app/shared_application.h"
#include "app/shell/desktop_entry_exec.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "app/views/main_menu.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/system/command_line.h"
#include "platform/system/fake_desktop_sound.h"
#include "platform/system/services_entry.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/outline_view.h"
#include "platform/ui/window.h"
#include "support/own_error_lines.h"

namespace brivane {
namespace {

struct Finished {
  int status = -1;
  std::string out, err;
};

// Starts the program with the arguments and waits for it, answering its bus calls meanwhile
// (this process may be the instance it talks to).
Finished finished(const QString& program, const QStringList& arguments, const QString& folder,
                  const QProcessEnvironment& extra = QProcessEnvironment(),
                  const QStringList& unset = {}) {
  QProcess process;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert(extra);
  for (const QString& name : unset) env.remove(name);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(program, arguments);
  process.waitForStarted();
  // waitForFinished answers false once the process has ended (its end may be noticed inside
  // processEvents), so the loop asks for the state; a hung start fails the test, not the run.
  QDeadlineTimer deadline(120000);
  while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    process.waitForFinished(20);
    QCoreApplication::processEvents();
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished();
    ADD_FAILURE() << "brivane " << arguments.join(' ').toStdString() << " did not end";
  }
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          own_error_lines(process.readAllStandardError().toStdString())};
}

Finished brivane(const QStringList& arguments, const QString& folder = QDir::currentPath(),
                 const QProcessEnvironment& extra = QProcessEnvironment(),
                 const QStringList& unset = {}) {
  return finished(BRIVANE_BINARY_DIR "/app/brivane", arguments, folder, extra, unset);
}

// The same with arguments that are bytes, as a file manager passes a name that is no UTF-8 text
// (QProcess takes only text): the shell's printf makes each argument from octal escapes.
Finished brivane_with_bytes(const std::vector<std::string>& arguments, const QString& folder) {
  QString script = "exec \"$0\"";
  for (const std::string& argument : arguments) {
    script += " \"$(printf '";
    for (const unsigned char byte : argument) script += QString::asprintf("\\%03o", byte);
    script += "')\"";
  }
  return finished("/bin/sh", {"-c", script, BRIVANE_BINARY_DIR "/app/brivane"}, folder);
}

const QStringList no_display{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

std::vector<std::string> table_paths(AppDelegate& delegate) {
  std::vector<std::string> paths;
  Value files = delegate.cval("src_files");
  if (!files.is_list()) return paths;
  for (const Value& f : *files.as_list()) paths.push_back(f.object_as<QVFileDataObject>()->path());
  return paths;
}

// Samples copied into a temporary folder: the documents a user hands over.
class Documents {
 public:
  Documents() {
    for (const char* name : {"a report.docx", "sheet.xlsx", "memo.docx"}) {
      QFile file(dir_.filePath(name));
      file.open(QIODevice::WriteOnly);
      file.write("x");
    }
  }
  std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// The running instance is this process: the real delegate, window, assistant and file table,
// answering on the bus. The binary started by a test is a later start that hands over.
class RunningBrivane {
 public:
  // launch_paths: the files of the command line of a first start (--convert-files).
  explicit RunningBrivane(const std::vector<std::string>& launch_paths = {}) {
    EXPECT_EQ(entry_.claim(), ServicesEntry::Claim::primary);
    SharedApplication::instance().set_delegate(delegate.get());
    Application::shared().set_delegate(delegate);
    if (!launch_paths.empty()) delegate->set_launch_request("convert_files", launch_paths);
    delegate->application_did_finish_launching();
    window = delegate->main_window_controller()->window();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
    assistant = delegate->main_window_controller()->assistant_controller();
    next = dynamic_cast<Control*>(assistant->subview_at(0)->get_view("go_button").get());
  }
  ~RunningBrivane() {
    window->close();
    Application::shared().set_delegate(nullptr);
    SharedApplication::instance().set_delegate(nullptr);
  }
  RunningBrivane(const RunningBrivane&) = delete;
  RunningBrivane& operator=(const RunningBrivane&) = delete;

  std::vector<std::string> files() { return table_paths(*delegate); }

 private:
  ServicesEntry entry_;

 public:
  std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>(&entry_);
  Window* window = nullptr;
  std::shared_ptr<AssistantController> assistant;
  Control* next = nullptr;
};

TEST(Launch, ALaterStartHandsItsFilesToTheRunningWindow) {
  RunningBrivane running;
  auto& delegate = running.delegate;
  auto& assistant = running.assistant;
  Control* next = running.next;
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->is_enabled());

  Documents docs;
  Finished handed = brivane({"--convert-files", "a report.docx", "sheet.xlsx"}, docs.folder());
  EXPECT_EQ(handed.status, 0) << handed.err;
  EXPECT_EQ(table_paths(*delegate),
            (std::vector<std::string>{docs.path("a report.docx"), docs.path("sheet.xlsx")}));
  EXPECT_TRUE(next->is_enabled());

  // From a terminal without a display the request still reaches the window.
  Finished headless = brivane({"--convert-files", "memo.docx"}, docs.folder(), {}, no_display);
  EXPECT_EQ(headless.status, 0) << headless.err;
  EXPECT_EQ(table_paths(*delegate).size(), 3u);

  // On the second page a delivery adds nothing; the later start says why and fails.
  // The face (the real push button) lies on top of the control's container.
  QWidget* face = next->widget()->childAt(next->widget()->rect().center());
  QTest::mouseClick(face ? face : next->widget(), Qt::LeftButton, Qt::NoModifier,
                    (face ? face : next->widget())->rect().center());
  QCoreApplication::processEvents();
  ASSERT_EQ(assistant->step(), 1);
  Finished refused = brivane({"--convert-files", docs.path("sheet.xlsx").c_str()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(QVLocalizationModule::loc_str("services_first_page_only")),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(table_paths(*delegate).size(), 3u);

  // Open-file requests are only reported by the running instance.
  testing::internal::CaptureStdout();
  Finished one = brivane({docs.path("a report.docx").c_str()});
  Finished two = brivane({"x.pages", "y.key"}, docs.folder());
  const std::string lines = testing::internal::GetCapturedStdout();
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(two.status, 0);
  const std::string folder = docs.folder().toStdString();
  EXPECT_EQ(lines, "opening Brivane with " + docs.path("a report.docx") + "\n" + "openFiles [\"" +
                       folder + "/x.pages\", \"" + folder + "/y.key\"]\n" + "\t open file " +
                       folder + "/x.pages\n" + "\t open file " + folder + "/y.key\n");
}

// Every hand-over adds its files or says which it could not add, and then fails.
TEST(Launch, AHandOverNamesEachFileItCouldNotAdd) {
  RunningBrivane running;
  test::FakeDesktopSound sound;
  Documents docs;
  const std::string gone = docs.path("gone.docx");
  struct Case {
    QStringList arguments;
    int status;
    std::string err;
    std::vector<std::string> added;
  };
  const std::vector<Case> cases{
      {{"--convert-files", "gone.docx"},
       1,
       "brivane: not added: " + gone + ": No such file or directory\n",
       {}},
      {{"--convert-files", "memo.docx", "gone.docx"},
       1,
       "brivane: not added: " + gone + ": No such file or directory\n",
       {docs.path("memo.docx")}},
      // Refused before it is sent: the running window never sees it.
      {{"--convert-files", "sheet.xlsx", "smb://host/a.docx"},
       2,
       "brivane: Only local files can be added; this is not a local file: smb://host/a.docx\n"
       "Try 'brivane --help' for more information.\n",
       {}},
      {{"--convert-files",
        QUrl::fromLocalFile(docs.folder() + "/a report.docx").toString(QUrl::FullyEncoded)},
       0,
       "",
       {docs.path("a report.docx")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const std::size_t before = running.files().size();
    Finished handed = brivane(c.arguments, docs.folder());
    EXPECT_EQ(handed.status, c.status);
    EXPECT_EQ(handed.err, c.err);
    const std::vector<std::string> now = running.files();
    EXPECT_EQ(std::vector<std::string>(now.begin() + static_cast<long>(before), now.end()),
              c.added);
    EXPECT_EQ(sound.was_played(), !c.added.empty());
  }
}

// A file name is bytes, not always UTF-8 text: such a file is added exactly, whether it is
// handed to a running Brivane, given as a file URI, or starts Brivane.
TEST(Launch, AFileNameThatIsNoUtf8TextArrivesExactly) {
  Documents docs;
  const std::string odd = docs.folder().toStdString() + "/\xFF\xFE.docx";
  const std::string odd_gone = docs.folder().toStdString() + "/\xFE\xFF gone.docx";
  // Qt's removal of the folder passes over a name it cannot read: the test removes it.
  struct Removed {
    std::string path;
    ~Removed() { std::filesystem::remove(path); }
  } removed{odd};
  ASSERT_TRUE(std::ofstream(odd) << "x");
  {
    RunningBrivane running;
    test::FakeDesktopSound sound;
    struct Case {
      std::vector<std::string> arguments;
      int status;
      std::string err;
      std::vector<std::string> added;
    };
    const std::vector<Case> cases{
        {{"--convert-files", "\xFF\xFE.docx"}, 0, "", {odd}},
        {{"--convert-files", "file://" + docs.folder().toStdString() + "/%FF%FE.docx"},
         0,
         "",
         {odd}},
        {{"--convert-files", odd_gone, "memo.docx"},
         1,
         "brivane: not added: " + odd_gone + ": No such file or directory\n",
         {docs.path("memo.docx")}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.arguments.back());
      const std::size_t before = running.files().size();
      const Finished handed = brivane_with_bytes(c.arguments, docs.folder());
      EXPECT_EQ(handed.status, c.status);
      EXPECT_EQ(handed.err, c.err);
      const std::vector<std::string> now = running.files();
      EXPECT_EQ(std::vector<std::string>(now.begin() + static_cast<long>(before), now.end()),
                c.added);
    }
  }
  // A first start's own command line, read as the program reads it.
  const CommandLine line = CommandLine::parse(
      {"--convert-files", "file://" + docs.folder().toStdString() + "/%FF%FE.docx"});
  ASSERT_EQ(line.mode, CommandLine::Mode::convert_files);
  RunningBrivane started(line.paths);
  EXPECT_EQ(started.files(), std::vector<std::string>{odd});
}

// The file manager and the desktop's menu run the entry's Exec line, with and without files.
TEST(Launch, TheDesktopEntryStartsBrivaneWithAndWithoutFiles) {
  const QString entry = BRIVANE_SOURCE_DIR "/resources/org.brivane.Brivane.desktop";
  ASSERT_EQ(test::exec_line(entry, {}).first, "brivane");  // found on the search path
  RunningBrivane running;
  Documents docs;

  running.window->widget()->hide();
  Finished from_menu = brivane(test::exec_line(entry, {}).second, docs.folder());
  EXPECT_EQ(from_menu.status, 0) << from_menu.err;
  EXPECT_TRUE(running.window->widget()->isVisible());
  EXPECT_TRUE(running.files().empty());

  Finished with_files =
      brivane(test::exec_line(entry, {docs.folder() + "/memo.docx"}).second, docs.folder());
  EXPECT_EQ(with_files.status, 0) << with_files.err;
  EXPECT_EQ(running.files(), std::vector<std::string>{docs.path("memo.docx")});
}

// The real menu bar offers what the focused control can do, and its keys do it: the file table
// copies its selected paths, a text field its selected text, the window minimises.
TEST(Launch, TheMenusOfferWhatTheFocusedControlCanDo) {
  RunningBrivane running;
  Documents docs;
  Value controller = running.assistant->subview_at(0)->perform("file_table_view_controller");
  controller.as_object()->perform(
      "handle_files_drop:",
      Value(make_list({Value(docs.path("memo.docx")), Value(docs.path("sheet.xlsx"))})));
  auto table = controller.as_object()->perform("file_table_view").object_as<OutlineView>();
  ASSERT_NE(table, nullptr);
  Menu& bar = *running.delegate->main_menu_bar();
  const auto loc = [](const char* key) { return QVLocalizationModule::loc_str(key); };
  const auto item = [&](const char* menu, const std::string& title) {
    MenuItem* found = bar.item_with_title(loc(menu))->submenu()->item_with_title(title);
    EXPECT_NE(found, nullptr) << title;
    return found;
  };
  const auto offered = [&](const char* menu, const std::string& title) {
    bar.update_all();
    return item(menu, title)->qaction()->isEnabled();
  };
  const auto keys = [](Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    QCoreApplication::processEvents();
  };
  Window* window = running.window;
  window->make_key_and_order_front();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
  ASSERT_TRUE(window->make_first_responder(table));

  EXPECT_FALSE(offered("Edit", loc("Copy")));  // nothing selected yet
  EXPECT_TRUE(offered("Edit", loc("Select All")));
  Menu* font = bar.item_with_title(loc("Format"))->submenu()->item_with_title("Font")->submenu();
  bar.update_all();
  EXPECT_FALSE(font->item_with_title("Underline")->qaction()->isEnabled());  // no text here
  keys(Qt::Key_A);
  EXPECT_EQ(table->selected_row_indexes(), (std::vector<std::int64_t>{0, 1}));
  keys(Qt::Key_C);  // the menu was last looked at with nothing selected
  EXPECT_TRUE(offered("Edit", loc("Copy")));
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text().toStdString(), docs.path("memo.docx") + "\n" + docs.path("sheet.xlsx"));
  EXPECT_EQ(copied->urls(), (QList<QUrl>{QUrl::fromLocalFile(docs.folder() + "/memo.docx"),
                                         QUrl::fromLocalFile(docs.folder() + "/sheet.xlsx")}));

  // A text field of the preferences window: Copy once text is selected; Underline while editable.
  running.delegate->open_preferences();
  Window* preferences = Window::all_windows().back();
  ASSERT_NE(preferences, window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(preferences->widget()));
  auto* field = preferences->widget()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  field->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  EXPECT_FALSE(offered("Edit", loc("Copy")));
  EXPECT_TRUE(offered("Edit", loc("Select All")));
  bar.update_all();
  EXPECT_TRUE(font->item_with_title("Underline")->qaction()->isEnabled());
  keys(Qt::Key_A);
  EXPECT_EQ(field->selectedText(), field->text());
  EXPECT_TRUE(offered("Edit", loc("Copy")));
  preferences->close();

  // The Window menu: Ctrl+M minimises the main window.
  window->make_key_and_order_front();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
  window->make_first_responder(table);
  EXPECT_TRUE(offered("Window", loc("Minimize")));
  keys(Qt::Key_M);
  EXPECT_TRUE(window->widget()->isMinimized());
  window->widget()->showNormal();
}

// With no Brivane running there is no window to hand the files to, and none can open.
TEST(Launch, WithoutADisplayAFirstStartSaysWhyInsteadOfAborting) {
  Documents docs;
  Finished alone = brivane({"--convert-files", "memo.docx"}, docs.folder(), {}, no_display);
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.err,
            "brivane: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set)\n");
}

}  // namespace
}  // namespace brivane
