// The window's offices, in the application's own window (its delegate and main window
// controller) offscreen with the real office: those a run of the window's documents will start,
// started while the user is on the pages after the first and used by Go without a start of its
// own, kept for the next run; a settings change ends only the offices a run would no longer start
// and starts the ones it now would; they end with the window, after the idle time, and at once
// when the window closes or Brivane quits while an office or its profile template is being set up.

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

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
#include "support/another_office_program.h"
#include "support/office_stand_in.h"
#include "support/processes.h"
#include "support/settings_file.h"
#include "support/temp_dir.h"
#include "support/waiting.h"

using namespace brivane;
using namespace brivane::test;
namespace support = brivane::testing;
using support::StandIn;
using support::TempDir;
namespace stdfs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Waits with the event loop turning, as the window's offices report back through it.
bool eventually(const std::function<bool()>& condition,
                std::chrono::seconds limit = std::chrono::seconds(120)) {
  return brivane::testing::eventually(
      condition, limit, [] { QApplication::processEvents(QEventLoop::AllEvents, 20); });
}

// The application paths the tests change, put back after each.
const char* const changed_keys[] = {BrivaneDefaultsController::warm_offices_key,
                                    BrivaneDefaultsController::max_offices_key, "app_path_pages",
                                    "app_path_word", "app_path_keynote"};

struct WindowOptions {
  bool warm = true;
  std::vector<const char*> samples{"office/memo.docx", "iwork/pages5-file.pages"};
  // Unset: the office itself, with the profile template every test of the build shares.
  std::optional<StandIn> stand_in{};
};

// The application launched with an office whose files stay in the test's folder, its window
// shown, documents dropped on the first page.
class WindowWithDocuments {
 public:
  explicit WindowWithDocuments(const WindowOptions& options = {}) {
    root_ = stdfs::canonical(tmp_.path()).string();
    for (const auto* folder : {"/in", "/out", "/office-temp"})
      stdfs::create_directories(root_ + folder);
    auto& defaults = UserDefaults::standard();
    defaults.set_object(key(BrivaneDefaultsController::warm_offices_key), Value(options.warm));
    OfficeSettings settings;
    settings.cache_folder = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/office-cache/brivane";
    settings.temp_folder = temp_folder();
    settings.offices = 2;
    if (options.stand_in) {
      // The stand-in's offices would take an hour to fail: whatever ends them sooner stopped
      // them. Its profile template is its own.
      settings.cache_folder = tmp_.mkdir("cache");
      settings.executable =
          support::write_office_stand_in(stand_in_path(), root_ + "/starts.log", *options.stand_in);
      settings.deadlines.start = std::chrono::hours(1);
    }
    executor_ = std::make_shared<OfficeScriptExecutor>(settings);
    delegate_ = std::make_shared<AppDelegate>();
    SharedApplication::instance().set_delegate(delegate_.get());
    Application::shared().set_delegate(delegate_);
    delegate_->set_script_executor(executor_);
    delegate_->application_did_finish_launching();
    show(*delegate_->main_window_controller()->window());
    std::vector<std::string> dropped;
    for (const auto* sample : options.samples) {
      const auto path = root_ + "/in/" + stdfs::path(sample).filename().string();
      stdfs::copy(std::string(BRIVANE_SAMPLES_DIR) + "/" + sample, path,
                  stdfs::copy_options::recursive);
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
    for (const auto* name : changed_keys) UserDefaults::standard().remove_object(key(name));
  }

  static std::string key(const char* name) {
    return BrivaneDefaultsController().assert_bundle_key(name);
  }
  std::string temp_folder() const { return root_ + "/office-temp"; }
  std::string stand_in_path() const { return root_ + "/office"; }
  const std::string& root() const { return root_; }
  AppDelegate& delegate() { return *delegate_; }
  OfficeScriptExecutor& executor() { return *executor_; }
  Window& window() { return *delegate_->main_window_controller()->window(); }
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
  void set_default(const char* name, Value value) {
    delegate_->defaults_controller()->set_object_for_key(name, std::move(value));
  }
  bool are_offices_settled(std::size_t ready) {
    return executor_->offices_ready() == ready && executor_->offices_starting() == 0;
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
    return stdfs::is_empty(temp_folder()) && support::processes_mentioning(root_).empty();
  }

 private:
  TempDir tmp_;
  std::string root_;
  std::shared_ptr<OfficeScriptExecutor> executor_;
  std::shared_ptr<AppDelegate> delegate_;
};

// Another path to the office program than the executor's own, in the test's folder.
std::string link_to_the_office(const WindowWithDocuments& window) {
  const auto path = window.root() + "/link/soffice";
  stdfs::create_directories(stdfs::path(path).parent_path());
  stdfs::create_symlink(stdfs::canonical(OfficeSettings::default_executable()), path);
  return path;
}

// Sets the user default of that short name in the settings file as a text editor would, behind
// the application's back.
void edit_by_hand(const char* name, const std::string& value) {
  support::edit_settings_by_hand(UserDefaults::standard().file_path(),
                                 WindowWithDocuments::key(name), value);
}

}  // namespace

