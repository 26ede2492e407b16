// The page base and the five pages, built by a real assistant in a real window and used through
// real clicks.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/assistant/add_files_view.h"
#include "app/assistant/choose_target_dir_view.h"
#include "app/assistant/conversion_alert_view.h"
#include "app/assistant/conversion_complete_view.h"
#include "app/converter/conversion_log.h"
#include "app/converter/engine/engine_support.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "assistant_test_support.h"
#include "platform/foundation/file_system.h"
#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/progress_indicator.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::test;
using brivane::testing::TempDir;

namespace {

// Checks what the assistant's pages hold at the start, how their controls change the settings and
// the current step, and what a reset shows again. A fixture makes the application, takes the
// assistant from its window controller and shows the window before a test body runs. Tests then
// fetch a page by index and its parts by name, click them or post a notification such as
// config_changed, and read the outcome from the parts, the converter settings or the assistant's
// step. A page can be fetched whichever step is current, so go_to is called where the page has to
// be the one on show.
std::string L(const char* key) {
  return QVLocalizationModule::loc_str(key);
}

std::vector<std::string> names_of(QVManagedNSView& view) {
  std::vector<std::string> names;
  for (const auto& [name, _] : view.contained_views().entries()) names.push_back(name.as_text());
  return names;
}

bool enabled(const std::shared_ptr<View>& view) {
  return dynamic_cast<Control&>(*view).is_enabled();
}

std::string text_of(const std::shared_ptr<View>& view) {
  return dynamic_cast<Control&>(*view).string_value();
}

// Chooses path in the next folder panel by pasting it and pressing Return, as a user does.
class ChooseInPanel {
 public:
  // Construct this before the click that opens the panel. The modal panel holds up the caller
  // while its own event loop turns, and the timer fires in that loop, every 20 ms, until the
  // active modal widget is a file dialog.
  explicit ChooseInPanel(std::string path) : path_(std::move(path)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Stopped before the panel is touched, so that events handled during the steps below cannot
      // start the same work again.
      timer_.stop();
      auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      edit->clear();
      // Pasted rather than typed: the panel's completer would quote a name typed key by key.
      edit->setText(QString::fromStdString(path_));
      QTest::keyClick(edit, Qt::Key_Return);
      // Return may leave the panel open, for instance when the completer takes the key.
      // QFileDialog::accept is protected, so it is invoked by name through the meta-object.
      if (dialog->isVisible()) QMetaObject::invokeMethod(dialog, "accept");
    });
    timer_.start();
  }

 private:
  std::string path_;
  QTimer timer_;
};

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_controller = app.test_window_controller();
    assistant = window_controller->assistant;
    show(*window_controller->window);
  }
  std::shared_ptr<AssistantContentView> page(int index) { return assistant->subview_at(index); }
  // Runs the pending events after the step change, so that the page has settled before a test
  // clicks on it.
  void go_to(int step) {
    assistant->set_step(step);
    QApplication::processEvents();
  }

  // Declared first and so destroyed last: the window controller keeps a plain reference to the
  // application, which must outlive it.
  TestApplication app;
  std::shared_ptr<TestWindowController> window_controller;
  std::shared_ptr<AssistantController> assistant;
};

}  // namespace

TEST_F(PagesTest, StepButtonsAreTitledLookedUpAndSendTheirStepsToTheController) {
  struct Case {
    int page;
    const char* go_title;  // nullptr: the page has no forward button
    bool back;
  };
  for (const Case& c : {Case{0, "Next", false}, Case{1, "Next", true}, Case{2, "Next", true},
                        Case{3, "Go", true}, Case{4, nullptr, false}}) {
    auto p = page(c.page);
    auto go = p->get_view(Value("go_button"));
    // Compares presence on both sides, so a button that should be missing is checked too: page 4
    // has no title here and must return null. A mismatch ends the test before anything is
    // dereferenced.
    ASSERT_EQ(go != nullptr, c.go_title != nullptr) << c.page;
    if (go) {
      EXPECT_EQ(dynamic_cast<Button&>(*go).title(), L(c.go_title));
    }
    auto back = p->get_view(Value("back_button"));
    ASSERT_EQ(back != nullptr, c.back) << c.page;
    if (back) {
      EXPECT_EQ(dynamic_cast<Button&>(*back).title(), L("Back"));
    }
    EXPECT_EQ(p->notification_name(), std::optional<std::string>("config_changed"));
  }
  // Starting at step 1 leaves room both ways: the clicks go 1 to 2, back to 1, then back to 0.
  go_to(1);
  click(page(1)->get_view(Value("go_button")));
  EXPECT_EQ(assistant->step(), 2);
  click(page(2)->get_view(Value("back_button")));
  EXPECT_EQ(assistant->step(), 1);
  click(page(1)->get_view(Value("back_button")));
  EXPECT_EQ(assistant->step(), 0);
}

