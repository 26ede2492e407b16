/*
 * Holds a model's settings in one map and offers keyed access, bulk updates, undo wiring,
 * archiving and text output over it. A concrete model's init builds the map through reset and
 * default_config, then registers the change observer. Outside reads go through value_for_key,
 * while set_value_for_key looks the setting up in the map directly; both treat a missing map like
 * a missing key. Whole-model operations walk the vector of shared references that each returns.
 */
#include "lib/qv-managednsview/model/qv_config_model.h"

#include "platform/foundation/keyed_coder.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/error.h"

namespace brivane {
namespace {

// The prefix has 21 characters, so the banner is 21 + 53 = 74 characters long.
const std::string debug_banner = "QVConfigModel::debug " + std::string(53, '*');

// A setting given as a value contributes its plain value, never itself.
Value plain_value(const Value& v) {
  if (auto* setting = v.object_as<QVConfigObject>()) return setting->value();
  return v;
}

}  // namespace

const SelectorTable& QVConfigModel::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"reset",
        [](Object& o, const Value&) { return Value(dynamic_cast<QVConfigModel&>(o).reset()); }},
       {"to_s", action(&QVConfigModel::to_s)},
       {"debug_output", action(&QVConfigModel::debug_output)}});
  return table;
}

QVConfigModel::QVConfigModel() = default;
QVConfigModel::~QVConfigModel() = default;

void QVConfigModel::init() {
  // The defaults are in place before the observer is registered, so no notification handler runs
  // ahead of them. setup_notification adds an observer on each call, so end_observations has to
  // come before it when init is repeated.
  reset();
  end_observations();
  setup_notification();
}

RecordRef QVConfigModel::reset() {
  // undo_manager_ is not handed to the new settings here; update_undo_manager does that after a
  // reset.
  config_values_ = default_config();
  return config_values_;
}

RecordRef QVConfigModel::default_config() {
  return nullptr;
}

QVConfigObjectRef QVConfigModel::setting_at(const std::string& key) const {
  if (!config_values_) return nullptr;
  return config_values_->get(key).shared_as<QVConfigObject>();
}

std::string QVConfigModel::to_s() const {
  std::string out = "{\n";
  for (const auto& [key, setting] : each()) out += "\t" + key + ": " + setting->to_s() + "\n";
  return out + "}";
}

std::vector<std::pair<std::string, QVConfigObjectRef>> QVConfigModel::each() const {
  std::vector<std::pair<std::string, QVConfigObjectRef>> pairs;
  if (!config_values_) return pairs;
  for (const auto& [key, entry] : *config_values_) {
    // Entries that are not a QVConfigObject are skipped, so printing, archiving and undo wiring
    // pass over them.
    if (auto setting = entry.shared_as<QVConfigObject>())
      pairs.emplace_back(key.text_or(""), setting);
  }
  return pairs;
}

QVConfigObjectRef QVConfigModel::operator[](const std::string& key) {
  return value_for_key(key).shared_as<QVConfigObject>();
}

void QVConfigModel::set(const std::string& key, const Value& value) {
  set_value_for_key(key, value);
}

void QVConfigModel::set_undo_manager(UndoManager* manager) {
  undo_manager_ = manager;
  if (config_values_) update_undo_manager();
}

bool QVConfigModel::update_undo_manager() {
  if (!config_values_) return false;
  for (const auto& [key, setting] : each()) setting->set_undo_manager(undo_manager_);
  return true;
}

void QVConfigModel::setup_notification() {
  // The callback captures this, so the observation must end before the model is destroyed. The
  // name is read once, here; a later change of notification_name needs a new registration.
  keep_observation(NotificationCenter::default_center().add_observer(
      notification_name().value_or(""), nullptr,
      [this](const Notification& note) { process_config_changed(note); }));
}

Value QVConfigModel::value_for_key(const std::string& key) {
  auto setting = setting_at(key);
  return setting ? Value(setting) : Value();
}

Value QVConfigModel::value_for_undefined_key(const std::string&) {
  return Value();
}

void QVConfigModel::set_value_for_key(const std::string& key, const Value& value) {
  const Value plain = plain_value(value);
  auto setting = setting_at(key);
  // The hook receives the value as given, so an override can still see a QVConfigObject rather
  // than its plain value.
  if (!setting) {
    set_value_for_undefined_key(value, key);
    return;
  }
  setting->set_value(plain);
}

void QVConfigModel::set_value_for_undefined_key(const Value&, const std::string& key) {
  throw Error("QVConfigModel:Trying to set undefined key " + key, Error::Kind::not_found);
}

void QVConfigModel::update_config_values(QVConfigModel& source) {
  if (source.config_values()) update_config_values(*source.config_values());
}

void QVConfigModel::update_config_values(const Record& source) {
  for (const auto& [key, x] : source) {
    const std::string name = key.text_or("");
    // The lookup honours an override of value_for_key, but the write goes straight to the setting
    // and bypasses set_value_for_key. Entries written before an unknown key throws keep their new
    // values.
    if (auto setting = (*this)[name]) {
      setting->set_value(plain_value(x));
    } else {
      set_value_for_undefined_key(x, name);
    }
  }
}

QVConfigObjectRef QVConfigModel::default_value(const std::string& key) {
  RecordRef defaults = default_config();
  if (!defaults) return nullptr;
  // The shared reference keeps the setting alive after the temporary map is gone.
  return defaults->get(key).shared_as<QVConfigObject>();
}

Value QVConfigModel::process_config_changed(const Notification&) {
  return false;
}

void QVConfigModel::encode_with_coder(KeyedCoder& coder) const {
  for (const auto& [key, setting] : each()) coder.encode_object(Value(setting), key);
}

QVConfigModel& QVConfigModel::init_with_coder(const KeyedCoder& coder) {
  reset();  // the registration made at construction stays
  for (const auto& [key, setting] : each()) set_value_for_key(key, coder.decode_object(key));
  return *this;
}

std::string QVConfigModel::debug_output() const {
  std::string out = debug_banner;
  for (const auto& [key, setting] : each()) out += "\n\t" + key + ": " + setting->to_s();
  return out + "\n" + debug_banner + " END\n\n";
}

}  // namespace brivane
