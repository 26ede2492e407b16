#include "app/qv_main_window_controller.h"

#include "app/app_delegate.h"
#include "app/assistant/core/assistant_content_view.h"
#include "app/assistant/core/assistant_controller.h"
#include "app/assistant/core/assistant_view.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/file_table_view/qv_file_table_data_source.h"
#include "platform/foundation/bundle.h"
#include "platform/ui/control.h"

namespace brivane {

const SelectorTable& QVMainWindowController::class_selectors() {
  static const SelectorTable table(
      &WindowController::class_selectors(),
      {{"assistant_controller",
        [](Object& self, const Value&) {
          return Value(static_cast<QVMainWindowController&>(self).assistant_controller());
        }},
       {"content_view",
        [](Object& self, const Value&) {
          return Value(static_cast<QVMainWindowController&>(self).content_view());
        }},
       {"run_conversion", brivane::action(&QVMainWindowController::run_conversion)},
       {"assistant_step_changed:",
        brivane::action(&QVMainWindowController::assistant_step_changed)},
       {"window_will_close:", brivane::action(&QVMainWindowController::window_will_close)},
       {"update_config", brivane::action(&QVMainWindowController::update_config)}});
  return table;
}

QVMainWindowController::QVMainWindowController() {
  window()->order_front_regardless();
  converter_config();
  window()->set_content_view(assistant_controller()->view());
  setup_files_dropped_observer();
}

QVMainWindowController::~QVMainWindowController() = default;

Window* QVMainWindowController::window() {
  if (is_window_loaded()) return WindowController::window();
  // The desktop draws the title bar, so the window always has the titled, resizable style;
  // it opens in the middle of the screen, where the whole of it shows.
  auto window = std::make_shared<Window>(Rect(0, 0, 580, 480), window_style::standard);
  window->set_titlebar_appears_transparent(true);
  window->set_title(Bundle::main().info("CFBundleName"));
  window->set_min_size(Size(580, 480));
  window->center();
  set_window(window);
  return WindowController::window();
}

std::shared_ptr<AssistantContentView> QVMainWindowController::content_view() {
  return assistant_controller()->current_view();
}

void QVMainWindowController::run_conversion() {
  auto* delegate = dynamic_cast<AppDelegate*>(app_delegate());
  if (!delegate) throw Error("QVMainWindowController: the application delegate cannot convert");
  delegate->convert_files();
}

void QVMainWindowController::assistant_step_changed(const Value& step) {
  // The pages between the file list and Go take the user a few seconds: time enough for the
  // offices to start.
  const auto shown = step.int_or(-1);
  if (shown <= AssistantStepper::add_files_step || shown > AssistantStepper::run_step) return;
  if (auto* delegate = dynamic_cast<AppDelegate*>(app_delegate())) delegate->start_offices_ahead();
}

void QVMainWindowController::window_will_close(const Value&) {
  if (auto* delegate = dynamic_cast<AppDelegate*>(app_delegate())) delegate->end_offices();
}

std::shared_ptr<AssistantController> QVMainWindowController::assistant_controller() {
  if (!assistant_controller_) assistant_controller_ = std::make_shared<AssistantController>(this);
  return assistant_controller_;
}

void QVMainWindowController::set_go_button_enabled(bool enabled) {
  // The file list belongs to the first page, so its Next button follows the list whichever
  // page shows: files opened from the File menu on a later page must not enable that page's
  // button, which waits for its own input.
  auto first_page = assistant_controller()->subview_at(AssistantStepper::add_files_step);
  if (!first_page) return;
  if (auto* button = dynamic_cast<Control*>(first_page->get_view("go_button").get()))
    button->set_enabled(enabled);
}

void QVMainWindowController::handle_file_table_cleared(const Value&) {
  set_go_button_enabled(false);
}

void QVMainWindowController::process_files_dropped(const Value&) {
  set_go_button_enabled(true);
  if (auto* delegate = dynamic_cast<AppDelegate*>(app_delegate())) delegate->prepare_offices();
}

void QVMainWindowController::setup_files_dropped_observer() {
  auto& center = NotificationCenter::default_center();
  observers_.push_back(
      center.add_observer(files_dropped_notification, nullptr,
                          [this](const Notification&) { process_files_dropped(); }));
  observers_.push_back(
      center.add_observer(file_table_cleared_notification, nullptr,
                          [this](const Notification&) { handle_file_table_cleared(); }));
}

}  // namespace brivane
