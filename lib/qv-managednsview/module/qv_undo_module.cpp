#include "lib/qv-managednsview/module/qv_undo_module.h"

#include <utility>

#include "platform/foundation/undo_manager.h"
#include "platform/runtime/object.h"

namespace brivane {

bool QVUndoValueChangeModule::register_value_undo(const Value&, QVUndoValueChangeModule* target) {
  if (!undo_manager_) return false;
  if (!target) target = this;
  auto* object = dynamic_cast<Object*>(target);
  if (!object) return false;  // only objects can answer the undo step's selector
  undo_manager_->register_undo(object, "set_value:", target->previous_value());
  return true;
}

// v is taken by value: it may be one of our own fields (an undo writing back previous_value).
void QVUndoValueChangeModule::set_value(Value v) {
  set_previous_value(value());
  register_value_undo(v);
  value_ = std::move(v);
  did_write_value();
}

}  // namespace brivane
