#include "app/update_controller.h"

#include <iostream>

#include "app/preferences/brivane_defaults_controller.h"
#include "platform/foundation/bundle.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"

namespace brivane {

const SelectorTable& UpdateController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"check_for_updates:", brivane::action(&UpdateController::check_for_updates)}});
  return table;
}

UpdateController::UpdateController(UpdateCheck check) : check_(check) {}

std::string UpdateController::feed_address() const {
  Value stored = defaults_controller()->value_for_key(feed_key);
  if (stored.is_text() && !stored.as_text().empty()) return stored.as_text();
  return default_feed_address;
}

std::shared_ptr<Alert> UpdateController::result_alert(const UpdateCheckResult& result) const {
  auto alert = std::make_shared<Alert>();
  alert->set_icon(Application::shared().application_icon_image());
  const std::string current = Bundle::main().version();
  switch (result.outcome) {
    case UpdateCheckResult::Outcome::newer_version:
      alert->set_alert_style(Alert::Style::informational);
      alert->set_message_text(loc_str("update_available %@", result.latest.version));
      alert->set_informative_text(loc_str(
          "update_available_details %@ %@", current,
          result.latest.link.empty() ? std::string(default_release_page) : result.latest.link));
      break;
    case UpdateCheckResult::Outcome::up_to_date:
      alert->set_alert_style(Alert::Style::informational);
      alert->set_message_text(loc_str("update_none"));
      alert->set_informative_text(loc_str("update_none_details %@", current));
      break;
    case UpdateCheckResult::Outcome::failed:
      alert->set_alert_style(Alert::Style::warning);
      alert->set_message_text(loc_str("update_failed"));
      alert->set_informative_text(result.error);
      break;
  }
  alert->add_button_with_title(loc_str("OK"));
  return alert;
}

void UpdateController::check_for_updates(const Value&) {
  last_result_ = check_.check(feed_address(), Bundle::main().version());
  if (last_result_.outcome == UpdateCheckResult::Outcome::failed)
    std::cout << "UpdateController: " << last_result_.error << std::endl;
  result_alert(last_result_)->run_modal();
}

}  // namespace brivane
