#include "lib/qv-managednsview/module/qv_view_capability.h"

#include "platform/ui/view.h"

namespace brivane {

View* QVViewCapability::host_view() const {
  return dynamic_cast<View*>(&module_host());
}

std::shared_ptr<View> QVViewCapability::shared_host_view() const {
  View* view = host_view();
  return view ? view->weak_from_this().lock() : nullptr;
}

Value QVViewCapability::create_contained_subviews(const Value&) {
  // Only managed views hold contained views; no configurable widget is given nested records.
  throw Error(module_host().description() + " cannot hold contained views");
}

}  // namespace brivane
