/*
 * Builds controls by merging records in two steps. create_view_from_config lays the caller's
 * record over the generic defaults and finds a creator by the viewtype; the creator then lays that
 * result over defaults of its own. A key with a generic default, such as value, thus hides the
 * creator's default for it, which shows only when the creator is called directly. Managing comes
 * last and uses the record of the first merge, so defaults added by a creator do not reach the
 * managed configuration.
 */
#include "lib/qv-managednsview/module/qv_view_factory_module.h"

#include <iostream>
#include <unordered_map>

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "lib/qv-managednsview/module/qv_managed_nsview.h"
#include "lib/qv-managednsview/view/qv_button_pane.h"
#include "lib/qv-managednsview/view/qv_checkbox_view.h"
#include "lib/qv-managednsview/view/qv_horizontal_line.h"
#include "lib/qv-managednsview/view/qv_label_view.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "lib/qv-managednsview/view/qv_pop_up_button.h"
#include "lib/qv-managednsview/view/qv_progress_bar.h"
#include "lib/qv-managednsview/view/qv_radio_button.h"
#include "lib/qv-managednsview/view/qv_radio_button_group.h"
#include "lib/qv-managednsview/view/qv_slider_view.h"
#include "lib/qv-managednsview/view/qv_text_field.h"
#include "platform/foundation/file_system.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/image_view.h"

#include <QDir>

namespace brivane {

namespace {

Value get(const RecordRef& record, const char* key) {
  return record->get(Symbol(key));
}

std::string text(const RecordRef& record, const char* key) {
  return to_s(get(record, key));
}

// A plain pointer without ownership, nullptr for anything but an object; something else has to
// keep the object alive.
Object* object_of(const Value& value) {
  return value.is_object() ? value.as_object().get() : nullptr;
}

}  // namespace

// The defaults are left untouched and the result is a separate record. Defaults {min_value: 0,
// max_value: 100} with a record {max_value: 50} give {min_value: 0, max_value: 50}; a value that
// is no configuration gives a plain copy of the defaults.
RecordRef merged_over(const RecordRef& defaults, const Value& record) {
  const RecordRef map = config_record(record);
  return map ? defaults->merged(*map) : defaults->copy();
}

std::string type_name_of(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::nil:
      return "Nil";
    case Value::Kind::boolean:
      return "Boolean";
    case Value::Kind::integer:
      return "Integer";
    case Value::Kind::real:
      return "Real";
    case Value::Kind::text:
      return "Text";
    case Value::Kind::symbol:
      return "Symbol";
    case Value::Kind::list:
      return "List";
    case Value::Kind::record:
      return "Record";
    case Value::Kind::object:
      return value.as_object()->class_name();
  }
  // The switch has no default branch, so this is reached only by a kind it does not list.
  return "Value";
}

ViewList QVViewFactoryModule::create_views(const Value& records) {
  if (!records.is_list()) {
    const std::string message = "Expected Array, received " + type_name_of(records);
    std::cout << message << std::endl;
    throw TypeError(message);
  }
  // If one record throws, the list is dropped with the views built so far; the caller gets all
  // views or none.
  ViewList views;
  for (const Value& record : *records.as_list()) views.push_back(create_view_from_config(record));
  return views;
}

// Made anew for each call, since the action target depends on the instance: it is the capability
// object, which need not be the host. A record without a viewtype becomes a label because of the
// default here.
RecordRef QVViewFactoryModule::default_view_config() {
  return make_record({{Symbol("datatype"), "string"},
                      {Symbol("value"), "defstr"},
                      {Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), ""},
                      {Symbol("action"), "handle_notification:"},
                      {Symbol("action_target"), Value::borrowed(&capability_object())}});
}

std::shared_ptr<View> QVViewFactoryModule::create_view_from_config(const Value& record) {
  if (!is_view_record(record)) {
    throw TypeError("create_view_from_config: a view configuration expected, received " +
                    type_name_of(record));
  }
  // The merge comes before the viewtype is read, so that a missing one is already filled in. A
  // viewtype of "slider" leads to the name "create_slider".
  const RecordRef merged = merged_over(default_view_config(), record);
  const std::string name = "create_" + text(merged, "viewtype");
  std::shared_ptr<View> view;
  if (ViewCreator creator = find_creator(name)) {
    view = creator(Value(merged));
  } else {
    // An unknown viewtype is no error: it is printed with its configuration and a label stands in,
    // so the list from create_views still matches its records one to one.
    std::cout << module_host().class_name() << " undefined " << name << " for config: \n"
              << inspect(Value(merged)) << std::endl;
    view = create_label(Value(merged));
  }
  // Done here and not in the creators, so that replaced creators and the label fallback come back
  // managed as well.
  QVManagedNSView::make_managed_nsview(*view, Value(merged));
  return view;
}

