/*
 * Shares ownership of a window and keeps that window's back-pointer in step with it. Showing and
 * closing go through the virtual window(), so a subclass can create its window on demand.
 */
#include "platform/ui/window_controller.h"

namespace brivane {

const SelectorTable& WindowController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"window",
        [](Object& self, const Value&) {
          return Value::borrowed(static_cast<WindowController&>(self).window());
        }},
       {"show_window:", brivane::action(&WindowController::show_window)},
       {"close", brivane::action(&WindowController::close)}});
  return table;
}

WindowController::WindowController() = default;

WindowController::WindowController(std::shared_ptr<Window> window) {
  set_window(std::move(window));
}

WindowController::~WindowController() {
  // The window is shared and may live on, so its pointer to this controller is cleared, unless
  // another controller has since taken over.
  if (window_ && window_->window_controller() == this) window_->set_window_controller(nullptr);
}

Window* WindowController::window() {
  return window_.get();
}

void WindowController::set_window(std::shared_ptr<Window> window) {
  // The old window is released from this controller before the new one is linked.
  if (window_ && window_->window_controller() == this) window_->set_window_controller(nullptr);
  window_ = std::move(window);
  if (window_) window_->set_window_controller(this);
}

void WindowController::show_window(const Value&) {
  if (Window* w = window()) w->make_key_and_order_front();
}

void WindowController::close() {
  if (Window* w = window()) w->close();
}

}  // namespace brivane
