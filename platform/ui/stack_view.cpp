/*
 * Keeps three ordered lists of views, one per gravity area, and mirrors them in a single
 * QBoxLayout that is emptied and refilled after each change. Adding puts the view in its list and,
 * where needed, in the view tree; removal goes through the view tree, and the
 * will_remove_subview() hook then cleans up the lists. Views pinned to the full breadth are
 * remembered by address, so an address must leave that set when its view leaves the stack.
 */
#include "platform/ui/stack_view.h"

#include <QBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brivane {

namespace {

std::size_t area_index(StackGravity gravity) {
  switch (gravity) {
    case StackGravity::leading:
      return 0;
    case StackGravity::center:
      return 1;
    case StackGravity::trailing:
      return 2;
  }
  return 2;
}

}  // namespace

const SelectorTable& StackView::class_selectors() {
  static const SelectorTable table(&View::class_selectors(), {});
  return table;
}

StackView::StackView(Orientation orientation) : orientation_(orientation) {
  // Constructed with the widget as parent, the layout becomes that widget's layout and is owned by
  // it.
  layout_ = new QBoxLayout(QBoxLayout::LeftToRight, widget());
  rebuild_layout();
}

StackView::~StackView() {
  // The arranged views are subviews: View's destructor releases them.
  for (auto& a : areas_) a.clear();
}

std::vector<std::shared_ptr<View>>& StackView::area(StackGravity gravity) {
  return areas_[area_index(gravity)];
}

const std::vector<std::shared_ptr<View>>& StackView::area(StackGravity gravity) const {
  return areas_[area_index(gravity)];
}

void StackView::set_orientation(Orientation orientation) {
  orientation_ = orientation;
  rebuild_layout();
}

void StackView::set_spacing(double spacing) {
  spacing_ = spacing;
  rebuild_layout();
}

void StackView::set_edge_insets(EdgeInsets insets) {
  insets_ = insets;
  rebuild_layout();
}

void StackView::set_alignment(StackAlignment alignment) {
  alignment_ = alignment;
  rebuild_layout();
}

// A view the stack doesn't arrange is never pinned, since no later removal would clear its address
// from the set.
void StackView::set_fills_breadth(const View& view, bool fills) {
  if (fills && gravity_of(view)) {
    filling_.insert(&view);
  } else {
    filling_.erase(&view);
  }
  rebuild_layout();
}

bool StackView::is_filling_breadth(const View& view) const {
  return filling_.contains(&view);
}

void StackView::add_view(std::shared_ptr<View> view, StackGravity gravity) {
  // Past the end of the area: the view goes last, also when it already stood in this area.
  const std::size_t end = area(gravity).size();
  insert_view(std::move(view), end, gravity);
}

// The index counts after the view has been taken from its old place. Moving also ends a breadth
// pin, because forget() erases it.
void StackView::insert_view(std::shared_ptr<View> view, std::size_t index, StackGravity gravity) {
  if (!view) throw Error("insert_view: no view given", Error::Kind::argument);
  // Must be read before forget(), which removes the view from the lists.
  const bool was_arranged = gravity_of(*view).has_value();
  forget(*view);
  auto& list = area(gravity);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), view);
  // A view moved within the stack is already a subview and isn't added again.
  if (!was_arranged || view->superview() != this) add_subview(view);
  rebuild_layout();
  did_change_value_for_key("views");
}

// Leaves the lists alone; will_remove_subview() does that work, so views that leave by another
// path are handled in the same way.
void StackView::remove_view(View& view) {
  if (!gravity_of(view)) return;
  view.remove_from_superview();
}

void StackView::set_views(const std::vector<std::shared_ptr<View>>& views, StackGravity gravity) {
  // Iterates over a copy, because each removal shrinks the area's own list. The copy also keeps
  // the old views alive during the loop.
  for (const auto& old : std::vector<std::shared_ptr<View>>(area(gravity))) remove_view(*old);
  for (const auto& view : views) add_view(view, gravity);
}

std::vector<std::shared_ptr<View>> StackView::views() const {
  std::vector<std::shared_ptr<View>> all;
  for (const auto& a : areas_) all.insert(all.end(), a.begin(), a.end());
  return all;
}

std::vector<std::shared_ptr<View>> StackView::views_in_gravity(StackGravity gravity) const {
  return area(gravity);
}

// Views are matched by address; no value means the stack doesn't arrange the view.
std::optional<StackGravity> StackView::gravity_of(const View& view) const {
  const StackGravity gravities[] = {StackGravity::leading, StackGravity::center,
                                    StackGravity::trailing};
  for (StackGravity g : gravities) {
    const auto& list = area(g);
    if (std::any_of(list.begin(), list.end(), [&](const auto& v) { return v.get() == &view; })) {
      return g;
    }
  }
  return std::nullopt;
}

void StackView::forget(const View& view) {
  filling_.erase(&view);
  for (auto& a : areas_) {
    std::erase_if(a, [&](const std::shared_ptr<View>& v) { return v.get() == &view; });
  }
}

// Subviews that were never arranged pass without a rebuild or a notification. The widget is taken
// from the layout while the view is still listed; forget() may drop the stack's reference, so the
// caller has to keep the view alive.
void StackView::will_remove_subview(View& subview) {
  if (!gravity_of(subview)) return;
  layout_->removeWidget(subview.widget());
  forget(subview);
  rebuild_layout();
  did_change_value_for_key("views");
}

// Deleting a layout item leaves its widget alive, so the layout can be emptied and refilled with
// the same widgets.
void StackView::rebuild_layout() {
  while (QLayoutItem* item = layout_->takeAt(0)) delete item;
  const bool horizontal = orientation_ == Orientation::horizontal;
  layout_->setDirection(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // Spacing is rounded to the nearest pixel, while the insets below lose their fraction: 7.6 gives
  // a spacing of 8 but an inset of 7.
  layout_->setSpacing(static_cast<int>(std::lround(spacing_)));
  layout_->setContentsMargins(static_cast<int>(insets_.left), static_cast<int>(insets_.top),
                              static_cast<int>(insets_.right), static_cast<int>(insets_.bottom));
  Qt::Alignment across;  // none: the layout stretches the widget over the breadth
  // Alignment concerns the axis across the stack, so a row uses top and bottom where a column uses
  // left and right.
  switch (alignment_) {
    case StackAlignment::fill:
      break;
    case StackAlignment::leading:
      across = horizontal ? Qt::AlignTop : Qt::AlignLeft;
      break;
    case StackAlignment::center:
      across = horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
      break;
    case StackAlignment::trailing:
      across = horizontal ? Qt::AlignBottom : Qt::AlignRight;
      break;
  }
  const auto add = [&](const std::vector<std::shared_ptr<View>>& views) {
    for (const auto& v : views) {
      // An empty alignment makes the layout stretch the widget, which is how a pinned view
      // overrides the stack's alignment.
      layout_->addWidget(v->widget(), 0, is_filling_breadth(*v) ? Qt::Alignment() : across);
    }
  };
  add(area(StackGravity::leading));
  // The views have stretch 0, so spare length goes to these gaps. With a center area two equal
  // gaps share it: in a length of 400 with areas of 100, 60 and 40, spacing aside, each gap gets
  // 100 and the center starts at 200. It is thus centred between its neighbours, not in the stack.
  layout_->addStretch(1);
  if (!area(StackGravity::center).empty()) {
    add(area(StackGravity::center));
    layout_->addStretch(1);
  }
  add(area(StackGravity::trailing));
  layout_->invalidate();
}

}  // namespace brivane
