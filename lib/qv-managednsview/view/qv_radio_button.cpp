#include "lib/qv-managednsview/view/qv_radio_button.h"

#include <iostream>

#include "lib/qv-managednsview/view/qv_pop_up_button.h"
#include "lib/qv-managednsview/view/qv_widget_keys.h"
#include "platform/ui/application.h"

namespace brivane {

const SelectorTable& QVRadioButton::class_selectors() {
  static const SelectorTable table(
      &Matrix::class_selectors(),
      {{"var_title", brivane::action(&QVVarTitleModule::var_title)},
       {"value",
        [](Object& self, const Value&) { return static_cast<QVRadioButton&>(self).value(); }},
       {"set_value:", brivane::action(&QVRadioButton::set_value_kvc)},
       {"handle_value_change", brivane::action(&QVRadioButton::handle_value_change)}});
  return table;
}

Object& QVRadioButton::init_with_config(const Value& record) {
  std::cout << "WARNING: USE OF DEPRECATED CLASS QVRadioButton" << std::endl;
  set_view_config(record);
  set_var_title(config_value(record, Symbol("var_title")));
  autoconfigure();
  const ListRef options = options_of(record, "QVRadioButton");
  set_mode(Mode::radio);
  set_cell_type(ButtonType::radio);
  renew_rows(options->size(), 1);
  set_frame(Rect(0, 0, 200, 200));
  configure();
  return *this;
}

std::shared_ptr<QVRadioButton> QVRadioButton::make(const Value& record) {
  auto matrix = std::make_shared<QVRadioButton>();
  matrix->init_with_config(record);
  return matrix;
}

void QVRadioButton::configure() {
  set_action(widget_text(config("action")));
  set_target(config("action_target").object_as<Object>());
  const ListRef options = options_of(view_config(), "QVRadioButton");
  for (std::size_t i = 0; i < options->size() && i < number_of_cells(); ++i) {
    const Value& option = options->at(i);
    set_cell_title(i, widget_text(config_value(option, Symbol("ui_title"))));
    set_cell_tag(i, option_tag(option).value_or(static_cast<std::int64_t>(i)));
    set_cell_action(i, "handle_value_change", this);
  }
  set_value(initial_tag(config("value")));
}

Value QVRadioButton::set_value_kvc(const Value& value) {
  set_value(value);
  return value;
}

void QVRadioButton::set_value(const Value& tag) {
  value_ = tag;
  const auto wanted = integer_from(tag);
  if (wanted && (!selected_cell() || selected_tag() != *wanted)) select_cell_with_tag(*wanted);
  Application::shared().send_action(action(), target(), this);
}

void QVRadioButton::handle_value_change() {
  const Value chosen(selected_tag());
  set_value(chosen);
  if (!info_for_binding(binding_name::value)) return;
  push_binding_value(binding_name::value);
  set_value(chosen);
}

Value QVRadioButton::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::value) return Value(selected_tag());
  return Matrix::value_for_binding(binding);
}

void QVRadioButton::set_value_for_binding(const std::string& binding, const Value& value) {
  if (binding == binding_name::value) {
    set_value(value);
  } else {
    Matrix::set_value_for_binding(binding, value);
  }
}

void QVRadioButton::user_did_change_value() {
  send_action("handle_value_change", this);
}

}  // namespace brivane