// Calls through these member pointers are still virtual: when a view class overrides create_label,
// the table's entry runs the override. An override of find_creator can check names of its own
// first and pass the rest on to this one.
ViewCreator QVViewFactoryModule::find_creator(const std::string& name) {
  using Member = std::shared_ptr<View> (QVViewFactoryModule::*)(const Value&);
  // Built once and shared by all instances, which is why it holds member pointers and not bound
  // functions.
  static const std::unordered_map<std::string, Member> creators{
      {"create_checkbox", &QVViewFactoryModule::create_checkbox},
      {"create_label", &QVViewFactoryModule::create_label},
      {"create_slider", &QVViewFactoryModule::create_slider},
      {"create_textfield", &QVViewFactoryModule::create_textfield},
      {"create_pathfield", &QVViewFactoryModule::create_pathfield},
      {"create_popupbutton", &QVViewFactoryModule::create_popupbutton},
      {"create_radiobutton", &QVViewFactoryModule::create_radiobutton},
      {"create_radiobuttongroup", &QVViewFactoryModule::create_radiobuttongroup},
      {"create_checkboxgroup", &QVViewFactoryModule::create_checkboxgroup},
      {"create_button", &QVViewFactoryModule::create_button},
      {"create_imageview", &QVViewFactoryModule::create_imageview},
      {"create_button_pane", &QVViewFactoryModule::create_button_pane},
      {"create_confirm_button_pane", &QVViewFactoryModule::create_confirm_button_pane},
      {"create_stack_view", &QVViewFactoryModule::create_stack_view},
      {"create_horizontal_line", &QVViewFactoryModule::create_horizontal_line},
      {"create_progress_bar", &QVViewFactoryModule::create_progress_bar},
  };
  const auto it = creators.find(name);
  if (it == creators.end()) return {};
  const Member member = it->second;
  // The creator keeps a bare pointer to this module and must not be called after the module is
  // gone.
  return [this, member](const Value& record) { return (this->*member)(record); };
}

// Each creator merges the record over its own defaults (the record's keys win) and initialises
// the toolkit's widget class with the result.

std::shared_ptr<View> QVViewFactoryModule::create_checkbox(const Value& record) {
  return QVCheckboxView::make(Value(merged_over(
      make_record({{Symbol("imageposition"), static_cast<int>(ImagePosition::image_right)}}),
      record)));
}

// Text without frame or background that cannot be edited, unless the record sets these keys
// otherwise.
std::shared_ptr<View> QVViewFactoryModule::create_label(const Value& record) {
  return QVLabelView::make(
      Value(merged_over(make_record({{Symbol("font"), Font::label_font(12)},
                                     {Symbol("drawsbackground"), false},
                                     {Symbol("bezeled"), false},
                                     {Symbol("bordered"), false},
                                     {Symbol("editable"), false},
                                     {Symbol("text_color"), Color::control_text()}}),
                        record)));
}

// The defaults are independent of one another: a record that sets only max_value to 100 still gets
// 20 ticks and a starting value of 5.
std::shared_ptr<View> QVViewFactoryModule::create_slider(const Value& record) {
  return QVSliderView::make(
      Value(merged_over(make_record({{Symbol("min_value"), 0},
                                     {Symbol("max_value"), 20},
                                     {Symbol("number_of_ticks"), 20},
                                     {Symbol("setAllowsTickMarkValuesOnly"), true},
                                     {Symbol("slider_value"), 5}}),
                        record)));
}

// The value default holds for direct calls only. Through create_view_from_config the record
// already carries a value, "defstr" if the caller gave none, and that one wins.
std::shared_ptr<View> QVViewFactoryModule::create_textfield(const Value& record) {
  return QVTextField::make(Value(merged_over(make_record({{Symbol("text_color"), Value()},
                                                          {Symbol("value"), "Enter text here"},
                                                          {Symbol("editable"), true},
                                                          {Symbol("delegate"), Value()}}),
                                             record)));
}

std::shared_ptr<View> QVViewFactoryModule::create_pathfield(const Value& record) {
  // Worked out on every call, even when the record brings a value; as with the text field, the
  // generic value hides this one unless the creator is called directly.
  const std::string documents = fs::canonical_path(QDir::homePath().toStdString() + "/Documents/");
  return QVPathField::make(Value(merged_over(make_record({{Symbol("text_color"), Value()},
                                                          {Symbol("value"), documents},
                                                          {Symbol("editable"), true},
                                                          {Symbol("delegate"), Value()}}),
                                             record)));
}

std::shared_ptr<View> QVViewFactoryModule::create_popupbutton(const Value& record) {
  return QVPopUpButton::make(
      Value(merged_over(make_record({{Symbol("pulls_down"), true}}), record)));
}

