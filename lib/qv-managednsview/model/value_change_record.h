#pragma once
// ValueChangeRecord: the object of a change notification posted by a control — a new ordered
// record with exactly two name keys, :key (the control's var_title) and :value (its value, held
// as given, never copied).

#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class ValueChangeRecord {
 public:
  static RecordRef make(const std::string& key, const Value& value) {
    return make_record({{Symbol("key"), key}, {Symbol("value"), value}});
  }
  // The entries of a posted record; nil when the object is no record or lacks the entry.
  static Value key_of(const Value& object) { return entry(object, "key"); }
  static Value value_of(const Value& object) { return entry(object, "value"); }
  static bool is_record(const Value& object) {
    return object.is_record() && object.as_record()->contains(Symbol("key"));
  }

 private:
  static Value entry(const Value& object, const char* name) {
    return object.is_record() ? object.as_record()->get(Symbol(name)) : Value();
  }
};

}  // namespace brivane
