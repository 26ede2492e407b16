#pragma once
// A small application around the assistant for its tests and benchmarks: a delegate that owns
// the settings, the conversion controller and the main window controller, and a window controller
// that shows the assistant in a real window, enables the first page's Next on drops and hands
// runs to the delegate — as the application shell does, with hooks for the tests. The flows a
// user walks are tested through the application's own objects (window/). With an office behind it,
// the office's waits keep the event loop turning, as in the application.

#include <QCoreApplication>
#include <QEventLoop>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application_services.h"
#include "app/assistant/add_files_view.h"
#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/assistant/core/assistant_view.h"
#include "app/converter/conversion_controller.h"
#include "app/converter/converter_config.h"
#include "app/converter/converter_services.h"
#include "app/converter/filetype.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/shared_application.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/progress_bar_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/script_executor.h"
#include "platform/ui/window.h"
#include "support/temp_dir.h"

namespace brivane::test {

class TestApplication;

// Shows the assistant in a 580 x 480 window and hands runs to the application.
class TestWindowController : public Object {
  BRIVANE_OBJECT(TestWindowController)

 public:
  explicit TestWindowController(TestApplication& app);
  ~TestWindowController() override { window->close(); }

  ObjectRef assistant_ref() { return assistant; }
  ObjectRef content_view() { return assistant->current_view(); }
  Value run_conversion();
  // As the application's window controller: the file list is the first page's, so only that
  // page's Next follows it, whichever page shows.
  void enable_go(bool enabled) {
    if (auto button = assistant->subview_at(0)->get_view(Value("go_button")))
      set_view_enabled(*button, enabled);
  }

  TestApplication& app;
  std::shared_ptr<Window> window;
  std::shared_ptr<AssistantController> assistant;
  // Replaces the run when set.
  std::function<void()> run_hook;
  int runs = 0;

 private:
  Token dropped_, cleared_;
};

// The application delegate: settings, user defaults in a temporary file, the conversion table,
// the scripts' executor and the conversion controller, each made on first request.
class TestApplication : public Object, public ApplicationServices, public ConverterServices {
  BRIVANE_OBJECT(TestApplication)

 public:
  explicit TestApplication(std::shared_ptr<ScriptExecutor> executor = nullptr)
      : defaults_(settings_dir_.path() + "/brivane.conf"), executor_(std::move(executor)) {
    if (auto office = std::dynamic_pointer_cast<OfficeScriptExecutor>(executor_)) {
      office->set_wait_hook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    }
    SharedApplication::instance().set_delegate(this);
  }
  ~TestApplication() override {
    window_controller_.reset();
    SharedApplication::instance().set_delegate(nullptr);
  }

  // ---- ApplicationServices ----
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() override {
    if (!defaults_controller_) {
      defaults_controller_ = std::make_shared<BrivaneDefaultsController>(defaults_);
      defaults_controller_->setup_standard_defaults();
    }
    return defaults_controller_;
  }
  ObjectRef window_controller() override { return test_window_controller(); }
  std::shared_ptr<TestWindowController> test_window_controller() {
    if (!window_controller_) window_controller_ = std::make_shared<TestWindowController>(*this);
    return window_controller_;
  }
  std::shared_ptr<ConverterConfig> converter_config() override {
    if (!config_) config_ = std::make_shared<ConverterConfig>();
    return config_;
  }

  // ---- ConverterServices ----
  ConversionTable conversion_table() override {
    if (!table_) table_ = Filetype::yaml_filetypes();
    return table_;
  }
  std::shared_ptr<ScriptExecutor> script_executor() override { return executor_; }
  AssistantStepper* assistant_stepper() override {
    return window_controller_ ? window_controller_->assistant.get() : nullptr;
  }

  // ---- The delegate's actions ----
  std::shared_ptr<ConversionController> converter() {
    if (!converter_) converter_ = std::make_shared<ConversionController>(*this);
    return converter_;
  }
  Value convert_files() {
    auto assistant = test_window_controller()->assistant;
    auto page = assistant->subview_at(3);
    auto progress = page->perform("progress_bar_controller").shared_as<ProgressBarController>();
    converter()->set_progress_bar_controller(progress.get());
    converter()->convert_fileobjects(converter_config());
    return Value();
  }
  void restart_conversion() {
    converter_config()->reset();
    converter_.reset();
    auto assistant = test_window_controller()->assistant;
    dynamic_cast<AddFilesView&>(*assistant->subview_at(0))
        .file_table_view_controller()
        ->clear_files();
    assistant->restart();
  }
  void send_error_report() { actions.push_back("send_error_report"); }
  void open_target_folder() { actions.push_back("open_target_folder"); }

  std::vector<std::string> actions;

 private:
  testing::TempDir settings_dir_;
  UserDefaults defaults_;
  std::shared_ptr<ScriptExecutor> executor_;
  std::shared_ptr<BrivaneDefaultsController> defaults_controller_;
  std::shared_ptr<ConverterConfig> config_;
  ConversionTable table_;
  std::shared_ptr<ConversionController> converter_;
  std::shared_ptr<TestWindowController> window_controller_;
};

inline const SelectorTable& TestApplication::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"converter",
        [](Object& self, const Value&) {
          return Value(dynamic_cast<TestApplication&>(self).converter());
        }},
       {"convert_files", action(&TestApplication::convert_files)},
       {"restart_conversion", action(&TestApplication::restart_conversion)},
       {"send_error_report", action(&TestApplication::send_error_report)},
       {"open_target_folder", action(&TestApplication::open_target_folder)}});
  return table;
}

inline TestWindowController::TestWindowController(TestApplication& application) : app(application) {
  window = std::make_shared<Window>(Rect(0, 0, 580, 480), window_style::standard);
  window->set_min_size(Size(580, 480));
  app.converter_config();
  assistant = std::make_shared<AssistantController>(this);
  window->set_content_view(assistant->view());
  auto& center = NotificationCenter::default_center();
  dropped_ = center.add_observer("files_dropped", nullptr,
                                 [this](const Notification&) { enable_go(true); });
  cleared_ = center.add_observer("file_table_cleared", nullptr,
                                 [this](const Notification&) { enable_go(false); });
}

inline Value TestWindowController::run_conversion() {
  ++runs;
  if (run_hook) {
    run_hook();
    return Value();
  }
  return app.convert_files();
}

inline const SelectorTable& TestWindowController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"assistant_controller", action(&TestWindowController::assistant_ref)},
       {"content_view", action(&TestWindowController::content_view)},
       {"run_conversion", action(&TestWindowController::run_conversion)}});
  return table;
}

}  // namespace brivane::test
