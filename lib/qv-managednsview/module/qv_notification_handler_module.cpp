/*
 * Turns a control's action into a posted record. The receiver supplies the notification name and
 * the sender its key and value through selectors, so neither needs to know the other's class.
 */
#include "lib/qv-managednsview/module/qv_notification_handler_module.h"

#include "lib/qv-managednsview/model/value_change_record.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/object.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

bool QVNotificationHandlerModule::handle_notification(const Value& sender) {
  if (!notification_name()) return false;
  Object* control = sender.is_object() ? sender.as_object().get() : nullptr;
  if (!control || !control->responds_to("var_title")) return false;
  const std::string key = to_s(control->perform("var_title"));
  // A sender that answers neither selector is still reported, with a nil value.
  const Value value = control->responds_to("value")          ? control->perform("value")
                      : control->responds_to("object_value") ? control->perform("object_value")
                                                             : Value();
  const auto name = notification_name();  // read again: an observer may have renamed us
  NotificationCenter::default_center().post(name.value_or(""), ValueChangeRecord::make(key, value));
  // log tests the switch as well; testing it here spares inspecting the sender and building the
  // text while debugging is off.
  if (debug()) {
    const std::string shown = inspect(sender);
    log("QVNotificationHandlerModule:handle_notification sender: " + shown +
        "\n        \n\t sender: " + shown + " " + key + " " + to_s(value) +
        "\n        \n\t notification sent: " + notification_name().value_or(""));
  }
  return true;
}

}  // namespace brivane
