#pragma once
// LayoutItem: what a constraint refers to. The view layer adapts its views to it: a name, the
// superview, the size the content needs, and the list of constraints installed on the item.

#include <memory>
#include <string>
#include <vector>

#include "platform/layout/layout_attribute.h"
#include "platform/layout/layout_geometry.h"
#include "platform/layout/layout_priority.h"

namespace brivane {

class LayoutConstraint;
using LayoutConstraintList = std::vector<std::shared_ptr<LayoutConstraint>>;

class LayoutItem {
 public:
  LayoutItem() = default;
  LayoutItem(const LayoutItem&) = delete;
  LayoutItem& operator=(const LayoutItem&) = delete;
  // Constraints installed elsewhere that name this item are removed there, and every constraint
  // that names it forgets it, so nothing is left pointing at a dead item.
  virtual ~LayoutItem();

  // The name descriptions and reports use.
  virtual std::string layout_name() const = 0;
  virtual LayoutItem* layout_superview() const = 0;
  // The size the content needs; a component without one is no_intrinsic_metric.
  virtual LayoutSize intrinsic_content_size() const;
  // Bounds the item's size can never leave (a nested container's own minimum, a fixed maximum);
  // no_intrinsic_metric for none.
  virtual LayoutSize minimum_layout_size() const;
  virtual LayoutSize maximum_layout_size() const;
  // The current frame in the superview; constraints keep it while
  // translates_autoresizing_mask_into_constraints is on.
  virtual LayoutRect layout_frame() const;
  // Something that decides this item's own layout changed: lay out again before the next drawing.
  virtual void set_needs_layout() {}

  LayoutPriority content_hugging_priority(LayoutAxis axis) const;
  void set_content_hugging_priority(LayoutPriority priority, LayoutAxis axis);
  LayoutPriority content_compression_resistance_priority(LayoutAxis axis) const;
  void set_content_compression_resistance_priority(LayoutPriority priority, LayoutAxis axis);
  bool translates_autoresizing_mask_into_constraints() const { return translates_mask_; }
  void set_translates_autoresizing_mask_into_constraints(bool on);

  // The constraints installed on this item, in the order they were added.
  const LayoutConstraintList& constraints() const { return installed_; }
  // Installs the constraints here, which makes them active. Every item they name must be this item
  // or lie below it; otherwise a LayoutError is thrown and none of them is installed. A constraint
  // installed on another item moves here.
  void add_constraint(const std::shared_ptr<LayoutConstraint>& constraint);
  void add_constraints(const LayoutConstraintList& constraints);
  // Uninstalls those of the constraints that are installed here; the others are left alone.
  void remove_constraint(const std::shared_ptr<LayoutConstraint>& constraint);
  void remove_constraints(const LayoutConstraintList& constraints);

  // Removes the constraints that name this item from the items outside its subtree that hold
  // them: what taking a view out of its superview does. Constraints installed on this item or
  // below it stay.
  void remove_constraints_held_outside();

  // True for the item itself and for every item below it.
  bool is_descendant_of(const LayoutItem* ancestor) const;
  // The lowest item that both lie below (either may be the other); nullptr when there is none.
  static LayoutItem* nearest_common_ancestor(LayoutItem* a, LayoutItem* b);

 private:
  friend class LayoutConstraint;

  void check_installable(const LayoutConstraint& constraint) const;
  void install(const std::shared_ptr<LayoutConstraint>& constraint);
  bool uninstall(const LayoutConstraint& constraint);
  void notify_superview();

  LayoutConstraintList installed_;
  std::vector<LayoutConstraint*> referrers_;  // every constraint naming this item, in no order
  LayoutPriority hugging_[2] = {layout_priority::default_low, layout_priority::default_low};
  LayoutPriority compression_[2] = {layout_priority::default_high, layout_priority::default_high};
  bool translates_mask_ = true;
};

}  // namespace brivane
