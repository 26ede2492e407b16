#include "app/views/export_format_pop_up_button.h"

#include "lib/qv-managednsview/module/qv_view_factory_module.h"
#include "lib/qv-managednsview/view/qv_widget_keys.h"
#include "platform/runtime/object.h"

namespace brivane {

const SelectorTable& ExportFormatPopUpButton::class_selectors() {
  static const SelectorTable table(
      &QVPopUpButton::class_selectors(),
      {{"value",
        [](Object& self, const Value&) {
          return static_cast<ExportFormatPopUpButton&>(self).formats();
        }},
       {"set_value:", [](Object& self, const Value& formats) {
          static_cast<ExportFormatPopUpButton&>(self).set_value(first_tag(formats));
          return formats;
        }}});
  return table;
}

std::shared_ptr<ExportFormatPopUpButton> ExportFormatPopUpButton::make(const Value& record) {
  // Built without its action, so that showing the first value reports nothing; the record it
  // keeps names the action again, and the factory wires it from there.
  RecordRef kept = merged_over(make_record(), record);
  const Value wired = kept->get(Symbol("action"));
  kept->set(Symbol("action"), Value());
  kept->set(Symbol("value"), first_tag(kept->get(Symbol("value"))));
  auto popup = std::make_shared<ExportFormatPopUpButton>();
  popup->init_with_config(Value(kept));
  kept->set(Symbol("action"), wired);
  popup->set_action(widget_text(wired));
  return popup;
}

Value ExportFormatPopUpButton::first_tag(const Value& formats) {
  if (!formats.is_list()) return formats;
  return formats.as_list()->empty() ? Value() : formats.as_list()->front();
}

Value ExportFormatPopUpButton::formats() const {
  return Value(make_list({Value(selected_tag())}));
}

void ExportFormatPopUpButton::show_formats(const Value& formats) {
  const std::string wired = action();
  set_action("");
  set_value(initial_tag(first_tag(formats)));
  set_action(wired);
}

Value ExportFormatPopUpButton::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::value) return formats();
  return QVPopUpButton::value_for_binding(binding);
}

void ExportFormatPopUpButton::set_value_for_binding(const std::string& binding,
                                                    const Value& value) {
  if (binding == binding_name::value) {
    show_formats(value);
  } else {
    QVPopUpButton::set_value_for_binding(binding, value);
  }
}

}  // namespace brivane
