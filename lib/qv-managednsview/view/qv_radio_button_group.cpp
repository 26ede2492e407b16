/*
 * Shows a record's options as a column of buttons and turns clicks on them into a list of tags.
 * Initialising stores the record but builds no buttons; setup_cells does that on entering a
 * superview or on the first call of cells(), then assigns the record's value. set_value sets the
 * button states, sends the action and reports through the capability, in that order. A click takes
 * the opposite path: handle_value_change reads the tags back from the button states, hands them to
 * set_value and then writes them to the value binding if there is one.
 */
#include "lib/qv-managednsview/view/qv_radio_button_group.h"

#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "lib/qv-managednsview/view/qv_pop_up_button.h"
#include "lib/qv-managednsview/view/qv_widget_keys.h"
#include "platform/ui/application.h"

namespace brivane {

const SelectorTable& QVRadioButtonGroup::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"var_title", brivane::action(&QVVarTitleModule::var_title)},
       {"value",
        [](Object& self, const Value&) { return static_cast<QVRadioButtonGroup&>(self).value(); }},
       {"set_value:", brivane::action(&QVRadioButtonGroup::set_value_kvc)},
       {"handle_value_change", brivane::action(&QVRadioButtonGroup::handle_value_change)},
       {"select_cell_with_tag:",
        [](Object& self, const Value& tag) {
          // An argument that yields no integer counts as tag 0, so it reaches a button tagged 0.
          static_cast<QVRadioButtonGroup&>(self).select_cell_with_tag(tag.int_or(0));
          return Value(true);
        }},
       {"deselect_cell_with_tag:", [](Object& self, const Value& tag) {
          static_cast<QVRadioButtonGroup&>(self).deselect_cell_with_tag(tag.int_or(0));
          return Value();
        }}});
  return table;
}

Object& QVRadioButtonGroup::init_with_config(const Value& record) {
  // Stored first: setup_cells later takes the options and the starting value from this stored
  // record.
  set_view_config(record);
  set_var_title(config_value(record, Symbol("var_title")));
  autoconfigure();
  set_frame(Rect(0, 0, 300, 300));
  configure();
  return *this;
}

std::shared_ptr<QVRadioButtonGroup> QVRadioButtonGroup::make(const Value& record) {
  auto group = std::make_shared<QVRadioButtonGroup>();
  group->init_with_config(record);
  return group;
}

QVManagedNSView& QVRadioButtonGroup::capability() {
  if (QVManagedNSView* managed = attached()) return *managed;
  // A group placed without the factory takes the capability from its own record.
  QVManagedNSView::make_managed_nsview(*this, QVConfigurableViewModule::view_config());
  return *QVManagedNSView::managed(*this);
}

void QVRadioButtonGroup::view_did_move_to_superview() {
  // Built once: a group that moves keeps its buttons.
  if (superview() && !cells_) setup_cells();
}

const QVRadioButtonGroup::Cells& QVRadioButtonGroup::cells() {
  if (!cells_) setup_cells();
  return *cells_;
}

const QVRadioButtonGroup::Cells& QVRadioButtonGroup::setup_cells() {
  QVManagedNSView& managed = capability();
  Cells built;
  const ListRef options = options_of(view_config(), "QVRadioButtonGroup");
  for (std::size_t i = 0; i < options->size(); ++i) {
    const Value option = options->at(i);
    auto button = create_radiobutton_cell(option, i);
    built.push_back(button);
    managed.add_contained_subview(button, config_value(option, Symbol("var_title")));
  }
  // Has to be stored before the value is assigned: set_value goes through cells(), which would
  // start setup_cells again while cells_ is still empty.
  cells_ = std::move(built);
  // Through the factory a record without a value carries a text placeholder, which is no tag: such
  // a group starts with no button on and reports the empty list.
  const Value value = config("value");
  if (value.is_nil()) {
    // Tag 0 is the first button when the options carry no tags of their own, because the index
    // then serves as the tag.
    set_value(Value(0));
  } else if (value.is_list() || value.is_number()) {
    set_value(value);
  } else {
    set_value(Value(make_list()));
  }
  managed.line_up_views_vertically();
  // Each button starts at the leading edge and keeps the width of its title.
  auto rows = make_list();
  for (const Value& option : *options) {
    // The name in brackets is the title the button was registered under above: the title Small
    // gives "H:|[Small]-(>=0)-|".
    rows->push_back(
        Value("H:|[" + widget_text(config_value(option, Symbol("var_title"))) + "]-(>=0)-|"));
  }
  managed.add_constraints(Value(rows));
  return *cells_;
}