std::shared_ptr<View> QVViewFactoryModule::create_radiobutton(const Value& record) {
  // There are no defaults to add, but the merge still turns a QVViewConfig or nil into a plain
  // record of its own. The two group creators below do the same.
  return QVRadioButton::make(Value(merged_over(make_record(), record)));
}

std::shared_ptr<View> QVViewFactoryModule::create_radiobuttongroup(const Value& record) {
  return QVRadioButtonGroup::make(Value(merged_over(make_record(), record)));
}

std::shared_ptr<View> QVViewFactoryModule::create_checkboxgroup(const Value& record) {
  auto group = QVRadioButtonGroup::make(Value(merged_over(make_record(), record)));
  // The same class serves both kinds of group; the button type is set after the group is made and
  // so does not depend on the record.
  group->set_button_type(ButtonType::checkbox);
  return group;
}

// Only the bezel style and the title are read from the record here.
std::shared_ptr<View> QVViewFactoryModule::create_button(const Value& record) {
  const RecordRef r = merged_over(
      make_record({{Symbol("bezel_style"), static_cast<int>(BezelStyle::rounded)}}), record);
  auto button = std::make_shared<Button>();
  // The fallback is needed although the defaults hold a style: an explicit nil in the record wins
  // the merge and would leave no number.
  button->set_bezel_style(static_cast<BezelStyle>(get(r, "bezel_style").int_or(1)));
  button->set_title(text(r, "ui_title"));
  return button;
}

// The frame is a list of origin and size, by default 16 by 16 at (0, 0).
std::shared_ptr<View> QVViewFactoryModule::create_imageview(const Value& record) {
  const RecordRef r = merged_over(
      make_record({{Symbol("frame"), make_list({make_list({0, 0}), make_list({16, 16})})}}),
      record);
  return std::make_shared<ImageView>(rect_from_value(get(r, "frame")));
}

std::shared_ptr<View> QVViewFactoryModule::create_button_pane(const Value& record) {
  const RecordRef r = merged_over(make_record({{Symbol("enabled"), true}}), record);
  auto pane = QVButtonPane::make();
  // The pane receives the caller's record, not the merged one, so the default for enabled reaches
  // it only through the set_enabled call that follows.
  pane->init_with_config(record);
  pane->set_enabled(is_truthy(get(r, "enabled")));
  return pane;
}

std::shared_ptr<View> QVViewFactoryModule::create_confirm_button_pane(const Value& record) {
  auto view = create_button_pane(record);
  // create_button_pane is virtual. An override has to return a QVButtonPane too, or this cast
  // throws std::bad_cast.
  auto& pane = dynamic_cast<QVButtonPane&>(*view);
  // Actions and targets come straight from the caller's record. Without a non-empty action the
  // pane's setting is not touched; an action whose target is no object is set with nullptr as its
  // target.
  const Value cancel = config_value(record, Symbol("cancel_action"));
  if (is_truthy(cancel) && !to_s(cancel).empty()) {
    pane.set_cancel_action(to_s(cancel), object_of(config_value(record, Symbol("cancel_target"))));
  }
  const Value submit = config_value(record, Symbol("submit_action"));
  if (is_truthy(submit) && !to_s(submit).empty()) {
    pane.set_submit_action(to_s(submit), object_of(config_value(record, Symbol("submit_target"))));
  }
  return view;
}

// A stack view is a button pane with gravity and orientation set on top, both after
// init_with_config so that they have the last word.
std::shared_ptr<View> QVViewFactoryModule::create_stack_view(const Value& record) {
  const RecordRef r = merged_over(
      make_record({{Symbol("gravity"), static_cast<int>(stack_gravity_bottom)}}), record);
  auto pane = QVButtonPane::make();
  pane->init_with_config(record);
  pane->set_gravity(get(r, "gravity"));
  const Value orientation = config_value(record, Symbol("orientation"));
  // Without an orientation the pane keeps the one it has. 1 means vertical, and other numbers,
  // such as 2, mean horizontal.
  if (is_truthy(orientation)) {
    pane->set_orientation(orientation.int_or(0) == 1 ? Orientation::vertical
                                                     : Orientation::horizontal);
  }
  return pane;
}

// The record is not used; the parameter is there because all creators in the table share one
// signature.
std::shared_ptr<View> QVViewFactoryModule::create_horizontal_line(const Value&) {
  return std::make_shared<QVHorizontalLine>();
}

// Runs from 0 to 100 unless the record sets other bounds; each bound can be replaced alone.
std::shared_ptr<View> QVViewFactoryModule::create_progress_bar(const Value& record) {
  const RecordRef r =
      merged_over(make_record({{Symbol("max_value"), 100.0}, {Symbol("min_value"), 0}}), record);
  return QVProgressBar::make(Value(r));
}

}  // namespace brivane
