/*
 * Turns a record into a checkbox's title and image position, and values of several kinds into its
 * on or off state.
 */
#include "lib/qv-managednsview/view/qv_checkbox_view.h"

#include <QString>

#include "lib/qv-managednsview/view/qv_widget_keys.h"

namespace brivane {

const SelectorTable& QVCheckboxView::class_selectors() {
  static const SelectorTable table(
      &Button::class_selectors(),
      {{"set_checkbox_state:", brivane::action(&QVCheckboxView::set_checkbox_state)}});
  return table;
}

std::shared_ptr<QVCheckboxView> QVCheckboxView::make(const Value& record) {
  auto box = std::make_shared<QVCheckboxView>();
  box->init_with_config(record);
  return box;
}

void QVCheckboxView::configure() {
  set_button_type(ButtonType::checkbox);
  // Without a usable number under imageposition the image goes to the right.
  set_image_position(static_cast<ImagePosition>(
      config("imageposition").int_or(static_cast<int>(ImagePosition::image_right))));
  set_title(widget_text(config("ui_title")));
}

bool QVCheckboxView::is_checked_value(const Value& value) {
  // Text is tested before the general rule, which would take "false" as on. So "TRUE" is on and
  // "1" is off, although the number 1 is on.
  if (value.is_text()) {
    return QString::fromStdString(value.as_text()).compare("true", Qt::CaseInsensitive) == 0;
  }
  // The box's own "off" is the number 0: a setting that holds a reported state turns it off.
  if (value.is_number()) return value.as_double() != 0;
  return is_truthy(value);
}

void QVCheckboxView::set_checkbox_state(const Value& value) {
  // The state is set first because the report reads the box's current value.
  set_state(is_checked_value(value) ? state_on : state_off);
  report_change();
}

}  // namespace brivane
