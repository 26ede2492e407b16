/*
 * Puts a selector-driven window object on top of a Qt top-level widget, which it creates and
 * deletes itself. The widget carries one vertical layout that holds the content view's widget and,
 * if the window shows a menu, the menu bar. Closing runs through Qt: both close methods call the
 * widget's close(), whose event comes back into should_close() and will_close(). The style mask
 * decides the title bar buttons and whether the size is pinned, so the methods that change size,
 * content or visibility consult it. A shared list of live windows is kept by the constructor and
 * destructor.
 */
#include "platform/ui/window.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/runtime/text_forms.h"
#include "platform/ui/application.h"
#include "platform/ui/menu.h"
#include "platform/ui/menu_item.h"
#include "platform/ui/qt_conversions.h"
#include "platform/ui/window_controller.h"
#include "platform/ui/window_widget.h"

namespace brivane {

namespace {

// Holds plain pointers in creation order without owning them. The list is built on first use, so a
// window created during static initialisation still finds it ready.
std::vector<Window*>& registry() {
  static std::vector<Window*> windows;
  return windows;
}

// The cast holds because the Window constructor installs a QVBoxLayout on the widget, and nothing
// here replaces it.
QVBoxLayout* content_layout(QWidget* widget) {
  return static_cast<QVBoxLayout*>(widget->layout());
}

}  // namespace

const SelectorTable& Window::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"title",
        [](Object& self, const Value&) { return Value(static_cast<Window&>(self).title()); }},
       {"set_title:",
        [](Object& self, const Value& v) {
          static_cast<Window&>(self).set_title(brivane::to_s(v));
          return Value();
        }},
       {"content_view",
        [](Object& self, const Value&) {
          return Value(static_cast<Window&>(self).content_view());
        }},
       {"window_controller",
        [](Object& self, const Value&) {
          // Handed out as borrowed because the window holds only a back-reference to its
          // controller.
          return Value::borrowed(
              static_cast<Object*>(static_cast<Window&>(self).window_controller()));
        }},
       {"close", brivane::action(&Window::close)},
       {"perform_close:",
        [](Object& self, const Value&) {
          static_cast<Window&>(self).perform_close();
          return Value();
        }},
       {"make_key_and_order_front:",
        [](Object& self, const Value&) {
          static_cast<Window&>(self).make_key_and_order_front();
          return Value();
        }},
       {"order_front_regardless", brivane::action(&Window::order_front_regardless)},
       {"order_out:",
        [](Object& self, const Value&) {
          static_cast<Window&>(self).order_out();
          return Value();
        }},
       {"is_visible", brivane::action(&Window::is_visible)},
       {"perform_miniaturize:", brivane::action(&Window::miniaturize)},
       {"perform_zoom:", brivane::action(&Window::zoom)},
       {"validate_menu_item:", brivane::action(&Window::validate_menu_item)}});
  return table;
}

Window::Window() : Window(Rect(0, 0, 480, 360), window_style::standard) {}

