/*
 * Ties a caption, a path field and a button into one control whose path lives in the field:
 * value() reads the field's text, while choose_path and set_filepath write it. The field and the
 * button send their actions back to the chooser by selector name, and typed, chosen and assigned
 * paths are all reported through pathfield_changed. The parts exist only once configure has run;
 * until then value() answers the configured path.
 */
#include "lib/qv-managednsview/view/qv_file_chooser.h"

#include <cmath>

#include "lib/qv-managednsview/view/qv_path_field.h"
#include "lib/qv-managednsview/view/qv_widget_keys.h"
#include "platform/layout/layout_format_options.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"
#include "platform/ui/open_panel.h"
#include "platform/ui/window.h"

namespace brivane {

const SelectorTable& QVFileChooser::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"handle_notification:", brivane::action(&QVManagedNSView::handle_notification)},
       {"var_title", brivane::action(&QVVarTitleModule::var_title)},
       {"value", brivane::action(&QVFileChooser::value)},
       {"toggle_state:", brivane::action(&QVFileChooser::toggle_state)},
       {"pathfield_changed:", brivane::action(&QVFileChooser::pathfield_changed)},
       {"set_filepath:",
        [](Object& self, const Value& path) {
          static_cast<QVFileChooser&>(self).set_filepath(widget_text(path));
          return Value();
        }},
       {"choose_path", brivane::action(&QVFileChooser::choose_path)},
       {"pathfield", [](Object& self, const Value&) {
          return Value(
              std::static_pointer_cast<Object>(static_cast<QVFileChooser&>(self).pathfield()));
        }}});
  return table;
}

void QVFileChooser::configure() {
  configure_managed_nsview();
  // The parts must be built before the next steps, which look up the field and lay out all three
  // by name.
  create_contained_subviews(Value(make_list(
      {Value(label_config()), Value(pathfield_config()), Value(create_button_config())})));
  // The path field's alert names the chooser by its caption.
  if (auto field = pathfield()) field->set_field_name(widget_text(config("ui_title")));
  constrain_views();
}

std::shared_ptr<QVPathField> QVFileChooser::pathfield() {
  return std::dynamic_pointer_cast<QVPathField>(get_view(Value("pathfield")));
}

std::string QVFileChooser::default_path() {
  return widget_text(config("value"));
}

std::string QVFileChooser::value() {
  auto field = pathfield();
  // While configure builds the field's record there is no field yet, so the configured path
  // becomes its first text; from then on the text alone counts.
  return field ? field->string_value() : default_path();
}

void QVFileChooser::apply_enabled(bool enabled) {
  // Each part is looked up and skipped when absent, so the state can also change before the parts
  // are built.
  if (auto* button = dynamic_cast<Control*>(get_view(Value("choose_button")).get())) {
    button->set_enabled(enabled);
  }
  if (auto field = pathfield()) field->set_enabled(enabled);
  if (auto* label = dynamic_cast<TextField*>(get_view(Value("label")).get())) {
    label->set_text_color(enabled ? Color::control_text() : Color::disabled_control_text());
  }
}

void QVFileChooser::toggle_state(const Value& sender) {
  if (sender.is_nil()) return set_enabled(!is_enabled());
  // Must come before the truth test: a button is an object and would count as true even when it is
  // off.
  if (auto* button = sender.object_as<Button>()) {
    return set_enabled(button->state() == Button::state_on);
  }
  set_enabled(is_truthy(sender));
}

void QVFileChooser::pathfield_changed(const Value&) {
  // Passes the chooser rather than the sender, so the report carries the chooser's var_title and
  // not the inner name "pathfield".
  handle_notification(Value::borrowed(this));
}

void QVFileChooser::set_filepath(const std::string& path) {
  auto field = pathfield();
  if (!field) return;
  // The text goes in first because check_filepath takes no path and judges what the field holds.
  field->set_string_value(path);
  if (field->check_filepath()) pathfield_changed();
}

Value QVFileChooser::choose_path() {
  auto panel = OpenPanel::open_panel();
  panel->set_can_choose_directories(true);
  panel->set_allows_multiple_selection(false);
  panel->set_directory(value());
  // A cancel returns before the field is touched, so nothing is changed or reported.
  if (panel->run_modal() != modal_response::ok) return Value(false);
  if (auto field = pathfield()) field->set_string_value(panel->path());
  pathfield_changed();
  // Read back from the field, so the answer is the same path the report gave.
  return Value(value());
}

double QVFileChooser::caption_text_width() {
  auto label = get_view(Value("label"));
  return label ? label->intrinsic_content_size().width : 0;
}

void QVFileChooser::set_caption_width(double width) {
  if (auto* label = dynamic_cast<Control*>(get_view(Value("label")).get()))
    label->set_alignment(TextAlignment::right);
  // The format takes a whole number, and rounding up keeps the text from being cut: 130.2 becomes
  // label(==131). Stacked choosers line up when each gets the largest caption_text_width among
  // them.
  add_constraints(Value(make_list(
      {Value("H:[label(==" + std::to_string(static_cast<int>(std::ceil(width))) + ")]")})));
}

bool QVFileChooser::become_first_responder() {
  auto field = pathfield();
  // Without a field, or with one that is not in a window yet, there is nothing to focus and the
  // answer is false.
  Window* window = field ? field->window() : nullptr;
  return window && window->make_first_responder(field.get());
}

RecordRef QVFileChooser::label_config() {
  return make_record({{Symbol("ui_title"), config("ui_title")},
                      {Symbol("var_title"), "label"},
                      {Symbol("viewtype"), "label"}});
}

RecordRef QVFileChooser::pathfield_config() {
  // The field shows no caption of its own: a screen reader names it by the chooser's.
  return make_record({{Symbol("value"), value()},
                      {Symbol("var_title"), "pathfield"},
                      {Symbol("accessibility_label"), config("ui_title")},
                      {Symbol("viewtype"), "pathfield"},
                      {Symbol("action"), "pathfield_changed:"},
                      {Symbol("action_target"), Value::borrowed(this)}});
}

RecordRef QVFileChooser::create_button_config() {
  // The ellipsis is added after the lookup, so the translated text is that of plain "Choose".
  return make_record({{Symbol("ui_title"), loc_str("Choose") + "\u2026"},
                      {Symbol("var_title"), "choose_button"},
                      {Symbol("action"), "choose_path"},
                      {Symbol("action_target"), Value::borrowed(this)},
                      {Symbol("viewtype"), "button"}});
}

// Horizontally the parts fill the row from edge to edge, and the field takes at least 300 points.
// Vertically the field and the button are pinned to the top with room allowed below, so the row is
// at least as high as the taller one; the caption has slack on both sides, which leaves its centre
// free to follow the field's.
void QVFileChooser::constrain_views() {
  // The caption stands a standard gap from its field, on the field's middle line.
  add_constraints(Value(
      make_list({Value("H:|[label(>=120)]-[pathfield(>=300)]-[choose_button(<=100)]|"),
                 Value(make_record(
                     {{Symbol("constraint"), "H:[label]-[pathfield]"},
                      {Symbol("options"), static_cast<int>(layout_format::align_all_center_y)}})),
                 Value("V:|-(>=0)-[label]-(>=0)-|"), Value("V:|-(0)-[pathfield]-(>=0)-|"),
                 Value("V:|-(0)-[choose_button]-(>=0)-|")})));
}

}  // namespace brivane
