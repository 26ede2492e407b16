/*
 * Fills a horizontal stack from records: the common initialiser builds what the record nests, a
 * confirm pane then gets its two buttons, and later records are appended through the same call.
 * Buttons are found again by var_title, so submit, cancel and the action setters work on any pane
 * holding controls with those names. The two confirm records carry no action, so one has to be set
 * before submit or cancel has something to send.
 */
#include "lib/qv-managednsview/view/qv_button_pane.h"

#include "platform/runtime/text_forms.h"
#include "platform/ui/control.h"

namespace brivane {

const SelectorTable& QVButtonPane::class_selectors() {
  static const SelectorTable table(
      &StackView::class_selectors(),
      {{"handle_notification:", brivane::action(&QVManagedNSView::handle_notification)},
       {"var_title", brivane::action(&QVVarTitleModule::var_title)},
       {"set_enabled:", brivane::action(&QVButtonPane::set_enabled)},
       {"submit", brivane::action(&QVButtonPane::submit)},
       {"cancel", brivane::action(&QVButtonPane::cancel)},
       {"add_button_from_config:", brivane::action(&QVButtonPane::add_button_from_config)}});
  return table;
}

void QVButtonPane::configure() {
  set_orientation(Orientation::horizontal);
  QVNSStackViewModule::set_gravity(StackGravity::trailing);
}

Object& QVButtonPane::init_with_config(const Value& record) {
  QVConfigurableViewModule::init_with_config(record);
  // Runs after the nested views are built, so the confirm buttons follow them and submit, added
  // last, stands outermost at the trailing end.
  if (brivane::to_s(config_value(record, Symbol("viewtype"))) == "confirm_button_pane") {
    create_contained_subviews(Value(make_list({Value(cancel_conf()), Value(submit_conf())})));
  }
  return *this;
}

// Only the caption is localised; the var_title stays fixed, so button_named finds the button in
// every language.
RecordRef QVButtonPane::cancel_conf() {
  return make_record({{Symbol("ui_title"), loc_str("Cancel")},
                      {Symbol("var_title"), "cancel"},
                      {Symbol("viewtype"), "button"}});
}

RecordRef QVButtonPane::submit_conf() {
  return make_record({{Symbol("ui_title"), loc_str("Apply")},
                      {Symbol("var_title"), "submit"},
                      {Symbol("viewtype"), "button"}});
}

Control& QVButtonPane::button_named(const char* name) {
  // A missing part and a part that is not a Control both leave the cast as null, so either one
  // throws.
  auto* button = dynamic_cast<Control*>(get_view(Value(name)).get());
  if (!button) throw Error(description() + " has no " + name + " button");
  return *button;
}

bool QVButtonPane::submit() {
  return button_named("submit").send_action();
}

bool QVButtonPane::cancel() {
  return button_named("cancel").send_action();
}

Value QVButtonPane::add_button_from_config(const Value& records) {
  return create_contained_subviews(records.is_list() ? records : Value(make_list({records})));
}

void QVButtonPane::set_enabled(const Value& enabled) {
  for (const auto& view : contained_views().views()) set_view_enabled(*view, is_truthy(enabled));
}

void QVButtonPane::set_cancel_action(const std::string& action, Object* target) {
  Control& button = button_named("cancel");
  button.set_action(action);
  button.set_target(target);
}

void QVButtonPane::set_submit_action(const std::string& action, Object* target) {
  Control& button = button_named("submit");
  button.set_action(action);
  button.set_target(target);
}

}  // namespace brivane