// The layout has to exist before set_content_view(), which adds the view's widget to it.
// Registration comes last, so all_windows() does not list a window that is still being built.
Window::Window(const Rect& content_rect, unsigned style_mask)
    : widget_(new WindowWidget(this)), style_mask_(style_mask) {
  auto* layout = new QVBoxLayout(widget_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  widget_->move(static_cast<int>(content_rect.origin.x), static_cast<int>(content_rect.origin.y));
  widget_->resize(static_cast<int>(content_rect.size.width),
                  static_cast<int>(content_rect.size.height));
  apply_style();
  set_content_view(std::make_shared<View>());
  if (Menu* menu = Application::shared().main_menu()) set_menu(menu);
  registry().push_back(this);
}

Window::~Window() {
  std::erase(registry(), this);
  if (content_view_) {
    // Deleting a QWidget deletes its children. The content view can be shared and outlive the
    // window, so its widget is taken out of the layout and unparented before widget_ goes.
    content_layout(widget_)->removeWidget(content_view_->widget());
    content_view_->widget()->setParent(nullptr);
    content_view_->set_window(nullptr);
  }
  // Cuts the back-pointer first, so an event reaching the widget during its destruction finds no
  // owner to call.
  widget_->forget_owner();
  delete widget_;
  // The content view may die here; its widget no longer belongs to the deleted window.
  content_view_.reset();
}

QWidget* Window::widget() const {
  return widget_;
}

// Returns a copy, so a caller can loop over it while windows are created or destroyed; a pointer
// in the copy does not keep its window alive.
std::vector<Window*> Window::all_windows() {
  return registry();
}

void Window::set_content_view(std::shared_ptr<View> view) {
  if (view == content_view_) return;
  if (view && view->superview()) view->remove_from_superview();
  // The local reference keeps the old view alive until the method returns, after its widget has
  // been detached and observers have been told of the change.
  auto old = std::move(content_view_);
  if (old) {
    content_layout(widget_)->removeWidget(old->widget());
    old->widget()->setParent(nullptr);
    old->set_window(nullptr);
  }
  content_view_ = std::move(view);
  if (content_view_) {
    content_layout(widget_)->addWidget(content_view_->widget());
    // Qt does not show a child added to an already visible parent by itself, so visibility is set
    // explicitly from the view's own hidden flag.
    content_view_->widget()->setVisible(!content_view_->is_hidden());
    content_view_->set_window(this);
  }
  // The new content may need more room than the size pinned for the old one.
  if (!(style_mask_ & window_style::resizable)) fix_size(widget_->size());
  did_change_value_for_key("content_view");
}

void Window::content_view_died(View* view) {
  if (content_view_.get() == view) content_view_.reset();
}

void Window::set_title(std::string title) {
  title_ = std::move(title);
  widget_->setWindowTitle(to_qstring(title_));
}

void Window::set_style_mask(unsigned mask) {
  style_mask_ = mask;
  apply_style();
}

// Only a mask of exactly 0 is frameless. For example, closable | resizable is 10, which gives a
// title bar with close and maximise buttons but no minimise button.
void Window::apply_style() {
  Qt::WindowFlags flags = Qt::Window;
  if (style_mask_ == window_style::borderless) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style_mask_ & window_style::closable) flags |= Qt::WindowCloseButtonHint;
    if (style_mask_ & window_style::miniaturizable) flags |= Qt::WindowMinimizeButtonHint;
    if (style_mask_ & window_style::resizable) flags |= Qt::WindowMaximizeButtonHint;
  }
  // setWindowFlags() hides the widget, so visibility is read beforehand and restored at the end.
  const bool was_visible = widget_->isVisible();
  widget_->setWindowFlags(flags);
  if (style_mask_ & window_style::resizable) {
    widget_->setMinimumSize(static_cast<int>(min_size_.width), static_cast<int>(min_size_.height));
    // A fixed size sets both minimum and maximum; a window turned resizable needs its maximum
    // lifted again.
    widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    fix_size(widget_->size());
  }
  if (was_visible) widget_->show();
}

Rect Window::frame() const {
  return from_qrect(widget_->geometry());
}

void Window::set_frame_origin(Point origin) {
  widget_->move(static_cast<int>(origin.x), static_cast<int>(origin.y));
}

Size Window::content_size() const {
  if (!content_view_)
    return Size{static_cast<double>(widget_->width()), static_cast<double>(widget_->height())};
  return content_view_->frame().size;
}

void Window::set_content_size(Size size) {
  // The menu bar sits inside the widget, above the content, so its height is added. Asking for 480
  // by 360 with a bar 22 high makes the widget 480 by 382.
  const int menu_height = menu_bar_ ? menu_bar_->sizeHint().height() : 0;
  const QSize qsize(static_cast<int>(size.width), static_cast<int>(size.height) + menu_height);
  if (style_mask_ & window_style::resizable)
    widget_->resize(qsize);
  else
    fix_size(qsize);
}

void Window::fix_size(QSize size) {
  // expandedTo() takes the larger value per dimension: 300 by 200 against a minimum hint of 320 by
  // 180 becomes 320 by 200.
  widget_->setFixedSize(size.expandedTo(widget_->minimumSizeHint()));
}

void Window::set_min_size(Size size) {
  // Remembered even for a window of fixed size, so apply_style() can use it if the window becomes
  // resizable later.
  min_size_ = size;
  if (style_mask_ & window_style::resizable) {
    widget_->setMinimumSize(static_cast<int>(size.width), static_cast<int>(size.height));
  }
}

void Window::center() {
  const QScreen* screen = widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Uses the frame including the title bar, and the screen area left free by panels. A 500 by 400
  // frame in an area of 1920 by 1040 at the origin lands at (710, 320).
  QRect geometry = widget_->frameGeometry();
  geometry.moveCenter(screen->availableGeometry().center());
  widget_->move(geometry.topLeft());
}

namespace {

// The offscreen platform keeps no stacking order and says so on every raise.
void bring_to_front(QWidget* widget) {
  if (QGuiApplication::platformName() != "offscreen") widget->raise();
}

}  // namespace

void Window::make_key_and_order_front() {
  // The content may have grown since the size was last pinned, so it is fitted again before
  // showing.
  if (!(style_mask_ & window_style::resizable)) fix_size(widget_->size());
  widget_->show();
  bring_to_front(widget_);
  widget_->activateWindow();
}

void Window::order_front_regardless() {
  if (!(style_mask_ & window_style::resizable)) fix_size(widget_->size());
  widget_->show();
  bring_to_front(widget_);
}

void Window::order_out() {
  widget_->hide();
}

