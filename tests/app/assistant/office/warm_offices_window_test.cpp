// The window's offices, in the application's own window (its delegate and main window
// controller) offscreen with the real office: started while the user is on the pages after the
// first and used by Go without a second start, kept for the next run, and ended with the window,
// after the idle time, when the settings change, and at once when the window closes during the
// office start of a run.

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "app/app_delegate.h"
#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/assistant/user_actions.h"
#include "app/converter/converter_config.h"
#include "app/converter/target_formats.h"
#include "app/office_keeper.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/qv_main_window_controller.h"
#include "app/shared_application.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "platform/foundation/user_defaults.h"
#include "platform/office/office_script_executor.h"
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "support/temp_dir.h"

using namespace brivane;
using namespace brivane::test;
using brivane::testing::TempDir;
namespace stdfs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Turns the event loop until the condition holds; false when it did not within the limit.
bool eventually(const std::function<bool()>& condition,
                std::chrono::seconds limit = std::chrono::seconds(120)) {
  const auto deadline = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Any process whose command line mentions text.
bool any_process_mentions(const std::string& text) {
  for (const auto& entry : stdfs::directory_iterator("/proc")) {
    const auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command = brivane::testing::read_file(entry.path() / "cmdline");
    if (command.find(text) != std::string::npos) return true;
  }
  return false;
}

// The application launched with an office whose files stay in the test's folder, its window
// shown, two documents dropped on the first page.
class WindowWithDocuments {
 public:
  explicit WindowWithDocuments(bool warm) {
    root_ = stdfs::canonical(tmp_.path()).string();
    for (const auto* folder : {"/in", "/out", "/office-temp"})
      stdfs::create_directories(root_ + folder);
    auto& defaults = UserDefaults::standard();
    defaults.set_object(key(BrivaneDefaultsController::warm_offices_key), Value(warm));
    OfficeSettings settings;
    settings.cache_folder = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/office-cache/brivane";
    settings.temp_folder = temp_folder();
    settings.offices = 2;
    executor_ = std::make_shared<OfficeScriptExecutor>(settings);
    delegate_ = std::make_shared<AppDelegate>();
    SharedApplication::instance().set_delegate(delegate_.get());
    Application::shared().set_delegate(delegate_);
    delegate_->set_script_executor(executor_);
    delegate_->application_did_finish_launching();
    show(*delegate_->main_window_controller()->window());
    std::vector<std::string> dropped;
    for (const auto* sample : {"office/memo.docx", "iwork/pages5-file.pages"}) {
      const auto path = root_ + "/in/" + stdfs::path(sample).filename().string();
      stdfs::copy(std::string(BRIVANE_SAMPLES_DIR) + "/" + sample, path);
      dropped.push_back(path);
    }
    drop_files(*page(0)->get_view(Value("file_table_view")), dropped);
    (*delegate_->converter_config())["trg_dir"]->set_value(root_ + "/out");
    (*delegate_->converter_config())["export_formats"]->set_value(
        Value(make_list({TargetFormats::PDF_TARGET_FORMAT})));
  }

  ~WindowWithDocuments() {
    for (Window* w : Window::all_windows()) w->close();
    Application::shared().set_delegate(nullptr);
    SharedApplication::instance().set_delegate(nullptr);
    delegate_.reset();
    for (const auto* name : {BrivaneDefaultsController::warm_offices_key,
                             BrivaneDefaultsController::max_offices_key}) {
      UserDefaults::standard().remove_object(key(name));
    }
  }

  static std::string key(const char* name) {
    return BrivaneDefaultsController().assert_bundle_key(name);
  }
  std::string temp_folder() const { return root_ + "/office-temp"; }
  AppDelegate& delegate() { return *delegate_; }
  OfficeScriptExecutor& executor() { return *executor_; }
  std::shared_ptr<AssistantController> assistant() {
    return delegate_->main_window_controller()->assistant_controller();
  }
  std::shared_ptr<AssistantContentView> page(int step) { return assistant()->subview_at(step); }
  void click_next(int step) { click(page(step)->get_view(Value("go_button"))); }
  // Moves on from the first page: the offices start.
  void leave_first_page() {
    click_next(0);
    ASSERT_EQ(assistant()->step(), 1);
  }
  void go() {
    assistant()->set_step(3);
    stdout_of([&] { click_next(3); });
  }
  std::size_t outputs() const {
    return static_cast<std::size_t>(
        std::distance(stdfs::directory_iterator(root_ + "/out"), stdfs::directory_iterator()));
  }
  std::string output_names() const {
    std::string names;
    for (const auto& entry : stdfs::directory_iterator(root_ + "/out")) {
      names += entry.path().filename().string() + "\n";
    }
    return names;
  }
  bool no_office_left() const {
    return stdfs::is_empty(temp_folder()) && !any_process_mentions(temp_folder());
  }

 private:
  TempDir tmp_;
  std::string root_;
  std::shared_ptr<OfficeScriptExecutor> executor_;
  std::shared_ptr<AppDelegate> delegate_;
};

}  // namespace

