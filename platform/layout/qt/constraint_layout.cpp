/*
 * Turns the constraint solver's answers into Qt sizes and child geometries. The subviews come from
 * the container's child widgets, each mapped to a LayoutItem through a process-wide registry,
 * while items_ only serves QLayout's item interface. The size queries cache what they solve, and
 * setGeometry keeps one solver in fit_ and hands it the new size on later calls. invalidate drops
 * all of these, so it has to run whenever constraints or children change.
 */
#include "platform/layout/qt/constraint_layout.h"

#include <QWidget>
#include <cmath>
#include <iostream>
#include <unordered_map>

#include "platform/layout/qt/widget_layout_item.h"

namespace brivane {

namespace {

// Holds plain pointers and owns neither widgets nor items. The function-local static is built on
// first use.
std::unordered_map<const QWidget*, LayoutItem*>& registry() {
  static std::unordered_map<const QWidget*, LayoutItem*> items;
  return items;
}

int rounded(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

LayoutItem* ConstraintLayout::layout_item(const QWidget* widget) {
  if (!widget) return nullptr;
  const auto it = registry().find(widget);
  // A registration wins over the widget's own LayoutItem base; the cast gives nullptr for a plain
  // widget.
  if (it != registry().end()) return it->second;
  return dynamic_cast<LayoutItem*>(const_cast<QWidget*>(widget));
}

void ConstraintLayout::set_layout_item(const QWidget* widget, LayoutItem* item) {
  if (item) {
    registry()[widget] = item;
  } else {
    registry().erase(widget);
  }
}

ConstraintLayout::ConstraintLayout(QWidget* container) : QLayout(container) {
  setContentsMargins(0, 0, 0, 0);
}

// Needs a container widget. The first call may create an item, which registers itself, so later
// calls find the same one.
LayoutItem& ConstraintLayout::container_item() const {
  return *WidgetLayoutItem::of(parentWidget());
}

ConstraintLayout::~ConstraintLayout() {
  while (!items_.isEmpty()) delete items_.takeFirst();
}

void ConstraintLayout::addItem(QLayoutItem* item) {
  items_.append(item);
  invalidate();
}

QLayoutItem* ConstraintLayout::itemAt(int index) const {
  // value gives nullptr for an index out of range, which is how Qt's loops over a layout find the
  // end.
  return items_.value(index);
}

QLayoutItem* ConstraintLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  // Ownership passes to the caller, so the destructor no longer deletes this item.
  QLayoutItem* item = items_.takeAt(index);
  invalidate();
  return item;
}

int ConstraintLayout::count() const {
  return static_cast<int>(items_.size());
}

std::vector<std::pair<LayoutItem*, QWidget*>> ConstraintLayout::subviews() const {
  std::vector<std::pair<LayoutItem*, QWidget*>> result;
  const QWidget* container = parentWidget();
  if (!container) return result;
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Dialogs and other child windows are positioned on their own, not inside the container.
    if (!widget || widget->isWindow()) continue;
    if (LayoutItem* item = layout_item(widget)) result.emplace_back(item, widget);
  }
  return result;
}

std::vector<LayoutItem*> ConstraintLayout::subview_items() const {
  std::vector<LayoutItem*> items;
  for (const auto& [item, widget] : subviews()) items.push_back(item);
  return items;
}

bool ConstraintLayout::is_right_to_left() const {
  return parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
}

QSize ConstraintLayout::solved_size(ContainerLayoutSolver::Sizing sizing) const {
  // Only the layout itself reports broken constraints; the sizing passes would repeat them.
  const ContainerLayoutSolver solver(
      container_item(), subview_items(),
      {.sizing = sizing, .size = {}, .report = nullptr, .right_to_left = is_right_to_left()});
  const LayoutSize size = solver.container_size();
  // Rounds up so that content fits, but forgives solver noise: 100.0000001 becomes 100, while
  // 100.2 becomes 101.
  return QSize(std::max(0, static_cast<int>(std::ceil(size.width - 1e-6))),
               std::max(0, static_cast<int>(std::ceil(size.height - 1e-6))));
}

QSize ConstraintLayout::minimumSize() const {
  if (!minimum_) {
    // The compressed solution may come out smaller than the required one in either direction, so
    // the larger of each is taken.
    minimum_ =
        solved_size(ContainerLayoutSolver::Sizing::compressed).expandedTo(required_minimum_size());
  }
  return *minimum_;
}

QSize ConstraintLayout::required_minimum_size() const {
  if (!required_minimum_) {
    required_minimum_ = solved_size(ContainerLayoutSolver::Sizing::minimum);
  }
  return *required_minimum_;
}

QSize ConstraintLayout::sizeHint() const {
  if (!preferred_) {
    // Widening by minimumSize keeps hint >= minimum >= required minimum in both directions.
    preferred_ = solved_size(ContainerLayoutSolver::Sizing::preferred).expandedTo(minimumSize());
  }
  return *preferred_;
}

void ConstraintLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const auto children = subviews();
  // A mere resize reuses the solver. A new one is built only after invalidate, with sizing and
  // report left at their defaults, unlike in solved_size.
  if (!fit_) {
    std::vector<LayoutItem*> items;
    for (const auto& [item, widget] : children) items.push_back(item);
    const ContainerLayoutSolver::Options options{
        .size = {static_cast<double>(rect.width()), static_cast<double>(rect.height())},
        .right_to_left = is_right_to_left()};
    fit_ = std::make_shared<ContainerLayoutSolver>(container_item(), items, options);
  }
  const std::shared_ptr<ContainerLayoutSolver> solver = fit_;
  solver->set_container_size(
      {static_cast<double>(rect.width()), static_cast<double>(rect.height())});
  for (const auto& [item, widget] : children) {
    if (!solver->places(item)) continue;
    const LayoutRect frame = solver->frame(item);
    // Rounding the edges rather than the sizes keeps neighbours that touch touching.
    const int left = rounded(rect.x() + frame.x);
    const int top = rounded(rect.y() + frame.y);
    // With rect.x() 0, x 10.4 and width 20.4, left is 10 and right is 31, so the widget is 21 wide
    // and a neighbour starting at 30.8 also begins at 31.
    const int right = rounded(rect.x() + frame.x + frame.width);
    const int bottom = rounded(rect.y() + frame.y + frame.height);
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
  }
}

void ConstraintLayout::invalidate() {
  // The caches go before the base call, so anything it sets off computes fresh sizes.
  fit_.reset();
  minimum_.reset();
  required_minimum_.reset();
  preferred_.reset();
  QLayout::invalidate();
}

}  // namespace brivane
