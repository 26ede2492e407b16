#pragma once
// QVNotificationHandlerModule: the action handle_notification: of every managed view. It turns a
// control's change into a ValueChangeRecord {key: the control's var_title, value: its value} and
// posts it under the receiver's notification name.
//
// A sender takes part when it answers the selector "var_title"; its value is read through the
// selector "value", or "object_value" when it has no "value" (a checkbox reports its state so).
// Includers list {"handle_notification:",
// action(&QVNotificationHandlerModule::handle_notification)} in their selector table so that
// controls can target it.

#include "lib/qv-managednsview/module/qv_debug_module.h"
#include "lib/qv-managednsview/module/qv_notification_name_module.h"
#include "platform/runtime/value.h"

namespace brivane {

class QVNotificationHandlerModule : public virtual QVNotificationNameModule,
                                    public virtual QVDebugModule {
 public:
  // True when a record was posted; false when the receiver has no notification name or the
  // sender no var_title (then the sender is not consulted at all).
  bool handle_notification(const Value& sender);
};

}  // namespace brivane
