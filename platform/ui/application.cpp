#include "platform/ui/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "platform/ui/event_entry.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_controller.h"

namespace brivane {

struct Application::ModalRun {
  explicit ModalRun(Window* w) : window(w) {}
  Window* window;
  QEventLoop loop;
  std::int64_t code = modal_response::abort;
  bool done = false;
};

const SelectorTable& Application::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"terminate:", brivane::action(&Application::terminate)},
       {"stop_modal", brivane::action(&Application::stop_modal)},
       {"abort_modal", brivane::action(&Application::abort_modal)},
       {"stop_modal_with_code:",
        [](Object& self, const Value& code) {
          static_cast<Application&>(self).stop_modal_with_code(code.int_or(modal_response::stop));
          return Value();
        }},
       {"arrange_in_front:", brivane::action(&Application::arrange_in_front)},
       {"delegate", [](Object& self, const Value&) {
          return Value::borrowed(static_cast<Application&>(self).delegate());
        }}});
  return table;
}

Application& Application::shared() {
  // Never destroyed: the delegate and the menus must not outlive the QApplication in the
  // destruction order of statics.
  static Application* application = new Application();
  return *application;
}

// ---- Actions ----

Object* Application::target_for_action(std::string_view action, Object* target,
                                       Object* sender) const {
  if (action.empty()) return nullptr;
  if (target) return target->responds_to(action) ? target : nullptr;

  View* sender_view = dynamic_cast<View*>(sender);
  Window* window = sender_view ? sender_view->window() : key_window();
  View* start = window ? window->first_responder() : nullptr;
  if (!start) start = sender_view;
  for (View* v = start; v; v = v->superview()) {
    if (v->responds_to(action)) return v;
  }
  if (window) {
    if (window->responds_to(action)) return window;
    Object* controller = window->window_controller();
    if (controller && controller->responds_to(action)) return controller;
  }
  auto* self = const_cast<Application*>(this);
  if (self->responds_to(action)) return self;
  if (delegate_ && delegate_->responds_to(action)) return delegate_.get();
  return nullptr;
}

bool Application::send_action(std::string_view action, Object* target, Object* sender) {
  Object* receiver = target_for_action(action, target, sender);
  if (!receiver) return false;
  receiver->perform(action, Value::borrowed(sender));
  return true;
}

// ---- Windows ----

std::vector<Window*> Application::windows() const {
  return Window::all_windows();
}

Window* Application::key_window() const {
  QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  for (Window* w : Window::all_windows()) {
    if (w->widget() == active) return w;
  }
  return nullptr;
}

// ---- The event loop ----

int Application::run() {
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QTimer::singleShot(0, [this] {
    run_event_entry("application_did_finish_launching", [this] {
      if (delegate_ && delegate_->responds_to("application_did_finish_launching:")) {
        delegate_->perform("application_did_finish_launching:", Value::borrowed(this));
      }
    });
  });
  return QApplication::exec();
}

void Application::terminate(const Value&) {
  if (delegate_ && delegate_->responds_to("application_will_terminate:")) {
    delegate_->perform("application_will_terminate:", Value::borrowed(this));
  }
  for (ModalRun* run : modal_runs_) {
    run->done = true;
    run->loop.quit();
  }
  QCoreApplication::quit();
}

std::int64_t Application::run_modal_for_window(Window& window) {
  ModalRun run(&window);
  modal_runs_.push_back(&run);
  QWidget* widget = window.widget();
  const Qt::WindowModality before = widget->windowModality();
  // Modality takes effect when the window is shown.
  if (widget->isVisible()) widget->hide();
  widget->setWindowModality(Qt::ApplicationModal);
  window.make_key_and_order_front();
  if (!run.done) run.loop.exec();
  std::erase(modal_runs_, &run);
  if (widget->isVisible()) {
    widget->hide();
    widget->setWindowModality(before);
    widget->show();
  } else {
    widget->setWindowModality(before);
  }
  return run.code;
}

void Application::stop_modal_with_code(std::int64_t code) {
  if (modal_runs_.empty()) return;
  ModalRun* run = modal_runs_.back();
  run->code = code;
  run->done = true;
  run->loop.quit();
}

Window* Application::modal_window() const {
  return modal_runs_.empty() ? nullptr : modal_runs_.back()->window;
}

void Application::window_did_close(Window& window) {
  for (ModalRun* run : modal_runs_) {
    if (run->window == &window && !run->done) {
      run->code = modal_response::abort;
      run->done = true;
      run->loop.quit();
    }
  }
  const auto windows = Window::all_windows();
  const bool others_visible = std::any_of(
      windows.begin(), windows.end(), [&](Window* w) { return w != &window && w->is_visible(); });
  if (others_visible || !delegate_) return;
  if (!delegate_->responds_to("application_should_terminate_after_last_window_closed:")) return;
  if (is_truthy(delegate_->perform("application_should_terminate_after_last_window_closed:",
                                   Value::borrowed(this)))) {
    terminate();
  }
}

void Application::beep() {
  QApplication::beep();
}

// ---- Menus and icon ----

namespace {

// A key equivalent fires only while its item is enabled, and the items' state is otherwise
// brought up to date only when a menu opens: before Qt looks for a shortcut, the menus are asked
// again, so a key does what the menu would offer at that moment.
class ShortcutValidation : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every key equivalent holds Ctrl, Alt or Meta; plain typing is left alone.
    constexpr auto chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->type() == QEvent::ShortcutOverride &&
        (static_cast<QKeyEvent*>(event)->modifiers() & chords)) {
      if (Menu* menu = Application::shared().main_menu())
        run_event_entry("menu validation", [menu] { menu->update_all(); });
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void Application::arrange_in_front(const Value&) {
  for (Window* w : Window::all_windows())
    if (w->is_visible()) w->widget()->raise();
}

void Application::set_main_menu(std::shared_ptr<Menu> menu) {
  static ShortcutValidation* validation = nullptr;
  if (!validation && QApplication::instance()) {
    validation = new ShortcutValidation(QApplication::instance());
    QApplication::instance()->installEventFilter(validation);
  }
  main_menu_ = std::move(menu);
  for (Window* w : Window::all_windows()) w->set_menu(main_menu_.get());
}

void Application::set_application_icon_image(std::shared_ptr<Image> icon) {
  icon_ = std::move(icon);
  if (icon_ && icon_->is_valid()) {
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon_->qimage())));
  }
}

}  // namespace brivane
