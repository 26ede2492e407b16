#pragma once
// QVNSStackViewModule: a managed stack view adds its subviews in a gravity area instead of as
// plain subviews, so a stack view built from records arranges its parts without code of its own.
// It replaces the managed view's add_subview; an unset gravity reads (and becomes) trailing.

#include <optional>

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "platform/ui/stack_view.h"

namespace brivane {

class QVNSStackViewModule : public QVManagedNSView {
 public:
  // Adds the view in the area gravity names (after the views already there); it does not test
  // whether the stack arranges the view already.
  std::shared_ptr<View> add_subview(std::shared_ptr<View> view) override;
  // Registers the view under the name, then adds it in that area; gravity stays as it is.
  void add_contained_subview_in_gravity(std::shared_ptr<View> view, const Value& name,
                                        StackGravity gravity);
  StackGravity gravity();
  // A gravity number (1 top/leading, 2 centre, 3 bottom/trailing); nil unsets it.
  void set_gravity(const Value& gravity);
  void set_gravity(StackGravity gravity) { gravity_ = gravity; }

 private:
  StackView& stack_view() const;

  std::optional<StackGravity> gravity_;
};

}  // namespace brivane