TEST(WindowOffices, GoUsesTheOfficesStartedOnThePagesAndTheyEndWithTheWindow) {
  WindowWithDocuments window(true);
  EXPECT_EQ(window.executor().offices_started(), 0u) << "nothing starts on the first page";
  window.leave_first_page();
  ASSERT_TRUE(eventually([&] { return window.executor().offices_ready() == 2; }));
  EXPECT_EQ(window.executor().offices_started(), 2u);

  window.go();
  ASSERT_EQ(window.assistant()->step(), 4);
  EXPECT_EQ(window.outputs(), 2u);
  EXPECT_EQ(window.executor().offices_started(), 2u) << "Go started an office of its own";
  EXPECT_EQ(window.executor().offices_ready(), 2u) << "the offices are kept for the next run";

  window.delegate().main_window_controller()->window()->close();
  EXPECT_EQ(window.executor().offices_ready(), 0u);
  EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(20)));
}

TEST(WindowOffices, WarmOfficesEndAfterTheIdleTimeOrWhenTheSettingsChange) {
  struct Case {
    const char* name;
    std::function<void(WindowWithDocuments&)> end;
  };
  const std::vector<Case> cases{
      {"idle",
       [](WindowWithDocuments& w) {
         w.delegate().office_keeper().set_idle_time(std::chrono::milliseconds(300));
       }},
      {"max_offices",
       [](WindowWithDocuments& w) {
         w.delegate().defaults_controller()->set_object_for_key(
             BrivaneDefaultsController::max_offices_key, Value(1LL));
       }},
      {"application path", [](WindowWithDocuments& w) {
         w.delegate().defaults_controller()->set_object_for_key("app_path_word",
                                                                "/Applications/Pages.app");
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowWithDocuments window(true);
    window.leave_first_page();
    ASSERT_TRUE(eventually([&] { return window.executor().offices_ready() == 2; }));
    c.end(window);
    EXPECT_TRUE(eventually(
        [&] { return window.executor().offices_ready() == 0 && window.no_office_left(); },
        std::chrono::seconds(30)));
    if (std::string(c.name) == "idle") continue;
    // The next run starts offices of its own.
    const auto started = window.executor().offices_started();
    window.go();
    ASSERT_EQ(window.assistant()->step(), 4);
    EXPECT_EQ(window.outputs(), 2u);
    EXPECT_GT(window.executor().offices_started(), started);
  }
}

TEST(WindowOffices, ClosingTheWindowDuringTheOfficeStartOfAColdRunEndsEverythingWithinASecond) {
  WindowWithDocuments window(false);
  window.leave_first_page();
  EXPECT_EQ(window.executor().offices_started() + window.executor().offices_starting(), 0u)
      << "no office starts ahead when warm_offices is off";
  Clock::time_point closed;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    const auto offices = window.executor().offices_at_work();
    if (closed != Clock::time_point() || offices.empty() ||
        offices[0].activity != OfficeActivity::starting ||
        !any_process_mentions(window.temp_folder())) {
      return;
    }
    closed = Clock::now();
    window.delegate().main_window_controller()->window()->perform_close();
  });
  closer.start();
  window.go();
  closer.stop();
  ASSERT_NE(closed, Clock::time_point()) << "the office start was not seen";
  EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(1)));
  EXPECT_LT(Clock::now() - closed, std::chrono::seconds(1));
  EXPECT_EQ(window.outputs(), 0u) << window.output_names();
}