// A Word and a Pages document both go to Pages.app: one script shares them out over two offices.
// A Pages, a Numbers and a Keynote document are three scripts of one document each, run one
// after another: one office serves them all, also when their application paths name the office
// program by two paths (the program itself and a link to it).
TEST(WindowOffices, GoUsesTheOfficesStartedOnThePagesAndTheyEndWithTheWindow) {
  struct Case {
    const char* name;
    std::vector<const char*> samples;
    std::size_t offices;
    bool two_paths = false;
  };
  const std::vector<const char*> three{"iwork/pages5-file.pages", "iwork/numbers3-file.numbers",
                                       "iwork/keynote5-file.key"};
  const std::vector<Case> cases{
      {"one application", {"office/memo.docx", "iwork/pages5-file.pages"}, 2},
      {"three applications", three, 1},
      {"three applications, two paths to one program", three, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowWithDocuments window({.samples = c.samples});
    if (c.two_paths) {
      window.set_default("app_path_pages",
                         Value(stdfs::canonical(OfficeSettings::default_executable()).string()));
      window.set_default("app_path_numbers", Value(link_to_the_office(window)));
    }
    EXPECT_EQ(window.executor().offices_started(), 0u) << "nothing starts on the first page";
    window.leave_first_page();
    ASSERT_TRUE(eventually([&] { return window.are_offices_settled(c.offices); }));
    EXPECT_EQ(window.executor().offices_started(), c.offices);

    window.go();
    ASSERT_EQ(window.assistant()->step(), 4);
    EXPECT_EQ(window.outputs(), c.samples.size()) << window.output_names();
    EXPECT_EQ(window.executor().offices_started(), c.offices) << "Go started an office of its own";
    EXPECT_EQ(window.executor().offices_ready(), c.offices) << "the offices are kept";

    window.window().close();
    EXPECT_EQ(window.executor().offices_ready(), 0u);
    EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(20)));
  }
}

TEST(WindowOffices, WarmOfficesEndAfterTheIdleTime) {
  WindowWithDocuments window;
  window.leave_first_page();
  ASSERT_TRUE(eventually([&] { return window.are_offices_settled(2); }));
  window.delegate().office_keeper().set_idle_time(std::chrono::milliseconds(300));
  EXPECT_TRUE(eventually([&] { return window.executor().offices_ready() == 0; }));
  EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(30)));
}

// With the offices started on the pages (two, for a Word and a Pages document of one script), a
// settings change ends only the offices a run would no longer start and starts those it now
// would: then Go starts no office of its own.
TEST(WindowOffices, ASettingsChangeRestartsOnlyTheOfficesARunWouldNoLongerStart) {
  struct Case {
    const char* name;
    std::function<void(WindowWithDocuments&)> change;
    std::size_t offices;  // ready once the change is followed
    std::size_t started_by_change;
    std::size_t started_by_go;
  };
  const std::vector<Case> cases{
      {"an application path no document uses",
       [](WindowWithDocuments& w) {
         w.set_default("app_path_keynote", "/Applications/Keynote.app");
       },
       2, 0, 0},
      {"max_offices above what the run shares out",
       [](WindowWithDocuments& w) {
         w.set_default(BrivaneDefaultsController::max_offices_key, Value(3LL));
       },
       2, 0, 0},
      {"max_offices below it",
       [](WindowWithDocuments& w) {
         w.set_default(BrivaneDefaultsController::max_offices_key, Value(1LL));
       },
       1, 0, 0},
      {"the Word document to a script of its own, one document each",
       [](WindowWithDocuments& w) { w.set_default("app_path_word", "/Applications/Pages.app"); }, 1,
       0, 0},
      {"both documents to another office program",
       [](WindowWithDocuments& w) {
         const auto other = support::another_office_program(w.root() + "/other-office");
         w.set_default("app_path_pages", Value(other));
         w.set_default("app_path_word", Value(other));
       },
       2, 2, 0},
      // Both at once, as an edit of the file by hand, which Go reads: one after the other would
      // pass through a run of two scripts, which needs one office.
      {"both documents to a link to the same program",
       [](WindowWithDocuments& w) {
         const auto link = link_to_the_office(w);
         edit_by_hand("app_path_pages", link);
         edit_by_hand("app_path_word", link);
       },
       2, 0, 0},

      {"warm_offices off",
       [](WindowWithDocuments& w) {
         w.set_default(BrivaneDefaultsController::warm_offices_key, Value(false));
       },
       0, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowWithDocuments window;
    window.leave_first_page();
    ASSERT_TRUE(eventually([&] { return window.are_offices_settled(2); }));
    const auto started = window.executor().offices_started();
    c.change(window);
    ASSERT_TRUE(eventually([&] { return window.are_offices_settled(c.offices); }));
    EXPECT_EQ(window.executor().offices_started(), started + c.started_by_change);
    if (c.offices == 0) {
      EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(30)));
    }
    window.go();
    ASSERT_EQ(window.assistant()->step(), 4);
    EXPECT_EQ(window.outputs(), 2u) << window.output_names();
    EXPECT_EQ(window.executor().offices_started(), started + c.started_by_change + c.started_by_go);
  }
}

