/*
 * Implements a single setting: its selector table, its text and record forms, and its archiving.
 * The constructor, the decoder and keyed writes of "value" all end in the inherited set_value, so
 * a value has one way in. An absent key travels as nil in records and archives and is turned back
 * into an empty optional when read.
 */
#include "lib/qv-managednsview/model/qv_config_object.h"

#include "platform/foundation/keyed_coder.h"
#include "platform/foundation/undo_manager.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

Value optional_text(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value();
}

// Inside QVConfigObject the member inspect hides the free function of that name, so this helper,
// outside the class, makes the call.
std::string item_text(const Value& item) {
  return inspect(item);
}

}  // namespace

const SelectorTable& QVConfigObject::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"key", [](Object& o,
                  const Value&) { return optional_text(dynamic_cast<QVConfigObject&>(o).key()); }},
       {"set_key:",
        [](Object& o, const Value& v) {
          // Nil clears the key instead of storing the text form of nil.
          dynamic_cast<QVConfigObject&>(o).set_key(v.is_nil() ? std::nullopt
                                                              : std::optional(brivane::to_s(v)));
          return Value();
        }},
       {"datatype",
        [](Object& o, const Value&) { return Value(dynamic_cast<QVConfigObject&>(o).datatype()); }},
       {"set_datatype:",
        [](Object& o, const Value& v) {
          dynamic_cast<QVConfigObject&>(o).set_datatype(brivane::to_s(v));
          return Value();
        }},
       {"value", [](Object& o, const Value&) { return dynamic_cast<QVConfigObject&>(o).value(); }},
       {"set_value:",
        [](Object& o, const Value& v) {
          dynamic_cast<QVConfigObject&>(o).set_value(v);
          return Value();
        }},
       {"previous_value",
        [](Object& o, const Value&) { return dynamic_cast<QVConfigObject&>(o).previous_value(); }},
       {"to_h", action(&QVConfigObject::to_h)},
       {"to_s", action(&QVConfigObject::to_s)},
       {"inspect", action(&QVConfigObject::inspect)}});
  return table;
}

QVConfigObject::QVConfigObject(std::string datatype, Value value) : datatype_(std::move(datatype)) {
  // Virtual calls stop at this class during construction, so a subclass override of
  // did_write_value cannot run for this first value.
  set_value(std::move(value));
  set_notification_name("config_changed");
}

QVConfigObject::QVConfigObject() = default;

// An attached manager must still exist at this point, because the destructor calls into it.
QVConfigObject::~QVConfigObject() {
  // The undo manager keeps plain references to its targets: drop ours before we go.
  if (undo_manager()) undo_manager()->remove_all_actions(this);
}

std::string QVConfigObject::inspect() const {
  const Value& v = value();
  // An empty collection gives "['\n\t]>", since the closing text brings its own quote; the plain
  // text x gives "'x' >".
  if (v.is_list() || v.is_record()) {
    std::string out = "[";
    auto add = [&out](const std::string& item) { out += "\n\t\t'" + item + "'"; };
    if (v.is_list()) {
      for (const auto& item : *v.as_list()) add(item_text(item));
    } else {
      // Each entry is shown as a two-item list of key and value, so records and lists share one
      // line format.
      for (const auto& [k, item] : *v.as_record()) add(item_text(make_list({k, item})));
    }
    return out + "'\n\t]>";
  }
  return "'" + brivane::to_s(v) + "' >";
}

RecordRef QVConfigObject::to_h() const {
  return make_record({{"key", optional_text(key_)}, {"datatype", datatype_}, {"value", value()}});
}

void QVConfigObject::encode_with_coder(KeyedCoder& coder) const {
  coder.encode_object(optional_text(key_), "key");
  coder.encode_object(datatype_, "datatype");
  coder.encode_object(value(), "value");
}

QVConfigObject& QVConfigObject::init_with_coder(const KeyedCoder& coder) {
  const Value key = coder.decode_object("key");
  // Key and datatype are restored before the value, so whoever is told of the value write finds
  // both already in place.
  set_key(key.is_nil() ? std::nullopt : std::optional(brivane::to_s(key)));
  set_datatype(brivane::to_s(coder.decode_object("datatype")));
  set_value(coder.decode_object("value"));
  return *this;
}

void QVConfigObject::set_value_for_key(const std::string& key, const Value& value) {
  // Other keys take the generic Object path; this one must not, or the write would skip the
  // setting's own set_value.
  if (key == "value") {
    set_value(value);  // did_write_value tells the observers
    return;
  }
  Object::set_value_for_key(key, value);
}

}  // namespace brivane
