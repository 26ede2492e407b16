/*
 * Builds a warning alert around the text form of whatever value it is given; its selector table
 * adds nothing, so it answers exactly what Alert answers.
 */
#include "lib/qv-managednsview/view/qv_alert.h"

#include "lib/qv-managednsview/view/qv_widget_keys.h"

namespace brivane {

const SelectorTable& QVAlert::class_selectors() {
  static const SelectorTable table(&Alert::class_selectors(), {});
  return table;
}

std::shared_ptr<QVAlert> QVAlert::error_alert_with_message(const Value& message) {
  auto alert = std::make_shared<QVAlert>();
  alert->set_alert_style(Style::warning);
  alert->set_message_text(widget_text(message));
  return alert;
}

}  // namespace brivane
