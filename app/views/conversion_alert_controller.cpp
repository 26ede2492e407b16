#include "app/views/conversion_alert_controller.h"

#include "platform/ui/alert.h"
#include "platform/ui/application.h"

namespace brivane {

const SelectorTable& ConversionAlertController::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"run_alert", action(&ConversionAlertController::run_alert)}});
  return table;
}

bool ConversionAlertController::run_alert() {
  stat_ = new_alert()->run_modal() == Alert::first_button_return;
  return *stat_;
}

std::shared_ptr<Alert> ConversionAlertController::new_alert() const {
  auto alert = std::make_shared<Alert>();
  alert->set_alert_style(Alert::Style::warning);
  alert->set_message_text(loc_str(message_key()));
  alert->set_icon(brivane_icon());
  for (const auto& key : button_keys()) alert->add_button_with_title(loc_str(key));
  return alert;
}

std::shared_ptr<Image> ConversionAlertController::brivane_icon() {
  return Application::shared().application_icon_image();
}

}  // namespace brivane
