#pragma once
// QVConfigurableWidget: the common ground of the toolkit's widget classes that are initialised
// from a record (QVConfigurableViewModule) but get the managed-view capability from the factory,
// attached to the object. Once it is attached, the record and the name are the capability's: the
// factory's merged record replaces the one the widget's initialiser stored.

#include <string>

#include "lib/qv-managednsview/module/qv_configurable_view_module.h"

namespace brivane {

class QVManagedNSView;

class QVConfigurableWidget : public QVConfigurableViewModule {
 public:
  Object& module_host() const override;
  Value view_config() override;
  std::string var_title() override;
  Value key_for_viewobject(const View*) const override { return Value(); }

 protected:
  // The capability attached to this widget; nullptr before the factory attached it.
  QVManagedNSView* attached() const;
  // Reports the widget's value under its notification name, as a user change does, through the
  // attached capability (which answers the name and the value for the widget).
  void report_change();
};

}  // namespace brivane
