/*
 * Routes a widget's record, name and change reports to the capability attached to it, and falls
 * back to the widget's own record and a generated name while there is none.
 */
#include "lib/qv-managednsview/view/qv_configurable_widget.h"

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "lib/qv-managednsview/module/qv_var_title_module.h"

namespace brivane {

Object& QVConfigurableWidget::module_host() const {
  return dynamic_cast<Object&>(const_cast<QVConfigurableWidget&>(*this));
}

QVManagedNSView* QVConfigurableWidget::attached() const {
  QVManagedNSView* capability = QVManagedNSView::managed(module_host());
  // A widget that is itself the capability counts as having none attached, which keeps the methods
  // below from delegating to themselves.
  return capability == dynamic_cast<const QVManagedNSView*>(this) ? nullptr : capability;
}

Value QVConfigurableWidget::view_config() {
  if (QVManagedNSView* capability = attached()) return capability->view_config();
  return QVConfigurableViewModule::view_config();
}

std::string QVConfigurableWidget::var_title() {
  if (QVManagedNSView* capability = attached()) return capability->var_title();
  return generated_view_name(module_host());
}

void QVConfigurableWidget::report_change() {
  // Before a capability is attached, a change passes unreported.
  if (QVManagedNSView* capability = attached()) {
    capability->handle_notification(Value::borrowed(&module_host()));
  }
}

}  // namespace brivane
