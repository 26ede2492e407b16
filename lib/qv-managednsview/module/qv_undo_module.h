#pragma once
// QVUndoValueChangeModule: the write of a setting. Every write keeps the value it replaces as
// previous_value and, while an undo manager is attached, registers an undo step that writes the
// replaced value back. No comparison with the old value is made and nothing is posted.

#include "platform/runtime/value.h"

namespace brivane {

class Object;
class UndoManager;

class QVUndoValueChangeModule {
 public:
  virtual ~QVUndoValueChangeModule() = default;

  // Not owned: the undo manager must outlive the objects that register steps with it.
  UndoManager* undo_manager() const { return undo_manager_; }
  void set_undo_manager(UndoManager* manager) { undo_manager_ = manager; }

  // Registers "set_value:" on target (this object when none is given) with target's previous
  // value; false, and nothing registered, while no undo manager is attached.
  bool register_value_undo(const Value& new_value, QVUndoValueChangeModule* target = nullptr);

  const Value& value() const { return value_; }
  // The write: previous value, undo step, new value (the very object given, never a copy).
  void set_value(Value v);
  const Value& previous_value() const { return previous_value_; }

 protected:
  // Runs after every write; the includer tells its key-value observers here.
  virtual void did_write_value() {}

 private:
  void set_previous_value(const Value& v) { previous_value_ = v; }
  Value value_;
  Value previous_value_;
  UndoManager* undo_manager_ = nullptr;
};

}  // namespace brivane
