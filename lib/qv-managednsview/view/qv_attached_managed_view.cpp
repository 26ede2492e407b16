/*
 * Lets a view whose class lacks the managed-view capability be asked for its name and value
 * through a companion object that refers back to it.
 */
#include "lib/qv-managednsview/view/qv_attached_managed_view.h"

#include "platform/ui/control.h"
#include "platform/ui/view.h"

namespace brivane {

const SelectorTable& QVAttachedManagedView::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"handle_notification:", action(&QVManagedNSView::handle_notification)},
       {"var_title", action(&QVVarTitleModule::var_title)},
       {"value", action(&QVAttachedManagedView::value)}});
  return table;
}

Object& QVAttachedManagedView::module_host() const {
  return view_;
}

Value QVAttachedManagedView::value() const {
  // The view's own selector goes first, so a control that defines "value" itself is not read by
  // its object value.
  if (view_.responds_to("value")) return view_.perform("value");
  if (auto* control = dynamic_cast<const Control*>(&view_)) return control->object_value();
  return Value();
}

}  // namespace brivane
