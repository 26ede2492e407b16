#pragma once
// WindowController: owns a window and answers for it in the responder chain (after the window,
// before the application).

#include <memory>

#include "platform/runtime/object.h"
#include "platform/ui/window.h"

namespace brivane {

class WindowController : public Object {
  BRIVANE_OBJECT(WindowController)
 public:
  WindowController();
  explicit WindowController(std::shared_ptr<Window> window);
  ~WindowController() override;

  // The window; subclasses that build their window on first request replace this (and hand the
  // window to set_window).
  virtual Window* window();
  // Takes the window and becomes its window controller.
  void set_window(std::shared_ptr<Window> window);
  bool is_window_loaded() const { return static_cast<bool>(window_); }

  void show_window(const Value& sender = Value());
  void close();

 private:
  std::shared_ptr<Window> window_;
};

}  // namespace brivane