TEST_F(PagesTest, FirstPageHoldsTheFileAreaAndADisabledNextButton) {
  auto p = page(0);
  EXPECT_EQ(names_of(*p), (std::vector<std::string>{"file_table_view", "go_button"}));
  EXPECT_FALSE(enabled(p->get_view(Value("go_button"))));
  EXPECT_EQ(p->get_view(Value("src_label")), nullptr);
  auto& first = dynamic_cast<AddFilesView&>(*p);
  auto table_controller = first.file_table_view_controller();
  // Asking twice must give the same controller, since the page's view and the connectors below are
  // compared with that one object.
  EXPECT_EQ(first.file_table_view_controller(), table_controller);
  EXPECT_EQ(p->get_view(Value("file_table_view")), table_controller->view());
  EXPECT_EQ(ConnectorsModule().file_table_controller(), table_controller);
  // Stands in for a real drop. The window controller observes files_dropped and enables this
  // page's go_button, which started disabled; the click below depends on that.
  NotificationCenter::default_center().post("files_dropped");
  click(p->get_view(Value("go_button")));
  EXPECT_EQ(assistant->step(), 1);
}

TEST_F(PagesTest, ExportFormatsAreTickedInTheGroupAndReachTheSettingsInOptionOrder) {
  go_to(1);
  auto p = page(1);
  EXPECT_EQ(names_of(*p), (std::vector<std::string>{"go_button", "back_button",
                                                    "export_format_label", "export_formats"}));
  EXPECT_EQ(text_of(p->get_view(Value("export_format_label"))), L("Export format") + ":");
  auto group = p->get_view(Value("export_formats"));
  EXPECT_EQ(dynamic_cast<Control&>(*group).object_value(), Value(make_list({4})));
  // Reads the setting afresh on each call, so every check sees what the click before it reported.
  auto formats = [&] { return app.converter_config()->operator[]("export_formats")->value(); };

  // The group starts with {4} ticked, and this click unticks that one option, leaving an empty
  // list. The two clicks further down then build {3, 1}.
  click_titled(*group, L("Microsoft Office Format"));
  EXPECT_EQ(formats(), Value(make_list()));
  EXPECT_TRUE(enabled(p->get_view(Value("go_button"))));  // nothing here checks the list
  click_titled(*group, L("PDF Format"));
  click_titled(*group, L("Apple iWork Format"));
  EXPECT_EQ(formats(), Value(make_list({3, 1})));

  // Reset shows the setting again and reports it back, so the setting keeps its list.
  app.converter_config()->set("export_formats", Value(make_list({4, 1})));
  p->reset();
  EXPECT_EQ(dynamic_cast<Control&>(*group).object_value(), Value(make_list({4, 1})));
  EXPECT_EQ(formats(), Value(make_list({4, 1})));
}

