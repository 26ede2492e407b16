#include "app/app_path_checker.h"

#include <iostream>

#include "app/preferences/brivane_defaults_controller.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/office/office_application_registry.h"
#include "platform/office/office_settings.h"
#include "platform/runtime/text_forms.h"
#include "platform/script/application_target.h"

namespace brivane {
const SelectorTable& AppPathChecker::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"run", action(&AppPathChecker::run)},
       {"resolution:",
        [](Object& o, const Value& application) {
          return Value(static_cast<AppPathChecker&>(o).resolution(brivane::to_s(application)));
        }},
       {"path_refusal:",
        [](Object& o, const Value& application) {
          return Value(static_cast<AppPathChecker&>(o).path_refusal(brivane::to_s(application)));
        }},
       {"is_application_present:", [](Object& o, const Value& application) {
          return Value(
              static_cast<AppPathChecker&>(o).is_application_present(brivane::to_s(application)));
        }}});
  return table;
}

AppPathChecker::AppPathChecker(std::function<std::string()> family_office)
    : family_office_(std::move(family_office)) {}

RecordRef AppPathChecker::run() {
  return check_paths();
}

std::string AppPathChecker::default_family_office() {
  return OfficeSettings::default_executable();
}

bool AppPathChecker::is_application_present(const std::string& application) const {
  std::string why_not;
  return !resolved_program(application, why_not).empty();
}

std::string AppPathChecker::resolved_program(const std::string& application,
                                             std::string& why_not) const {
  const auto target = ApplicationTarget::from_text(application);
  if (!target) {
    why_not = QVLocalizationModule::loc_str("app_path_names_no_application");
    return "";
  }
  const std::string family_office = family_office_();
  // The program the run starts for an application's name must be there to start.
  if (target->family() && !OfficeApplicationRegistry::is_office_executable(family_office)) {
    why_not = QVLocalizationModule::loc_str("app_path_office_missing %@", family_office);
    return "";
  }
  // The office layer's reasons are their own lookup keys.
  const std::string program =
      OfficeApplicationRegistry::program_for(*target, family_office, why_not);
  if (!why_not.empty()) why_not = QVLocalizationModule::loc_str(why_not);
  return program;
}

std::string AppPathChecker::refusal(const std::string& application) const {
  std::string why_not;
  resolved_program(application, why_not);
  return why_not;
}

std::string AppPathChecker::path_refusal(const std::string& application) const {
  // An application's name is served by whatever office is installed: not the text's fault.
  const auto target = ApplicationTarget::from_text(application);
  return target && target->family() ? "" : refusal(application);
}

std::string AppPathChecker::resolution(const std::string& application) const {
  std::string why_not;
  const std::string program = resolved_program(application, why_not);
  if (program.empty()) return QVLocalizationModule::loc_str("resolves_to_nothing %@", why_not);
  return QVLocalizationModule::loc_str("resolves_to %@ %@", "LibreOffice", program);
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
