#pragma once
// QVConfigurableViewModule: views initialised from a view-configuration record. Construction and
// initialisation are two steps, so the record is in place and the class's own configure hook runs
// on a whole object:
//
//   auto box = std::make_shared<SomeWidget>();
//   box->init_with_config(record);
//
// The record is held by reference for the view's life. A view never given one reads a fallback
// record over a fresh copy of QVViewConfig::DEFAULT_CONFIG.

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "lib/qv-managednsview/module/qv_notification_name_module.h"
#include "lib/qv-managednsview/module/qv_view_capability.h"

namespace brivane {

class QVConfigurableViewModule : public virtual QVNotificationNameModule,
                                 public virtual QVViewCapability {
 public:
  // Stores the record, runs init, autoconfigure and configure, then builds the record's nested
  // views as contained subviews. Yields the host.
  Object& init_with_config(const Value& record);

  // The record; makes and keeps the fallback record when there is none.
  Value view_config() override;
  // Stores the record as given (nil or false drops it); no copy, no other effect.
  Value set_view_config(const Value& record);
  // The record's notification_name becomes the view's notification name when present.
  Value autoconfigure();

  // Reads one key of the record (through view_config).
  Value config(const char* key) { return brivane::config_value(view_config(), Symbol(key)); }

 protected:
  // The view's plain initialiser, run after the record is stored and before autoconfigure.
  virtual void init() {}
  // Applies the class's own keys of the record.
  virtual void configure() {}

 private:
  Value view_config_;
};

}  // namespace brivane
