// The whole assistant as a user drives it, in the application's own window (its delegate and
// main window controller) offscreen with the real engine and the real office behind it: documents
// dropped on the first page, Office and PDF ticked, a target folder chosen in the folder panel, Go
// — then real converted documents, a progress bar that moved while the office worked, input held
// off during the run, and a result page that says the run had errors (one document is damaged). A
// picture of each page goes to the test output folder.

#include <QDir>
#include <QProgressBar>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/assistant/core/assistant_view.h"
#include "app/assistant/core/run_input_guard.h"
#include "app/assistant/user_actions.h"
#include "app/converter/conversion_controller.h"
#include "app/converter/conversion_log.h"
#include "app/converter/converter_config.h"
#include "app/qv_main_window_controller.h"
#include "app/shared_application.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/office/office_script_executor.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_indicator.h"
#include "support/temp_dir.h"

using namespace brivane;
using namespace brivane::test;
using brivane::testing::read_file;
using brivane::testing::TempDir;
namespace stdfs = std::filesystem;

namespace {

std::string L(const char* key) {
  return QVLocalizationModule::loc_str(key);
}

void save_picture(AssistantController& assistant, int page) {
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  const std::string path =
      std::string(BRIVANE_TEST_OUTPUT_DIR) + "/assistant_run_page_" + std::to_string(page) + ".png";
  EXPECT_TRUE(assistant.view()->snapshot()->write_png(path)) << path;
}

std::string samples(const std::string& rel) {
  return std::string(BRIVANE_SAMPLES_DIR) + "/" + rel;
}

}  // namespace

