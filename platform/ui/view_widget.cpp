/*
 * Carries Qt events into a View and the view's answers back to Qt. The helpers translate events
 * and drag actions into the platform's own types, and the handlers call the matching view hook
 * inside run_event_entry, under a label made from the class and hook names. Results start out as
 * unhandled or refused, so a hook that does not finish leaves that answer in place. Handlers test
 * owner_ first, because forget_owner can clear it while the widget still receives events.
 */
#include "platform/ui/view_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

#include "platform/ui/deferred_release.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/key_event.h"
#include "platform/ui/qt_conversions.h"
#include "platform/ui/view.h"

namespace brivane {

namespace {

// Uses button(), the button that caused the event: on a release, buttons() no longer contains it.
// position() is relative to the widget, which matches the view's top-left bounds coordinates.
MouseEvent mouse_event_of(const QMouseEvent& event, int click_count) {
  return MouseEvent{Point{event.position().x(), event.position().y()}, click_count,
                    modifier_flags_of_qt(event.modifiers().toInt()),
                    event.button() == Qt::RightButton};
}

// The absolute path a dragged URL names on this machine; "" for any other URL (another scheme,
// a file on another host, a relative path), which a drop never receives.
QString local_path_of(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  const QString host = url.host();
  if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
    return {};
  const QString path = host.isEmpty() ? url.toLocalFile() : url.path();
  return path.startsWith(u'/') ? path : QString();
}

// Keeps only URLs that name local paths, so file_names can be shorter than the dragged list, or
// empty.
DraggingInfo dragging_info_of(const QDropEvent& event) {
  DraggingInfo info;
  if (event.mimeData()) {
    for (const QUrl& url : event.mimeData()->urls()) {
      const QString path = local_path_of(url);
      if (!path.isEmpty()) info.file_names.push_back(from_qstring(path));
    }
  }
  info.location = Point{event.position().x(), event.position().y()};
  unsigned mask = 0;
  if (event.possibleActions() & Qt::CopyAction) mask |= drag_operation::copy;
  if (event.possibleActions() & Qt::LinkAction) mask |= drag_operation::link;
  if (event.possibleActions() & Qt::MoveAction) mask |= drag_operation::move;
  info.source_operation_mask = mask;
  return info;
}

// Qt wants a single action, so the first match wins: copy | move becomes CopyAction. Qt has no
// generic action, so generic alone also becomes a copy.
Qt::DropAction drop_action_of(unsigned operation) {
  if (operation & drag_operation::copy) return Qt::CopyAction;
  if (operation & drag_operation::move) return Qt::MoveAction;
  if (operation & drag_operation::link) return Qt::LinkAction;
  if (operation & drag_operation::generic) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

std::string entry_name(View* view, const char* event) {
  return view->class_name() + " " + event;
}

}  // namespace

ViewWidget::ViewWidget(View* owner) : QWidget(nullptr), owner_(owner) {}

QSize ViewWidget::sizeHint() const {
  if (!owner_) return QWidget::sizeHint();
  // Qt layouts (a stack view's) size views by their intrinsic content size; a view without one
  // offers what its own layout needs, if it has one.
  const Size size = owner_->intrinsic_content_size();
  if (size.width < 0 && size.height < 0) return QWidget::sizeHint();
  // A negative dimension means no natural size and becomes -1, QSize's mark for an unset one.
  // Fractions round up so the content still fits: 40.2 by -1 gives 41 by -1.
  return QSize(size.width < 0 ? -1 : static_cast<int>(std::ceil(size.width)),
               size.height < 0 ? -1 : static_cast<int>(std::ceil(size.height)));
}

// The face is placed by the view rather than by a Qt layout, so its minimum has to be passed on
// here.
QSize ViewWidget::minimumSizeHint() const {
  if (owner_ && owner_->face()) return owner_->face()->minimumSizeHint();
  return QWidget::minimumSizeHint();
}

void ViewWidget::paintEvent(QPaintEvent* event) {
  if (!owner_) return;
  View* view = owner_;
  run_event_entry(entry_name(view, "draw"), [&] {
    // The painter lives inside the guarded call, so painting on the widget has ended before
    // paintEvent returns; the context goes first, as it was built on the painter.
    QPainter painter(this);
    GraphicsContext context(painter);
    view->draw(context, from_qrect(event->rect()));
  });
}

void ViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!owner_) return;
  View* view = owner_;
  run_event_entry(entry_name(view, "layout"), [&] { view->widget_did_resize(); });
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
  bool handled = false;
  if (owner_) {
    View* view = owner_;
    // A handler may drop the last other reference to the view, and the view deletes this widget
    // when it dies. Holding a reference past the call prevents that mid-event. lock() gives null,
    // where shared_from_this would throw, for a view no shared pointer owns.
    auto keep = view->weak_from_this().lock();
    // Qt's default double-click handler calls mousePressEvent, so the second press arrives here
    // with its own event type.
    const int clicks = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    run_event_entry(entry_name(view, "mouse_down"),
                    [&] { handled = view->mouse_down(mouse_event_of(*event, clicks)); });
    release_after_event(std::move(keep));
  }
  // Unhandled clicks go on to the superview, as Qt passes ignored events to the parent.
  event->setAccepted(handled);
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  bool handled = false;
  if (owner_) {
    View* view = owner_;
    auto keep = view->weak_from_this().lock();
    run_event_entry(entry_name(view, "mouse_up"),
                    [&] { handled = view->mouse_up(mouse_event_of(*event, 1)); });
    release_after_event(std::move(keep));
  }
  event->setAccepted(handled);
}

void ViewWidget::dragEnterEvent(QDragEnterEvent* event) {
  unsigned operation = drag_operation::none;
  if (owner_) {
    View* view = owner_;
    run_event_entry(entry_name(view, "dragging_entered"),
                    [&] { operation = view->dragging_entered(dragging_info_of(*event)); });
  }
  if (operation == drag_operation::none) {
    event->ignore();
    return;
  }
  // accept() keeps the action set here, whereas acceptProposedAction() would put back the one Qt
  // proposed.
  event->setDropAction(drop_action_of(operation));
  event->accept();
}

void ViewWidget::dragMoveEvent(QDragMoveEvent* event) {
  unsigned operation = drag_operation::none;
  if (owner_) {
    View* view = owner_;
    // Asked again on every move, so a view can accept over one part of its bounds and refuse over
    // another.
    run_event_entry(entry_name(view, "dragging_updated"),
                    [&] { operation = view->dragging_updated(dragging_info_of(*event)); });
  }
  if (operation == drag_operation::none) {
    event->ignore();
    return;
  }
  event->setDropAction(drop_action_of(operation));
  event->accept();
}

void ViewWidget::dragLeaveEvent(QDragLeaveEvent* event) {
  if (owner_) {
    View* view = owner_;
    run_event_entry(entry_name(view, "dragging_exited"), [&] { view->dragging_exited(); });
  }
  event->accept();
}

void ViewWidget::dropEvent(QDropEvent* event) {
  bool accepted = false;
  if (owner_) {
    View* view = owner_;
    auto keep = view->weak_from_this().lock();
    // The dragging info is rebuilt from the drop event, since nothing is kept from the earlier
    // enter and move events.
    run_event_entry(entry_name(view, "perform_drag_operation"),
                    [&] { accepted = view->perform_drag_operation(dragging_info_of(*event)); });
    release_after_event(std::move(keep));
  }
  event->setAccepted(accepted);
}

}  // namespace brivane