bool Window::is_visible() const {
  return widget_->isVisible();
}

bool Window::is_key_window() const {
  return QApplication::activeWindow() == widget_;
}

void Window::close() {
  // Qt delivers the close event inside widget_->close(), so the flag needs to hold only for that
  // call; should_close() reads it and skips the question.
  closing_without_asking_ = true;
  widget_->close();
  closing_without_asking_ = false;
}

void Window::perform_close() {
  widget_->close();
}

// The delegate is asked first, and the controller only if the delegate is absent or lacks the
// selector; a single answer decides. If neither implements it, the window may close.
bool Window::should_close() {
  if (closing_without_asking_) return true;
  Object* asked = delegate_;
  if (!asked || !asked->responds_to("window_should_close:")) {
    asked = static_cast<Object*>(controller_);
  }
  if (asked && asked->responds_to("window_should_close:")) {
    return is_truthy(asked->perform("window_should_close:", Value::borrowed(this)));
  }
  return true;
}

void Window::will_close() {
  if (delegate_ && delegate_->responds_to("window_will_close:")) {
    delegate_->perform("window_will_close:", Value::borrowed(this));
  }
  Object* controller = static_cast<Object*>(controller_);
  // Unlike the question in should_close(), this notice goes to both. The comparison stops one
  // object serving in both roles from hearing it twice.
  if (controller && controller != delegate_ && controller->responds_to("window_will_close:")) {
    controller->perform("window_will_close:", Value::borrowed(this));
  }
}

// Qt's focus widget wins if it maps to a view of this window. The remembered choice covers a view
// whose widget did not take the focus; being weak, it yields nothing once that view has died or
// moved to another window.
View* Window::first_responder() const {
  if (QWidget* focus = widget_->focusWidget()) {
    View* view = View::view_for_widget(focus);
    if (view && view->window() == this) return view;
  }
  auto chosen = chosen_first_responder_.lock();
  if (chosen && chosen->window() == this) return chosen.get();
  return nullptr;
}

bool Window::make_first_responder(View* view) {
  if (!view) {
    chosen_first_responder_.reset();
    if (QWidget* focus = widget_->focusWidget()) focus->clearFocus();
    return true;
  }
  if (view->window() != this) return false;
  chosen_first_responder_ = view->weak_from_this();
  view->focus_widget()->setFocus(Qt::OtherFocusReason);
  return true;
}

void Window::miniaturize() {
  if (style_mask_ & window_style::miniaturizable) widget_->showMinimized();
}

void Window::zoom() {
  if (!(style_mask_ & window_style::resizable)) return;
  widget_->isMaximized() ? widget_->showNormal() : widget_->showMaximized();
}

bool Window::validate_menu_item(const Value& item) const {
  const std::string action = MenuItem::action_of(item);
  // The bit test converts to bool: a mask with miniaturizable gives 4, hence true. Commands not
  // named here stay enabled.
  if (action == "perform_miniaturize:") return style_mask_ & window_style::miniaturizable;
  if (action == "perform_zoom:") return style_mask_ & window_style::resizable;
  return true;
}

void Window::set_has_main_menu(bool has_main_menu) {
  // Set before set_menu(), which reads it to choose between a bar and bare key equivalents.
  has_main_menu_ = has_main_menu;
  set_menu(Application::shared().main_menu());
}

void Window::set_menu(Menu* menu) {
  if (menu_bar_) {
    content_layout(widget_)->setMenuBar(nullptr);
    delete menu_bar_;
    menu_bar_ = nullptr;
  }
  // Clears key equivalents and the F10 action left by an earlier menu, so shortcuts do not pile
  // up. actions() returns its list by value, so removing while looping is sound.
  for (QAction* action : widget_->actions()) widget_->removeAction(action);
  if (!menu) return;
  if (!has_main_menu_) {
    // No bar of its own, but the menus' keys (Ctrl+W, Ctrl+Q, ...) still work here.
    menu->add_key_equivalents_to(widget_);
    return;
  }
  menu_bar_ = menu->make_menu_bar(widget_);
  content_layout(widget_)->setMenuBar(menu_bar_);
  // F10 opens the first menu, so the bar is reachable by keyboard from wherever the focus is.
  auto* open_bar = new QAction(menu_bar_);
  open_bar->setShortcut(QKeySequence(Qt::Key_F10));
  open_bar->setShortcutContext(Qt::WindowShortcut);
  // The bar is parent of the action and context of the connection, so deleting the bar in a later
  // set_menu() ends both.
  QObject::connect(open_bar, &QAction::triggered, menu_bar_, [bar = menu_bar_] {
    if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().first());
  });
  // A shortcut fires only for an action attached to a widget; the window's widget makes it work
  // throughout the window.
  widget_->addAction(open_bar);
}

}  // namespace brivane
