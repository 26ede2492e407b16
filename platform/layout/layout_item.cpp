/*
 * Keeps both sides of the link between items and constraints in step: an item shares ownership of
 * the constraints in installed_, each of which points back through holder_, while referrers_ lists
 * the constraints that name the item without owning them. Adding checks a whole list first and
 * then installs one by one; moving and removing both go through uninstall. Adding or removing
 * constraints calls set_needs_layout on the holder, whereas changed priorities and a changed mask
 * flag call it on the superview.
 */
#include "platform/layout/layout_item.h"

#include <algorithm>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/layout_error.h"

namespace brivane {

LayoutItem::~LayoutItem() {
  // A copy, so the loop does not depend on what forget_item does to referrers_.
  const auto referrers = referrers_;
  for (LayoutConstraint* constraint : referrers) {
    // Keeps the constraint alive while it is taken off its holder, which may own the last
    // reference.
    const auto keep = constraint->shared_from_this();
    constraint->forget_item(this);
    LayoutItem* holder = constraint->holder_;
    if (holder && holder != this) holder->uninstall(*constraint);
  }
  referrers_.clear();
  // Other owners may keep these constraints, so clearing holder_ leaves them inactive instead of
  // pointing at a destroyed item.
  for (const auto& constraint : installed_) constraint->holder_ = nullptr;
  installed_.clear();
}

LayoutSize LayoutItem::intrinsic_content_size() const {
  return {no_intrinsic_metric, no_intrinsic_metric};
}

LayoutSize LayoutItem::minimum_layout_size() const {
  return {no_intrinsic_metric, no_intrinsic_metric};
}

LayoutSize LayoutItem::maximum_layout_size() const {
  return {no_intrinsic_metric, no_intrinsic_metric};
}

LayoutRect LayoutItem::layout_frame() const {
  return {};
}

LayoutPriority LayoutItem::content_hugging_priority(LayoutAxis axis) const {
  return hugging_[static_cast<int>(axis)];
}

void LayoutItem::set_content_hugging_priority(LayoutPriority priority, LayoutAxis axis) {
  hugging_[static_cast<int>(axis)] = priority;
  notify_superview();
}

LayoutPriority LayoutItem::content_compression_resistance_priority(LayoutAxis axis) const {
  return compression_[static_cast<int>(axis)];
}

void LayoutItem::set_content_compression_resistance_priority(LayoutPriority priority,
                                                             LayoutAxis axis) {
  compression_[static_cast<int>(axis)] = priority;
  notify_superview();
}

void LayoutItem::set_translates_autoresizing_mask_into_constraints(bool on) {
  if (translates_mask_ == on) return;
  translates_mask_ = on;
  notify_superview();
}

void LayoutItem::notify_superview() {
  if (LayoutItem* superview = layout_superview()) superview->set_needs_layout();
}

void LayoutItem::check_installable(const LayoutConstraint& constraint) const {
  // A null second item passes, as in width >= 200, but a null first item is refused.
  const bool inside =
      constraint.first_item() && constraint.first_item()->is_descendant_of(this) &&
      (!constraint.second_item() || constraint.second_item()->is_descendant_of(this));
  if (!inside) {
    throw LayoutError("Unable to install constraint",
                      "The constraint " + constraint.equation() + " names an item outside '" +
                          layout_name() + "' and the items below it.");
  }
}

// Leaves this item's set_needs_layout to the caller. The old holder has to let go first, since its
// uninstall sets holder_ to null and would undo the new value.
void LayoutItem::install(const std::shared_ptr<LayoutConstraint>& constraint) {
  if (constraint->holder_ == this) return;
  if (constraint->holder_) constraint->holder_->uninstall(*constraint);
  installed_.push_back(constraint);
  constraint->holder_ = this;
}

bool LayoutItem::uninstall(const LayoutConstraint& constraint) {
  const auto it = std::find_if(installed_.begin(), installed_.end(),
                               [&](const auto& c) { return c.get() == &constraint; });
  if (it == installed_.end()) return false;
  // The list may hold the last reference, so this copy keeps the constraint alive until holder_ is
  // cleared.
  const auto keep = *it;
  installed_.erase(it);
  keep->holder_ = nullptr;
  set_needs_layout();
  return true;
}

void LayoutItem::add_constraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  add_constraints({constraint});
}

void LayoutItem::add_constraints(const LayoutConstraintList& constraints) {
  // Checking the whole list before installing anything means a throw leaves every holder as it
  // was. Null entries are skipped in both loops.
  for (const auto& constraint : constraints) {
    if (constraint) check_installable(*constraint);
  }
  bool changed = false;
  for (const auto& constraint : constraints) {
    // A constraint listed twice is installed once, since install has already set holder_ to this
    // item.
    if (!constraint || constraint->holder_ == this) continue;
    install(constraint);
    changed = true;
  }
  if (changed) set_needs_layout();
}

void LayoutItem::remove_constraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  if (constraint) uninstall(*constraint);
}

void LayoutItem::remove_constraints(const LayoutConstraintList& constraints) {
  for (const auto& constraint : constraints) remove_constraint(constraint);
}

void LayoutItem::remove_constraints_held_outside() {
  // Collected first, because uninstall can drop a last reference and calls the virtual
  // set_needs_layout, and neither may disturb the walk over referrers_.
  std::vector<std::shared_ptr<LayoutConstraint>> outside;
  for (LayoutConstraint* constraint : referrers_) {
    LayoutItem* holder = constraint->holder_;
    if (holder && !holder->is_descendant_of(this))
      outside.push_back(constraint->shared_from_this());
  }
  for (const auto& constraint : outside) {
    if (constraint->holder_) constraint->holder_->uninstall(*constraint);
  }
}

bool LayoutItem::is_descendant_of(const LayoutItem* ancestor) const {
  // A null ancestor gives false, because the loop ends before a null item is compared.
  for (const LayoutItem* item = this; item; item = item->layout_superview()) {
    if (item == ancestor) return true;
  }
  return false;
}

LayoutItem* LayoutItem::nearest_common_ancestor(LayoutItem* a, LayoutItem* b) {
  if (!a) return b;
  if (!b) return a;
  // Climbs from a, so the first match is the lowest. With a label inside a box and a button beside
  // that box, the label and the box fail and the box's superview is returned.
  for (LayoutItem* candidate = a; candidate; candidate = candidate->layout_superview()) {
    if (b->is_descendant_of(candidate)) return candidate;
  }
  return nullptr;
}

}  // namespace brivane
