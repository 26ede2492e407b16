#include "app/preferences/brivane_defaults_controller.h"

#include <iostream>

#include "platform/foundation/bundle.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

void erase_all(std::string& text, const std::string& part) {
  if (part.empty()) return;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
}

}  // namespace

const SelectorTable& BrivaneDefaultsController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"setup_standard_defaults", action(&BrivaneDefaultsController::setup_standard_defaults)}});
  return table;
}

BrivaneDefaultsController::BrivaneDefaultsController() = default;
BrivaneDefaultsController::BrivaneDefaultsController(UserDefaults& defaults)
    : defaults_(&defaults) {}

UserDefaults& BrivaneDefaultsController::user_defaults() const {
  return defaults_ ? *defaults_ : UserDefaults::standard();
}

void BrivaneDefaultsController::read_settings_file() {
  user_defaults().reload();
}

std::string BrivaneDefaultsController::bundle_identifier() const {
  return Bundle::main().identifier();
}

bool BrivaneDefaultsController::is_bundle_key(const std::string& key) const {
  return key.starts_with(bundle_identifier() + ".");
}

std::string BrivaneDefaultsController::assert_bundle_key(const std::string& key) const {
  if (is_bundle_key(key)) return key;
  const std::string id = bundle_identifier();
  std::string rest = key;
  erase_all(rest, id);
  return id + "." + rest;
}

Value BrivaneDefaultsController::value_for_key(const std::string& key) {
  return user_defaults().object_for_key(assert_bundle_key(key));
}

bool BrivaneDefaultsController::set_object_for_key(const std::string& key, const Value& value) {
  user_defaults().set_object(assert_bundle_key(key), value);  // written to the file at once
  NotificationCenter::default_center().post(defaults_changed_notification,
                                            Value(assert_bundle_key(key)));
  return true;
}

std::size_t BrivaneDefaultsController::max_offices() {
  const auto at_most = value_for_key(max_offices_key).int_or(0);
  return at_most > 0 ? static_cast<std::size_t>(at_most) : 0;
}

bool BrivaneDefaultsController::is_warm_offices() {
  const Value value = value_for_key(warm_offices_key);
  return value.is_nil() || is_on(value);
}

RecordRef BrivaneDefaultsController::app_default_paths() const {
  const std::string id = bundle_identifier();
  return make_record({
      {id + ".app_path_iwork09_pages", "/Applications/iWork '09/Pages.app"},
      {id + ".app_path_iwork09_numbers", "/Applications/iWork '09/Numbers.app"},
      {id + ".app_path_iwork09_keynote", "/Applications/iWork '09/Keynote.app"},
      {id + ".app_path_pages", "Pages.app"},
      {id + ".app_path_numbers", "Numbers.app"},
      {id + ".app_path_keynote", "Keynote.app"},
      {id + ".app_path_word", "Pages.app"},
      {id + ".app_path_excel", "Numbers.app"},
      {id + ".app_path_powerpoint", "Keynote.app"},
      {id + ".app_path_rtf", "Pages.app"},
  });
}

void BrivaneDefaultsController::setup_standard_defaults() {
  user_defaults().register_defaults(*app_default_paths());
}

std::vector<std::string> BrivaneDefaultsController::application_preferences_keys() {
  const std::string prefix = bundle_identifier() + ".";
  std::vector<std::string> keys;
  const RecordRef entries = user_defaults().dictionary_representation();  // kept alive for the loop
  for (const auto& [key, value] : *entries) {
    std::string text = key.text_or("");
    if (!is_bundle_key(text)) continue;
    erase_all(text, prefix);
    keys.push_back(text);
  }
  return keys;
}

void BrivaneDefaultsController::debug(bool only_application_keys) {
  std::cout << "\n\nBrivaneDefaultsController - user_defaults\n";
  const RecordRef entries = user_defaults().dictionary_representation();
  for (const auto& [key, value] : *entries) {
    const std::string text = key.text_or("");
    if (only_application_keys && !is_bundle_key(text)) continue;
    std::cout << "\t" << text << ": " << brivane::to_s(value) << "\n";
  }
  std::cout.flush();
}

}  // namespace brivane
