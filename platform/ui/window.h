#pragma once
// Window: a top-level window holding one content view that fills it. Frames of windows are in
// screen coordinates with y downwards (as Qt places windows).

#include <memory>
#include <string>

#include "platform/runtime/object.h"
#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

class QMenuBar;
class QSize;
class QWidget;

namespace brivane {

class Menu;
class WindowController;
class WindowWidget;

// Window styles (bit flags, the platform's numbers).
namespace window_style {
inline constexpr unsigned borderless = 0;
inline constexpr unsigned titled = 1;
inline constexpr unsigned closable = 2;
inline constexpr unsigned miniaturizable = 4;
inline constexpr unsigned resizable = 8;
inline constexpr unsigned full_size_content_view = 1u << 15;
inline constexpr unsigned standard = titled | closable | miniaturizable | resizable;
}  // namespace window_style

class Window : public Object {
  BRIVANE_OBJECT(Window)
 public:
  // A hidden window whose content area has the rectangle's size and lies at its origin.
  Window(const Rect& content_rect, unsigned style_mask);
  Window();
  ~Window() override;

  QWidget* widget() const;

  // The window starts with an empty content view; setting another replaces it (nullptr leaves
  // the window empty).
  const std::shared_ptr<View>& content_view() const { return content_view_; }
  void set_content_view(std::shared_ptr<View> view);

  const std::string& title() const { return title_; }
  void set_title(std::string title);
  unsigned style_mask() const { return style_mask_; }
  void set_style_mask(unsigned mask);
  // Kept for the layers above; Qt draws the title bar of the desktop either way.
  bool titlebar_appears_transparent() const { return transparent_titlebar_; }
  void set_titlebar_appears_transparent(bool flag) { transparent_titlebar_ = flag; }

  // ---- Geometry (screen coordinates) ----
  Rect frame() const;
  void set_frame_origin(Point origin);
  Size content_size() const;
  void set_content_size(Size size);
  Size min_size() const { return min_size_; }
  void set_min_size(Size size);
  void center();

  // ---- Showing ----
  void make_key_and_order_front();
  // Shows the window in front without making it the key window.
  void order_front_regardless();
  void order_out();
  bool is_visible() const;
  // The Window menu's commands: to the dock (minimised), and between the user's size and the
  // screen's (zoom; only a resizable window zooms).
  void miniaturize();
  void zoom();
  // Whether the window can carry out the menu item's command now.
  bool validate_menu_item(const Value& item) const;
  bool is_key_window() const;
  // Closes without asking (the delegate hears "window_will_close:").
  void close();
  // Closes as the close button does: the delegate may refuse through "window_should_close:".
  void perform_close();

  // ---- Responders ----
  // The view that has keyboard focus in this window, else the view made first responder, else
  // nullptr.
  View* first_responder() const;
  // Gives view keyboard focus; nullptr makes the window itself first responder. Answers false
  // when the view is not in this window.
  bool make_first_responder(View* view);

  // Not owned (back-references).
  WindowController* window_controller() const { return controller_; }
  void set_window_controller(WindowController* controller) { controller_ = controller; }
  Object* delegate() const { return delegate_; }
  void set_delegate(Object* delegate) { delegate_ = delegate; }

  void set_menu(Menu* menu);
  // Whether the window carries the application's main menu bar (the default). A secondary
  // window, such as the preferences, carries none of its own; the menus' key equivalents work
  // in it all the same.
  bool has_main_menu() const { return has_main_menu_; }
  void set_has_main_menu(bool has_main_menu);

  // Every window alive, in the order they were made.
  static std::vector<Window*> all_windows();

 private:
  friend class View;
  friend class WindowWidget;

  void content_view_died(View* view);
  // From the window's widget: the user or the program closes it. Answers whether it may close.
  bool should_close();
  void will_close();
  void apply_style();
  // A window the user cannot resize still grows to hold what its content requires, as one whose
  // content is laid out by constraints does; a fixed size smaller than that would cut controls off.
  void fix_size(QSize size);

  WindowWidget* widget_;
  std::shared_ptr<View> content_view_;
  std::string title_;
  unsigned style_mask_;
  bool transparent_titlebar_ = false;
  Size min_size_;
  std::weak_ptr<View> chosen_first_responder_;
  WindowController* controller_ = nullptr;
  Object* delegate_ = nullptr;
  bool closing_without_asking_ = false;
  QMenuBar* menu_bar_ = nullptr;
  bool has_main_menu_ = true;
};

}  // namespace brivane
