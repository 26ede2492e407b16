#include "app/converter/config_change_module.h"

#include "platform/foundation/notification_center.h"
#include "platform/runtime/object.h"

namespace brivane {

void ConfigChangeModule::post_config_changed() {
  // Borrowed: observers use the table only while the post runs.
  NotificationCenter::default_center().post("config_changed",
                                            Value::borrowed(dynamic_cast<Object*>(this)));
}

}  // namespace brivane
