/*
 * Supplies the default view configuration and uniform access to records that arrive plain or
 * wrapped in a QVViewConfig. The free functions all resolve their argument through config_record,
 * which yields the underlying map without copying it, so a store is seen by whoever shares that
 * map. Only a wrapper built without a record gets its own copy of the defaults.
 */
#include "lib/qv-managednsview/model/qv_view_config.h"

#include "platform/runtime/text_forms.h"

namespace brivane {

const SelectorTable& QVViewConfig::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"to_h", [](Object& self, const Value&) {
                                       // The cast is unchecked, so this entry must be reached only
                                       // with a QVViewConfig.
                                       return Value(static_cast<QVViewConfig&>(self).to_h());
                                     }}});
  return table;
}

const Record& QVViewConfig::DEFAULT_CONFIG() {
  // The frame, view_config and views entries hold references, so copying this record alone would
  // still share them; fresh_defaults copies them too.
  static const Record defaults{
      {Symbol("app_delegate_action"), Value()},
      {Symbol("var_title"), "qvviewconfig_unnamed_view"},
      {Symbol("ui_title"), Value()},
      {Symbol("icon"), false},
      {Symbol("has_page_pointer"), false},
      {Symbol("selectable"), false},
      {Symbol("frame"), make_list({make_list({0, 0}), make_list({200, 18})})},
      {Symbol("top_border"), false},
      {Symbol("expandable"), false},
      {Symbol("key_equivalent"), Value()},
      {Symbol("padding"), 8},
      {Symbol("textfield_padding"), 2},
      {Symbol("value"), Value()},
      {Symbol("view_config"), make_record()},
      {Symbol("views"), make_list()},
  };
  return defaults;
}

namespace {

// A copy deep enough that the nested frame, map and list of the defaults are not shared either.
RecordRef fresh_defaults() {
  auto copy = std::make_shared<Record>();
  for (const auto& [key, value] : QVViewConfig::DEFAULT_CONFIG()) {
    // Two list levels are copied: for frame, the outer list and the pairs [0, 0] and [200, 18] are
    // all new. A default nested more deeply would stay shared.
    if (value.is_list()) {
      auto list = std::make_shared<List>();
      for (const Value& item : *value.as_list()) {
        list->push_back(item.is_list() ? Value(make_list(*item.as_list())) : item);
      }
      copy->set(key, list);
    } else if (value.is_record()) {
      copy->set(key, value.as_record()->copy());
    } else {
      copy->set(key, value);
    }
  }
  return copy;
}

}  // namespace

// config_ is never null after this, which set and inspect rely on when they use it unchecked.
QVViewConfig::QVViewConfig(RecordRef config)
    : config_(config ? std::move(config) : fresh_defaults()) {}

Value QVViewConfig::set(const Value& key, const Value& value) {
  config_->set(key, value);
  return value;
}

std::string QVViewConfig::inspect() const {
  return brivane::inspect(Value(config_));
}

RecordRef config_record(const Value& record) {
  if (record.is_record()) return record.as_record();
  if (auto* wrapped = record.object_as<QVViewConfig>()) return wrapped->to_h();
  return nullptr;
}

bool is_view_record(const Value& record) {
  return config_record(record) != nullptr;
}

Value config_value(const Value& record, const Value& key) {
  const RecordRef map = config_record(record);
  // Nil can mean no record, no entry or a stored nil; config_has tells a stored nil from the other
  // two.
  return map ? map->get(key) : Value();
}

bool config_has(const Value& record, const Value& key) {
  const RecordRef map = config_record(record);
  return map && map->contains(key);
}

void set_config_value(const Value& record, const Value& key, const Value& value) {
  const RecordRef map = config_record(record);
  if (!map) throw TypeError("view configuration expected, received " + brivane::inspect(record));
  map->set(key, value);
}

}  // namespace brivane
