#pragma once
// Application: the one application object. It routes actions that have no target along the
// responder chain, runs windows modally, knows its windows and its delegate, and starts and ends
// the event loop. A QApplication must exist before it is used.
//
// The responder chain of an action sent by a view: the first responder of the sender's window
// (the view that has keyboard focus there, or the one made first responder), or the sender
// itself when the window has none or the sender is in no window; then each superview up to the
// window's content view; the window; its window controller; the application; the application's
// delegate. The first of them that answers the action performs it. An action sent by an object
// that is no view (a menu item) starts at the key window's first responder.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/ui/image.h"

namespace brivane {

class Menu;
class Window;

// Answers of a modal run (the platform's numbers).
namespace modal_response {
inline constexpr std::int64_t ok = 1;
inline constexpr std::int64_t cancel = 0;
inline constexpr std::int64_t stop = -1000;
inline constexpr std::int64_t abort = -1001;
inline constexpr std::int64_t continue_run = -1002;
}  // namespace modal_response

class Application : public Object {
  BRIVANE_OBJECT(Application)
 public:
  static Application& shared();

  // The delegate is owned by the application; nullptr removes it.
  Object* delegate() const { return delegate_.get(); }
  void set_delegate(std::shared_ptr<Object> delegate) { delegate_ = std::move(delegate); }

  // ---- Actions ----
  // With a target: the target performs the action when it answers it (else nothing is sent).
  // Without: the first object of the responder chain that answers it performs it. The sender
  // is passed as the argument of actions whose name ends in ":". Answers whether the action
  // was performed; errors of the action reach the caller.
  bool send_action(std::string_view action, Object* target, Object* sender);
  // The object that send_action would use; nullptr when none answers.
  Object* target_for_action(std::string_view action, Object* target, Object* sender) const;

  // ---- Windows ----
  std::vector<Window*> windows() const;
  // The active window, or nullptr.
  Window* key_window() const;

  // ---- The event loop ----
  // Tells the delegate "application_did_finish_launching:" once the loop runs, then runs the
  // loop until terminate. Answers the loop's exit code.
  int run();
  // Tells the delegate "application_will_terminate:", then ends the event loop.
  void terminate(const Value& sender = Value());
  // Runs the window modally: other windows take no input until stop_modal, stop_modal_with_code
  // or abort_modal is called (closing the window aborts). Answers the code given to the stop.
  std::int64_t run_modal_for_window(Window& window);
  void stop_modal() { stop_modal_with_code(modal_response::stop); }
  void stop_modal_with_code(std::int64_t code);
  void abort_modal() { stop_modal_with_code(modal_response::abort); }
  Window* modal_window() const;

  // Called by windows when they close: ends the modal run of the window, and terminates when it
  // was the last visible window and the delegate answers
  // "application_should_terminate_after_last_window_closed:" with true.
  void window_did_close(Window& window);

  // The system's alert sound.
  static void beep();
  // Bring All To Front: every visible window above other programs' windows, in their order.
  void arrange_in_front(const Value& sender = Value());

  // ---- Menus and icon ----
  Menu* main_menu() const { return main_menu_.get(); }
  // Shown in the menu bar of every window.
  void set_main_menu(std::shared_ptr<Menu> menu);
  std::shared_ptr<Image> application_icon_image() const { return icon_; }
  void set_application_icon_image(std::shared_ptr<Image> icon);

 private:
  Application() = default;
  struct ModalRun;

  std::shared_ptr<Object> delegate_;
  std::shared_ptr<Menu> main_menu_;
  std::shared_ptr<Image> icon_;
  std::vector<ModalRun*> modal_runs_;
};

}  // namespace brivane
