#include "lib/qv-managednsview/view/qv_pop_up_button.h"

#include "lib/qv-managednsview/view/qv_widget_keys.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/application.h"

namespace brivane {

const SelectorTable& QVPopUpButton::class_selectors() {
  static const SelectorTable table(
      &PopUpButton::class_selectors(),
      {{"value",
        [](Object& self, const Value&) { return static_cast<QVPopUpButton&>(self).value(); }},
       {"set_value:", brivane::action(&QVPopUpButton::set_value_kvc)},
       {"handle_value_change", brivane::action(&QVPopUpButton::handle_value_change)}});
  return table;
}

ListRef options_of(const Value& record, const std::string& control) {
  const Value options = config_value(record, Symbol("options"));
  if (!options.is_list() || options.as_list()->empty()) {
    throw Error(control + " needs a list of options, received " + inspect(options));
  }
  return options.as_list();
}

std::optional<std::int64_t> option_tag(const Value& option) {
  const Value tag = config_value(option, Symbol("tag"));
  if (tag.is_nil() || (tag.is_bool() && !tag.as_bool())) return std::nullopt;
  return Control::integer_from(tag);
}

Value initial_tag(const Value& value) {
  return Control::integer_from(value) && !value.is_bool() ? value : Value(0);
}

Object& QVPopUpButton::init_with_config(const Value& record) {
  set_view_config(record);
  set_frame(Rect(0, 0, 200, 200));
  configure();
  return *this;
}

RecordRef QVPopUpButton::option(const std::string& ui_title, const std::string& var_title,
                                std::int64_t tag) {
  return make_record(
      {{Symbol("ui_title"), ui_title}, {Symbol("var_title"), var_title}, {Symbol("tag"), tag}});
}

std::shared_ptr<QVPopUpButton> QVPopUpButton::make(const Value& record) {
  auto popup = std::make_shared<QVPopUpButton>();
  popup->init_with_config(record);
  return popup;
}

void QVPopUpButton::configure() {
  set_action(widget_text(config("action")));
  set_target(config("action_target").object_as<Object>());
  for (const Value& option : *options_of(view_config(), "QVPopUpButton")) {
    add_item_with_title(widget_text(config_value(option, Symbol("ui_title"))));
    const std::size_t index = number_of_items() - 1;
    if (auto tag = option_tag(option)) set_item_tag(index, *tag);
    set_item_action(index, "handle_value_change", this);
  }
  set_value(initial_tag(config("value")));
}

Value QVPopUpButton::set_value_kvc(const Value& value) {
  set_value(value);
  return value;
}

bool QVPopUpButton::set_value(const Value& tag) {
  value_ = tag;
  const auto wanted = integer_from(tag);
  if (wanted && selected_tag() != *wanted) select_item_with_tag(*wanted);
  return Application::shared().send_action(action(), target(), this);
}

void QVPopUpButton::handle_value_change() {
  const Value chosen(selected_tag());
  if (info_for_binding(binding_name::value)) {
    push_binding_value(binding_name::value);
    set_value(chosen);
  } else {
    value_ = chosen;
  }
  send_action();
}

Value QVPopUpButton::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::value) return Value(selected_tag());
  return PopUpButton::value_for_binding(binding);
}

void QVPopUpButton::set_value_for_binding(const std::string& binding, const Value& value) {
  if (binding == binding_name::value) {
    set_value(value);
  } else {
    PopUpButton::set_value_for_binding(binding, value);
  }
}

void QVPopUpButton::user_did_change_value() {
  const auto index = index_of_selected_item();
  if (index) send_action("handle_value_change", this);
}

}  // namespace brivane
