#include "app/app_path_checker.h"

#include <iostream>

#include "app/preferences/brivane_defaults_controller.h"
#include "platform/office/office_application_registry.h"
#include "platform/office/office_settings.h"
#include "platform/runtime/text_forms.h"
#include "platform/script/application_target.h"

namespace brivane {
const SelectorTable& AppPathChecker::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"run", action(&AppPathChecker::run)}});
  return table;
}

AppPathChecker::AppPathChecker(std::function<bool()> office_installed)
    : office_installed_(std::move(office_installed)) {}

RecordRef AppPathChecker::run() {
  return check_paths();
}

bool AppPathChecker::is_office_suite_installed() {
  return OfficeApplicationRegistry::is_office_executable(OfficeSettings::default_executable());
}

bool AppPathChecker::is_application_present(const std::string& application) const {
  const auto target = ApplicationTarget::from_text(application);
  if (!target) return false;
  if (target->family()) return office_installed_();
  // Any other program is refused by the scripts unless it is an office.
  return OfficeApplicationRegistry::is_office_executable(target->executable());
}

RecordRef AppPathChecker::check_paths() {
  auto missing = make_record();
  auto defaults = defaults_controller();
  for (const auto& key : defaults->application_preferences_keys()) {
    const Value value = defaults->value_for_key(key);
    const bool is_missing = !is_application_present(brivane::to_s(value));
    missing->set(key, is_missing);
    if (is_missing)
      std::cout << "found error for " << key << " and '" << quoted_form(brivane::to_s(value)) << "'"
                << std::endl;
  }
  return missing;
}

}  // namespace brivane