std::shared_ptr<Button> QVRadioButtonGroup::create_radiobutton_cell(const Value& option,
                                                                    std::size_t index) {
  // These keys go into the option before the factory call below, which builds the view from that
  // same option.
  set_config_value(option, Symbol("viewtype"), "button");
  set_config_value(option, Symbol("action"), "handle_value_change");
  set_config_value(option, Symbol("target"), Value::borrowed(this));
  auto button = std::dynamic_pointer_cast<Button>(capability().create_view_from_config(option));
  // The cast also gives null for a view of another type, so a wrong view stops the setup here.
  if (!button) throw Error("QVRadioButtonGroup: the view of an option is no button");
  // The factory aims the button at the capability that built it; the group answers the clicks.
  button->set_target(this);
  // An option's own tag wins over its position: without one, the third option gets tag 2.
  button->set_tag(option_tag(option).value_or(static_cast<std::int64_t>(index)));
  button->set_button_type(button_type());
  return button;
}

Value QVRadioButtonGroup::set_value_kvc(const Value& value) {
  set_value(value);
  return value;
}

void QVRadioButtonGroup::set_object_value(const Value& value) {
  // With buttons tagged 0, 1 and 2, the value 1 becomes [1] and gives off, on, off; the list [0,
  // 2] gives on, off, on. An empty list turns them all off.
  const Value list = value.is_list() ? value : Value(make_list({value}));
  value_ = list;
  for (const auto& button : cells()) {
    bool on = false;
    for (const Value& tag : *list.as_list()) on = on || tag == Value(button->tag());
    button->set_state(on ? Button::state_on : Button::state_off);
  }
}

void QVRadioButtonGroup::set_value(const Value& value) {
  set_object_value(value);
  const std::string action = widget_text(config("action"));
  Object* target = config("target").object_as<Object>();
  // The factory's default action without a target would reach the container above, which would
  // post the record a second time; the group reports itself just below.
  if (target || action != "handle_notification:") {
    Application::shared().send_action(action, target, this);
  }
  capability().handle_notification(Value::borrowed(this));
}

// Reads cells_ directly instead of through cells(), so the buttons must already be built, as they
// are when one of them was clicked. Boxes tagged 0, 1 and 2 with the outer two ticked give [0, 2].
Value QVRadioButtonGroup::ticked_tags() const {
  auto tags = make_list();
  for (const auto& button : *cells_) {
    if (button->state() == Button::state_on) tags->emplace_back(button->tag());
  }
  return Value(tags);
}

void QVRadioButtonGroup::handle_value_change() {
  const bool checkboxes = button_type() == ButtonType::checkbox;
  Value chosen;
  if (checkboxes) {
    chosen = ticked_tags();
    set_value(chosen);
  } else {
    // selected_cell takes the first button in option order that is on, so the clicked one is
    // chosen only if no earlier button is still on. A group without buttons yields nil.
    auto cell = selected_cell();
    chosen = cell ? Value(cell->tag()) : Value();
    set_value(chosen);
  }
  if (!info_for_binding(binding_name::value)) return;
  if (checkboxes) {
    write_binding_value(binding_name::value, chosen);
  } else if (button_type() == ButtonType::radio) {
    write_binding_value(binding_name::value, chosen);
    // Assigning again after the write leaves the button states and value_ on the chosen tag even
    // if writing the binding changed them.
    set_value(chosen);
  }
}

const QVRadioButtonGroup::Cells& QVRadioButtonGroup::deselect_cell_with_tag(std::int64_t tag) {
  for (const auto& button : cells()) {
    if (button->tag() == tag) button->set_state(Button::state_off);
  }
  return *cells_;
}

const QVRadioButtonGroup::Cells& QVRadioButtonGroup::select_cell_with_tag(std::int64_t tag) {
  for (const auto& button : cells()) {
    // There is no early exit, so buttons that share the tag all go on, and an unknown tag changes
    // none. This loop does not turn the others off; set_value does that.
    if (button->tag() == tag) button->set_state(Button::state_on);
  }
  return *cells_;
}

std::shared_ptr<Button> QVRadioButtonGroup::selected_cell() {
  const Cells& buttons = cells();
  for (const auto& button : buttons) {
    if (button->state() == Button::state_on) return button;
  }
  if (buttons.empty()) return nullptr;
  // Only the button's state changes here, not value_; handle_value_change stores the tag by
  // passing it on to set_value.
  buttons.front()->set_state(Button::state_on);
  return buttons.front();
}

Value QVRadioButtonGroup::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::value) return value_;
  return Control::value_for_binding(binding);
}

void QVRadioButtonGroup::set_value_for_binding(const std::string& binding, const Value& value) {
  if (binding == binding_name::value) {
    // A value arriving through the binding takes the full path, so it sends the action and is
    // reported, unlike one given to set_object_value.
    set_value(value);
  } else {
    Control::set_value_for_binding(binding, value);
  }
}

}  // namespace brivane
