#include "app/assistant/core/run_input_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

#include <utility>

#include "platform/ui/view.h"

namespace brivane {

namespace {

int active_guards = 0;

bool is_user_input(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// Closing the run's window, or the quit key in any window.
bool is_quit_wish(const QWidget& widget, const QEvent& event, bool in_run_window) {
  if (event.type() == QEvent::Close) return in_run_window && widget.isWindow();
  if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride) return false;
  return static_cast<const QKeyEvent&>(event).matches(QKeySequence::Quit) ||
         static_cast<const QKeyEvent&>(event).keyCombination() ==
             QKeyCombination(Qt::ControlModifier, Qt::Key_Q);
}

class InputFilter : public QObject {
 public:
  InputFilter(QWidget* window, std::function<void()> on_quit)
      : window_(window), guard_all_(window == nullptr), on_quit_(std::move(on_quit)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!is_user_input(event->type())) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    // Other windows wait too: a dialog they opened now (the preferences' Apply, say) would hold
    // the office's waits up, and a call could miss its deadline meanwhile.
    const bool in_run_window = guard_all_ || (window_ && widget->window() == window_);
    if (on_quit_ && is_quit_wish(*widget, *event, in_run_window)) {
      std::exchange(on_quit_, nullptr)();
    }
    // A key the window claims for itself triggers no menu shortcut (File > Open, say); the key
    // press that follows is dropped like any other.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
    } else {
      event->ignore();
    }
    return true;
  }

 private:
  QPointer<QWidget> window_;
  bool guard_all_;
  std::function<void()> on_quit_;
};

}  // namespace

RunInputGuard::RunInputGuard(View* view, std::function<void()> on_quit) {
  QWidget* window = view ? view->widget()->window() : nullptr;
  if (window && !window->isWindow()) window = nullptr;
  filter_ = std::make_unique<InputFilter>(window, std::move(on_quit));
  if (auto* app = QCoreApplication::instance()) app->installEventFilter(filter_.get());
  ++active_guards;
}

RunInputGuard::~RunInputGuard() {
  if (auto* app = QCoreApplication::instance()) {
    // Input that a wait left queued (processed without user input) is dropped here too, rather
    // than acting on the page the run ended on.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(filter_.get());
  }
  --active_guards;
}

bool RunInputGuard::is_active() {
  return active_guards > 0;
}

}  // namespace brivane
