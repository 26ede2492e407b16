#include "platform/layout/qt/widget_layout_item.h"

#include <QEvent>
#include <QLayout>

#include "platform/layout/qt/constraint_layout.h"

namespace brivane {

namespace {

double known(int value) {
  return value > 0 ? value : no_intrinsic_metric;
}

void invalidate_layout_of(QWidget* widget) {
  if (!widget) return;
  if (auto* layout = qobject_cast<ConstraintLayout*>(widget->layout())) layout->invalidate();
}

}  // namespace

LayoutItem* WidgetLayoutItem::of(QWidget* widget) {
  if (LayoutItem* item = ConstraintLayout::layout_item(widget)) return item;
  return new WidgetLayoutItem(widget);
}

WidgetLayoutItem::WidgetLayoutItem(QWidget* widget)
    : QObject(widget), key_(widget), widget_(widget) {
  ConstraintLayout::set_layout_item(widget, this);
  widget->installEventFilter(this);
}

WidgetLayoutItem::~WidgetLayoutItem() {
  if (ConstraintLayout::layout_item(key_) == this) ConstraintLayout::set_layout_item(key_, nullptr);
}

std::string WidgetLayoutItem::layout_name() const {
  if (!widget_) return "(destroyed widget)";
  const QString name = widget_->objectName();
  return name.isEmpty() ? widget_->metaObject()->className() : name.toStdString();
}

LayoutItem* WidgetLayoutItem::layout_superview() const {
  return widget_ ? ConstraintLayout::layout_item(widget_->parentWidget()) : nullptr;
}

LayoutSize WidgetLayoutItem::intrinsic_content_size() const {
  if (!widget_) return LayoutItem::intrinsic_content_size();
  const QSize hint = widget_->sizeHint();
  return {hint.width() >= 0 ? hint.width() : no_intrinsic_metric,
          hint.height() >= 0 ? hint.height() : no_intrinsic_metric};
}

LayoutSize WidgetLayoutItem::minimum_layout_size() const {
  if (!widget_) return LayoutItem::minimum_layout_size();
  QSize minimum = widget_->minimumSize();
  if (auto* constraints = qobject_cast<ConstraintLayout*>(widget_->layout())) {
    // Only what the nested constraints require; compression resistance is weighed by the
    // superview, through the size hint.
    minimum = minimum.expandedTo(constraints->required_minimum_size());
  } else if (QLayout* layout = widget_->layout()) {
    minimum = minimum.expandedTo(layout->totalMinimumSize());
  }
  return {known(minimum.width()), known(minimum.height())};
}

LayoutSize WidgetLayoutItem::maximum_layout_size() const {
  if (!widget_) return LayoutItem::maximum_layout_size();
  const QSize maximum = widget_->maximumSize();
  return {maximum.width() < QWIDGETSIZE_MAX ? maximum.width() : no_intrinsic_metric,
          maximum.height() < QWIDGETSIZE_MAX ? maximum.height() : no_intrinsic_metric};
}

LayoutRect WidgetLayoutItem::layout_frame() const {
  if (!widget_) return {};
  const QRect geometry = widget_->geometry();
  return {static_cast<double>(geometry.x()), static_cast<double>(geometry.y()),
          static_cast<double>(geometry.width()), static_cast<double>(geometry.height())};
}

void WidgetLayoutItem::set_needs_layout() {
  // During the widget's destruction the guard is already cleared, and nothing is laid out.
  if (!widget_) return;
  invalidate_layout_of(widget_);
  invalidate_layout_of(widget_->parentWidget());
}

bool WidgetLayoutItem::eventFilter(QObject* watched, QEvent* event) {
  // Qt announces a new parent only once it is set; the items above the widget then no longer
  // include the old superview, whose constraints on the widget go as they would on removal.
  if (watched == widget_ && event->type() == QEvent::ParentChange) {
    remove_constraints_held_outside();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace brivane
