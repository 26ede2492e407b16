#include "platform/ui/popover.h"

#include <QWidget>

#include "platform/ui/qt_conversions.h"
#include "platform/ui/view.h"

namespace brivane {

const SelectorTable& Popover::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(), {});
  return table;
}

Popover::Popover() : window_(new QWidget(nullptr, Qt::Popup)) {}

Popover::~Popover() {
  // The content view owns its widget: take it out before the window goes.
  if (content_ && content_->widget()) content_->widget()->setParent(nullptr);
  delete window_;
}

void Popover::set_content_view(std::shared_ptr<View> view) {
  if (content_ && content_->widget()) content_->widget()->setParent(nullptr);
  content_ = std::move(view);
  if (!content_) return;
  if (content_->superview()) content_->remove_from_superview();
  content_->widget()->setParent(window_);
  content_->widget()->move(0, 0);
  content_->widget()->show();
}

void Popover::show_relative_to_rect(const Rect& rect, View& positioning_view, RectEdge edge) {
  const Size size = content_ ? content_->frame().size : Size{0, 0};
  window_->resize(static_cast<int>(size.width), static_cast<int>(size.height));
  const QRect anchor = to_qrect(rect);
  QWidget* base = positioning_view.widget();
  QPoint at;
  switch (edge) {
    case RectEdge::max_x:
      at = base->mapToGlobal(QPoint(anchor.right() + 1, anchor.center().y())) -
           QPoint(0, window_->height() / 2);
      break;
    case RectEdge::min_x:
      at = base->mapToGlobal(QPoint(anchor.left(), anchor.center().y())) -
           QPoint(window_->width(), window_->height() / 2);
      break;
    case RectEdge::min_y:
      at = base->mapToGlobal(QPoint(anchor.center().x(), anchor.top())) -
           QPoint(window_->width() / 2, window_->height());
      break;
    case RectEdge::max_y:
      at = base->mapToGlobal(QPoint(anchor.center().x(), anchor.bottom() + 1)) -
           QPoint(window_->width() / 2, 0);
      break;
  }
  // The content area, not the window frame, touches the rectangle.
  window_->setGeometry(QRect(at, window_->size()));
  window_->show();
}

void Popover::close() {
  window_->hide();
}

bool Popover::is_shown() const {
  return window_->isVisible();
}

Rect Popover::screen_frame() const {
  return from_qrect(window_->geometry());
}

}  // namespace brivane