TEST(AssistantEndToEnd, AUserConvertsDroppedDocumentsWithALiveProgressBar) {
  TempDir tmp;
  const std::string root = stdfs::canonical(tmp.path()).string();
  stdfs::create_directories(root + "/in");
  stdfs::create_directories(root + "/out");
  stdfs::create_directories(root + "/office-temp");
  // iWork files and packages, Office files and one damaged document.
  const std::vector<std::pair<std::string, std::string>> documents{
      {"iwork/pages5-package.pages", "Report.pages"},
      {"iwork/pages4-file.pages", "Letter.pages"},
      {"iwork/numbers3-package.numbers", "Budget.numbers"},
      {"iwork/keynote5-file.key", "Talk.key"},
      {"office/memo.docx", "memo.docx"},
      {"office/budget.xlsx", "figures.xlsx"},
      {"office/deck.pptx", "deck.pptx"},
      {"broken/corrupted.numbers", "Damaged.numbers"}};
  std::vector<std::string> dropped;
  for (const auto& [sample, name] : documents) {
    stdfs::copy(samples(sample), root + "/in/" + name, stdfs::copy_options::recursive);
    dropped.push_back(root + "/in/" + name);
  }

  OfficeSettings settings;
  settings.cache_folder = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/office-cache/brivane";
  settings.temp_folder = root + "/office-temp";
  // The application as it launches, with an office whose files stay in the test's folders.
  auto delegate = std::make_shared<AppDelegate>();
  SharedApplication::instance().set_delegate(delegate.get());
  Application::shared().set_delegate(delegate);
  delegate->set_script_executor(std::make_shared<OfficeScriptExecutor>(settings));
  delegate->application_did_finish_launching();
  struct Quit {
    ~Quit() {
      for (Window* w : Window::all_windows()) w->close();
      Application::shared().set_delegate(nullptr);
      SharedApplication::instance().set_delegate(nullptr);
    }
  } quit;
  auto assistant = delegate->main_window_controller()->assistant_controller();
  show(*delegate->main_window_controller()->window());
  auto page = [&](int step) { return assistant->subview_at(step); };
  auto go = [&](int step) { return page(step)->get_view(Value("go_button")); };

  // Page 1: drop the documents; Next comes alive.
  EXPECT_FALSE(dynamic_cast<Control&>(*go(0)).is_enabled());
  drop_files(*page(0)->get_view(Value("file_table_view")), dropped);
  ASSERT_TRUE(dynamic_cast<Control&>(*go(0)).is_enabled());
  save_picture(*assistant, 1);
  click(go(0));
  ASSERT_EQ(assistant->step(), 1);

  // Page 2: Office is ticked already; tick PDF too.
  click_titled(*page(1), L("PDF Format"));
  EXPECT_EQ(delegate->converter_config()->operator[]("export_formats")->value(),
            Value(make_list({4, 1})));
  save_picture(*assistant, 2);
  click(go(1));
  ASSERT_EQ(assistant->step(), 2);

  // Page 3: choose the target folder in the folder panel.
  auto* chooser = QVManagedNSView::managed(*page(2)->get_view(Value("trg_dir")));
  choose_in_next_panel(root + "/out");
  stdout_of([&] { click(chooser->get_view(Value("choose_button"))); });
  ASSERT_TRUE(dynamic_cast<Control&>(*go(2)).is_enabled());
  save_picture(*assistant, 3);
  click(go(2));
  ASSERT_EQ(assistant->step(), 3);

  // Page 4: Go. While the office works, watch the bar and the label, and try to go back.
  auto& bar = dynamic_cast<ProgressIndicator&>(*page(3)->get_view(Value("progress_bar")));
  auto& label = dynamic_cast<Control&>(*page(3)->get_view(Value("progress_label")));
  std::set<double> values_seen;
  std::set<std::string> labels_seen;
  bool pictured = false;
  bool tried_back = false;
  // Each move of the bar is seen as it happens, with the label as it then stands: no sampling.
  const QMetaObject::Connection watcher =
      QObject::connect(bar.bar(), &QProgressBar::valueChanged, [&] {
        if (!RunInputGuard::is_active() || assistant->step() != 3) return;
        values_seen.insert(bar.double_value());
        labels_seen.insert(label.string_value());
        if (!pictured && bar.double_value() > 0) {
          pictured = true;
          save_picture(*assistant, 4);
        }
        if (!tried_back) {
          tried_back = true;
          click(page(3)->get_view(Value("back_button")));  // held off: the run goes on
        }
      });
  std::string out = stdout_of([&] { click(go(3)); });
  QObject::disconnect(watcher);

  // Page 5: the run is over and had an error.
  ASSERT_EQ(assistant->step(), 4) << out;
  EXPECT_TRUE(tried_back);
  EXPECT_GE(values_seen.size(), 3u) << "the bar did not move while the office worked";
  int applications_shown = 0;
  for (const char* name : {"Pages", "Numbers", "Keynote"}) {
    applications_shown +=
        labels_seen.count(QVLocalizationModule::loc_str("conversion_step_begin %@", name));
  }
  EXPECT_GE(applications_shown, 2) << out;
  EXPECT_EQ(bar.double_value(), bar.max_value());
  const std::string result =
      dynamic_cast<Control&>(*page(4)->get_view(Value("warning_label"))).string_value();
  EXPECT_NE(result.find(QVLocalizationModule::loc_str("documents_failed %@ %@", "1", "8")),
            std::string::npos)
      << result;
  EXPECT_NE(result.find(L("conversion_finished_with_errors")), std::string::npos) << result;
  save_picture(*assistant, 5);

  for (const char* name : {"Report.docx", "Letter.docx", "Budget.xlsx", "Talk.pptx"}) {
    EXPECT_EQ(read_file(root + "/out/" + name).substr(0, 2), "PK") << name;
  }
  for (const char* name : {"Report.pdf", "Letter.pdf", "Budget.pdf", "Talk.pdf", "memo.pdf",
                           "figures.pdf", "deck.pdf"}) {
    EXPECT_EQ(read_file(root + "/out/" + name).substr(0, 5), "%PDF-") << name;
  }
  EXPECT_EQ(read_file(root + "/out/memo.docx"), read_file(root + "/in/memo.docx"));
  EXPECT_FALSE(stdfs::exists(root + "/out/Damaged.xlsx"));
  EXPECT_FALSE(stdfs::exists(root + "/out/Damaged.pdf"));
  const auto log = delegate->converter()->logger();
  ASSERT_NE(log, nullptr);
  EXPECT_NE(log->to_s().find("Damaged.numbers"), std::string::npos);
  // The window keeps its offices for a next run; they go with it.
  delegate->main_window_controller()->window()->close();
  EXPECT_TRUE(stdfs::is_empty(root + "/office-temp"));
}
