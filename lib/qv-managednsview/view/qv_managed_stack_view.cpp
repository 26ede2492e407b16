#include "lib/qv-managednsview/view/qv_managed_stack_view.h"

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/control.h"

namespace brivane {

const SelectorTable& QVManagedStackView::class_selectors() {
  static const SelectorTable table(
      &StackView::class_selectors(),
      {{"handle_notification:", action(&QVManagedNSView::handle_notification)},
       {"var_title", action(&QVVarTitleModule::var_title)},
       {"set_enabled:", action(&QVManagedStackView::set_enabled)}});
  return table;
}

void QVManagedStackView::configure() {
  set_orientation(Orientation::horizontal);
  QVNSStackViewModule::set_gravity(StackGravity::trailing);
}

Object& QVManagedStackView::init_with_config(const Value& record) {
  QVConfigurableViewModule::init_with_config(record);
  if (brivane::to_s(config_value(record, Symbol("viewtype"))) == "confirm_button_pane") {
    auto button = [](const char* name, const std::string& title) {
      return Value(make_record({{Symbol("viewtype"), "button"},
                                {Symbol("var_title"), name},
                                {Symbol("ui_title"), title}}));
    };
    create_contained_subviews(
        Value(make_list({button("cancel", QVLocalizationModule::loc_str("Cancel")),
                         button("submit", QVLocalizationModule::loc_str("Apply"))})));
  }
  return *this;
}

void QVManagedStackView::set_enabled(const Value& enabled) {
  for (const auto& view : contained_views().views()) set_view_enabled(*view, is_truthy(enabled));
}

void QVManagedStackView::set_button_action(const char* name, const std::string& action,
                                           Object* target) {
  auto* button = dynamic_cast<Control*>(get_view(Value(name)).get());
  if (!button) return;
  button->set_action(action);
  button->set_target(target);
}

void QVManagedStackView::set_cancel_action(const std::string& action, Object* target) {
  set_button_action("cancel", action, target);
}

void QVManagedStackView::set_submit_action(const std::string& action, Object* target) {
  set_button_action("submit", action, target);
}

}  // namespace brivane
