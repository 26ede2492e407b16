/*
 * Runs the fixed start-up sequence of a configurable view, and makes a fallback record the first
 * time the configuration is read without one.
 */
#include "lib/qv-managednsview/module/qv_configurable_view_module.h"

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

Object& QVConfigurableViewModule::init_with_config(const Value& record) {
  set_view_config(record);
  init();
  autoconfigure();
  configure();
  // Subviews come last, once configure has run. They are read from the argument, so the fallback
  // record's views are not used here.
  const Value views = brivane::config_value(record, Symbol("views"));
  if (!views.is_nil()) create_contained_subviews(views);
  return module_host();
}

Value QVConfigurableViewModule::view_config() {
  if (!is_truthy(view_config_)) view_config_ = Value(QVViewConfig::initialize());
  return view_config_;
}

Value QVConfigurableViewModule::set_view_config(const Value& record) {
  view_config_ = record;
  return record;
}

Value QVConfigurableViewModule::autoconfigure() {
  const Value name = config("notification_name");
  if (name.is_nil()) return Value();
  set_notification_name(to_s(name));
  return name;
}

}  // namespace brivane
