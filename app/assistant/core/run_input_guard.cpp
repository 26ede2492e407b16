#include "app/assistant/core/run_input_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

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

class InputFilter : public QObject {
 public:
  explicit InputFilter(QWidget* window) : window_(window), guard_all_(window == nullptr) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!is_user_input(event->type())) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (!guard_all_ && (!window_ || widget->window() != window_)) return false;
    event->ignore();
    return true;
  }

 private:
  QPointer<QWidget> window_;
  bool guard_all_;
};

}  // namespace

RunInputGuard::RunInputGuard(View* view) {
  QWidget* window = view ? view->widget()->window() : nullptr;
  if (window && !window->isWindow()) window = nullptr;
  filter_ = std::make_unique<InputFilter>(window);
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
