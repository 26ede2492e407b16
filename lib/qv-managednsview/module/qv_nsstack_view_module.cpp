/*
 * Places parts in a gravity area of the host stack view. The building methods inherited from
 * QVManagedNSView add through the virtual add_subview, so they fill the stack unchanged.
 */
#include "lib/qv-managednsview/module/qv_nsstack_view_module.h"

#include "platform/runtime/text_forms.h"

namespace brivane {

StackView& QVNSStackViewModule::stack_view() const {
  auto* stack = dynamic_cast<StackView*>(host_view());
  if (!stack) throw Error(module_host().description() + " is no stack view");
  return *stack;
}

std::shared_ptr<View> QVNSStackViewModule::add_subview(std::shared_ptr<View> view) {
  stack_view().add_view(view, gravity());
  return view;
}

void QVNSStackViewModule::add_contained_subview_in_gravity(std::shared_ptr<View> view,
                                                           const Value& name,
                                                           StackGravity gravity) {
  // Registers a copy of the pointer before the next line moves it.
  add_view_to_container(view, name);
  stack_view().add_view(std::move(view), gravity);
}

StackGravity QVNSStackViewModule::gravity() {
  if (!gravity_) gravity_ = StackGravity::trailing;
  return *gravity_;
}

void QVNSStackViewModule::set_gravity(const Value& gravity) {
  // The fallback 0 lies outside 1 to 3, so nil goes on to the reset branch. A 4 throws and leaves
  // the stored gravity as it was.
  const std::int64_t number = gravity.int_or(0);
  if (number >= 1 && number <= 3) {
    gravity_ = static_cast<StackGravity>(number);
  } else if (gravity.is_nil()) {
    gravity_.reset();
  } else {
    throw Error("gravity: 1, 2 or 3 expected, received " + to_s(gravity));
  }
}

}  // namespace brivane