// The settings file is the one truth, also when it is edited by hand while Brivane runs: the
// offices started on the pages follow max_offices as the file holds it when the user moves on
// from the first page, and Go follows it as the file holds it then.
TEST(WindowOffices, AHandEditOfTheSettingsFileTakesEffectByTheNextRun) {
  WindowWithDocuments window;  // a Word and a Pages document: one script, two offices
  edit_by_hand(BrivaneDefaultsController::max_offices_key, "1");
  window.leave_first_page();
  ASSERT_TRUE(eventually([&] { return window.are_offices_settled(1); }));
  EXPECT_EQ(window.executor().offices_started(), 1u);

  edit_by_hand(BrivaneDefaultsController::max_offices_key, "2");
  window.go();
  ASSERT_EQ(window.assistant()->step(), 4);
  EXPECT_EQ(window.outputs(), 2u) << window.output_names();
  EXPECT_EQ(window.executor().offices_started(), 2u);
  EXPECT_EQ(window.executor().offices_ready(), 2u);
}

// The window closes during the office start of a run with no office started ahead: the office
// (one that would take an hour to fail) is stopped, the run ends with nothing written.
TEST(WindowOffices, ClosingTheWindowDuringTheOfficeStartOfAColdRunEndsEverythingAtOnce) {
  WindowWithDocuments window({.warm = false, .stand_in = StandIn::never_answers});
  window.leave_first_page();
  EXPECT_EQ(window.executor().offices_started() + window.executor().offices_starting(), 0u)
      << "no office starts ahead when warm_offices is off";
  bool closed = false;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    const auto offices = window.executor().offices_at_work();
    if (closed || offices.empty() || offices[0].activity != OfficeActivity::starting ||
        support::processes_mentioning(window.stand_in_path()).empty()) {
      return;
    }
    closed = true;
    window.window().perform_close();
  });
  closer.start();
  EXPECT_TRUE(
      support::returns_unaided([&] { window.go(); }, window.root(), std::chrono::seconds(60)));
  closer.stop();
  ASSERT_TRUE(closed) << "the office start was not seen";
  EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(20)));
  EXPECT_EQ(window.outputs(), 0u) << window.output_names();
}

// The profile template is made in the background once the window holds documents, and the
// offices started ahead wait for it. Closing the window, quitting, or a settings change that
// ends some of those offices, while it is made (by a set-up that would take an hour to fail),
// stops at once what it ends.
TEST(WindowOffices, ClosingQuittingOrChangingSettingsWhileTheProfileTemplateIsMadeStopsAtOnce) {
  struct Case {
    const char* name;
    bool leave_first_page;
    std::function<void(WindowWithDocuments&)> action;
  };
  const std::vector<Case> cases{
      {"close", false, [](WindowWithDocuments& w) { w.window().close(); }},
      {"Ctrl+Q", false,
       [](WindowWithDocuments& w) {
         QTest::keyClick(w.window().widget(), Qt::Key_Q, Qt::ControlModifier);
       }},
      {"a settings change", true,
       [](WindowWithDocuments& w) {
         w.set_default(BrivaneDefaultsController::max_offices_key, Value(1LL));
         EXPECT_EQ(w.executor().offices_starting(), 1u);
         w.window().close();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowWithDocuments window({.stand_in = StandIn::never_sets_up});
    const auto log = window.root() + "/starts.log";
    if (c.leave_first_page) window.leave_first_page();
    ASSERT_TRUE(eventually([&] {
      return !support::processes_mentioning(window.stand_in_path()).empty();
    })) << "the profile template is not being made";
    if (c.leave_first_page) {
      EXPECT_EQ(window.executor().offices_starting(), 2u);
    }
    EXPECT_TRUE(support::returns_unaided([&] { c.action(window); }, window.stand_in_path(),
                                         std::chrono::seconds(30)));
    EXPECT_EQ(window.executor().offices_starting() + window.executor().offices_ready(), 0u);
    EXPECT_EQ(support::starts_with_argument(log, "--version"), 1u)
        << "the template was set up more than once:\n"
        << support::read_file(log);
    EXPECT_TRUE(eventually([&] { return window.no_office_left(); }, std::chrono::seconds(20)));
    for (const auto& entry : stdfs::directory_iterator(window.root() + "/cache")) {
      EXPECT_EQ(entry.path().string().find(".making-"), std::string::npos) << entry.path();
    }
  }
}