TEST_F(PagesTest, TargetFolderPageEnablesNextOnlyForAFolderThatCanBeWritten) {
  go_to(2);
  auto p = page(2);
  auto go = p->get_view(Value("go_button"));
  auto status = p->get_view(Value("trg_dir_status"));
  // The chooser is a managed view with parts of its own, so pathfield and choose_button are looked
  // up in it and not in the page.
  auto* chooser = QVManagedNSView::managed(*p->get_view(Value("trg_dir")));
  ASSERT_NE(chooser, nullptr);
  auto pathfield = std::dynamic_pointer_cast<TextField>(chooser->get_view(Value("pathfield")));
  EXPECT_EQ(pathfield->string_value(), "");
  // Nobody can type into the field, so the test brings paths in through the folder panel and
  // through posted changes.
  EXPECT_FALSE(pathfield->is_editable());
  EXPECT_FALSE(enabled(go));
  EXPECT_TRUE(enabled(p->get_view(Value("back_button"))));
  for (const char* name : {"rebuild_struct", "copy_nonconvertible_files"}) {
    auto& box = dynamic_cast<Button&>(*p->get_view(Value(name)));
    EXPECT_EQ(box.state(), Button::state_off) << name;
    EXPECT_EQ(box.image_position(), ImagePosition::image_left) << name;
  }

  TempDir tmp;
  const std::string writable = tmp.mkdir("out");
  std::string read_only = tmp.mkdir("read-only");
  std::filesystem::permissions(
      read_only, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Permission bits do not hold back the superuser, so under that account the folder made above
  // would count as writable and the case would prove nothing.
  if (fs::is_writable(read_only)) read_only = "/proc/sys";  // the superuser writes anywhere else
  const std::string missing = tmp.path() + "/missing";
  const std::string file = tmp.write("a-file.txt");

  // Chosen through the chooser's button and the folder panel, as a user does.
  std::string out;
  {
    ChooseInPanel choose(writable);
    out = stdout_of([&] { click(chooser->get_view(Value("choose_button"))); });
  }
  EXPECT_EQ(out, "\ttrg_dir " + writable + " is writable\n");
  EXPECT_EQ(pathfield->string_value(), writable);
  EXPECT_EQ(app.converter_config()->operator[]("trg_dir")->value(), Value(writable));
  EXPECT_TRUE(enabled(go));
  EXPECT_EQ(text_of(status), "");

  // One path with what it must lead to: the end of the printed line, the state of Next, and the
  // key of the status text, where "" means that no text is shown.
  struct Case {
    std::string path;
    const char* line_end;
    bool next;
    const char* why;
  };
  // The printed verdict and Next are decided apart: the plain file prints " is writable" and still
  // leaves Next disabled. The writable folder comes after three refused paths, so it also shows
  // that Next comes back and the status is cleared. The empty path disables Next without giving a
  // reason.
  for (const Case& c :
       {Case{read_only, " is NOT WRITABLE", false, "trg_dir_not_writable"},
        Case{missing, " is NOT WRITABLE", false, "trg_dir_missing"},
        Case{file, " is writable", false, "trg_dir_not_folder"},
        Case{writable, " is writable", true, ""}, Case{"", " is NOT WRITABLE", false, ""}}) {
    // Where even the substitute folder counts as writable, there is no refused folder to test
    // with, so the case is left out.
    if (c.path == "/proc/sys" && fs::is_writable(c.path)) continue;
    out = stdout_of([&] {
      NotificationCenter::default_center().post("config_changed", change("trg_dir", c.path));
    });
    EXPECT_EQ(out, "\ttrg_dir " + c.path + c.line_end + "\n") << c.path;
    EXPECT_EQ(enabled(go), c.next) << c.path;
    // An empty key is not looked up; the status itself must then be empty.
    EXPECT_EQ(text_of(status), *c.why ? L(c.why) : "") << c.path;
  }

  // Other changes neither print nor touch Next.
  NotificationCenter::default_center().post("config_changed", change("trg_dir", writable));
  // The last case left the path empty and Next disabled, so the writable folder was put back
  // first, outside this capture. Whatever is captured here comes from the two unrelated changes
  // alone.
  out = stdout_of([&] {
    // The box is found by its title, whose key is rebuild_structure, while the view and the
    // setting are both named rebuild_struct.
    click_titled(*p, L("rebuild_structure"));
    NotificationCenter::default_center().post("config_changed",
                                              change("export_formats", make_list({1})));
  });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(enabled(go));
  EXPECT_TRUE(is_on(app.converter_config()->operator[]("rebuild_struct")->value()));

  // Reset while the setting holds a path: shown without a report, Next as it was.
  out = stdout_of([&] { p->reset(); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(pathfield->string_value(), writable);
  EXPECT_TRUE(enabled(go));
  // Reset to the defaults: empty field, Next disabled, both boxes unticked.
  app.converter_config()->reset();
  // The settings go back first, because the page's reset shows whatever they hold at that moment.
  p->reset();
  EXPECT_EQ(pathfield->string_value(), "");
  EXPECT_FALSE(enabled(go));
  EXPECT_EQ(dynamic_cast<Button&>(*p->get_view(Value("rebuild_struct"))).state(),
            Button::state_off);
}

TEST_F(PagesTest, ConversionPageStartsEmptyAndOwnsOneProgressBarController) {
  auto p = std::dynamic_pointer_cast<ConversionAlertView>(page(3));
  EXPECT_EQ(names_of(*p),
            (std::vector<std::string>{"go_button", "back_button", "warning_label", "progress_label",
                                      "progress_bar", "brivane_operation_icon"}));
  EXPECT_EQ(text_of(p->get_view(Value("progress_label"))), "");
  EXPECT_EQ(text_of(p->get_view(Value("warning_label"))), L("convert_warning"));
  auto& bar = dynamic_cast<ProgressIndicator&>(*p->get_view(Value("progress_bar")));
  EXPECT_EQ(bar.min_value(), 0);
  EXPECT_EQ(bar.max_value(), 100);
  auto controller = p->progress_bar_controller();
  // The controller is made once and tied to this page's own bar and label. The application fetches
  // it from the page for a run, so a second one would split the progress between two objects.
  EXPECT_EQ(p->progress_bar_controller(), controller);
  EXPECT_EQ(controller->view().get(), &bar);
  EXPECT_EQ(controller->status_label(), p->get_view(Value("progress_label")));
  EXPECT_TRUE(dynamic_cast<ImageView&>(*p->get_view(Value("brivane_operation_icon"))).image());

  // Go alone does not move on: only a run that completes does.
  brivane::testing::TempDir target;
  (*app.converter_config())["trg_dir"]->set_value(target.path());
  go_to(3);
  // A set hook replaces the conversion: run_conversion counts the call, runs the empty hook and
  // returns. So runs becomes 1 while nothing completes, and the step stays at 3.
  window_controller->run_hook = [] {};
  click(p->get_view(Value("go_button")));
  EXPECT_EQ(window_controller->runs, 1);
  EXPECT_EQ(assistant->step(), 3);
}

TEST_F(PagesTest, ResultPageTellsWhetherTheRunHadErrorsAndPointsToTheReport) {
  auto p = page(4);
  EXPECT_EQ(names_of(*p),
            (std::vector<std::string>{"report_error_button", "open_target_button", "restart_button",
                                      "warning_label", "brivane_operation_icon"}));
  auto label = p->get_view(Value("warning_label"));
  EXPECT_EQ(text_of(label), L("conversion_finished"));

  struct Case {
    std::function<void(ConversionLog&)> make;
    const char* key;
  };
  // Each of the last three logs holds a single kind of trouble: an error record, a failed job or a
  // skipped file. The failed job and the skipped file are paired with a successful script result,
  // so each must be enough by itself to change the text.
  for (const Case& c : {Case{[](ConversionLog& log) { log.handle_script_error(Value(true)); },
                             "conversion_finished"},
                        Case{[](ConversionLog& log) {
                               log.handle_script_error(Value(
                                   make_record({{Value("NSAppleScriptErrorNumber"), -1708}})));
                             },
                             "conversion_finished_with_errors"},
                        Case{[](ConversionLog& log) {
                               log.handle_script_error(Value(true));
                               log.add_failed_job("copy \"a\" to \"b\": no space");
                             },
                             "conversion_finished_with_errors"},
                        Case{[](ConversionLog& log) {
                               log.handle_script_error(Value(true));
                               log.add_skipped_file(std::make_shared<ConversionLog>());
                             },
                             "conversion_finished_with_errors"}}) {
    // A new log for each case keeps one case's entries from deciding the next.
    ConversionLog log;
    c.make(log);
    EXPECT_EQ(ConversionCompleteView::finished_text_key(log), std::string(c.key));
  }
  // Fails if the lookup hands back the key itself in place of a text.
  EXPECT_NE(L("conversion_finished_with_errors"), "conversion_finished_with_errors");
  const std::string report = L("report_error");
  // Cuts the title at its ellipsis, so "Send…" would become "Send". Without an ellipsis, find
  // returns npos and substr keeps the whole title.
  const std::string button = report.substr(0, report.find("\u2026"));
  EXPECT_NE(L("conversion_finished_with_errors").find(button), std::string::npos) << button;

  // The buttons act on the application delegate and change no step themselves.
  go_to(4);
  click(p->get_view(Value("report_error_button")));
  click(p->get_view(Value("open_target_button")));
  // The test application only records these two actions by name, so the list shows both that they
  // arrived and in which order.
  EXPECT_EQ(app.actions, (std::vector<std::string>{"send_error_report", "open_target_folder"}));
  EXPECT_EQ(assistant->step(), 4);
  // The step changes through the application: restart_conversion resets the settings, drops the
  // converter, clears the file list and then restarts the assistant at step 0.
  click(p->get_view(Value("restart_button")));
  EXPECT_EQ(assistant->step(), 0);
}
