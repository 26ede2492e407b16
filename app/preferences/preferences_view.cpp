#include "app/preferences/preferences_view.h"

#include <algorithm>
#include <cmath>

#include "app/preferences/preferences_window_controller.h"
#include "lib/qv-managednsview/view/qv_button_pane.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "lib/qv-managednsview/view/qv_widget_keys.h"
#include "platform/layout/visual_format_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/ui/text_field.h"

namespace brivane {

void PreferencesView::init_with_controller(PreferencesWindowController& controller) {
  controller_ = &controller;
  init_views();
  configure_views();
}

namespace {

const char* const app_path_keys[] = {"app_path_pages", "app_path_numbers", "app_path_keynote"};

std::string resolution_label_name(const std::string& key) {
  return key + "_resolved";
}

}  // namespace

void PreferencesView::init_views() {
  add_contained_subview(app_path_pages_view(), Value("app_path_pages"));
  add_contained_subview(app_path_numbers_view(), Value("app_path_numbers"));
  add_contained_subview(app_path_keynote_view(), Value("app_path_keynote"));
  auto others = make_list({Value(app_section_label_config()), Value(button_pane_config())});
  for (const char* key : app_path_keys) others->push_back(Value(resolution_label_config(key)));
  create_contained_subviews(Value(others));
}

std::shared_ptr<QVFileChooser> PreferencesView::app_path_view(std::shared_ptr<QVFileChooser>& field,
                                                              const std::string& key) {
  if (!field) {
    auto chooser = std::make_shared<QVFileChooser>();
    const Value setting = controller_->ud_value(key);
    settings_shown_[key] = widget_text(setting);
    chooser->init_with_config(make_record({{Symbol("ui_title"), loc_str(key)},
                                           {Symbol("value"), setting},
                                           {Symbol("var_title"), key},
                                           {Symbol("notification_name"), *notification_name()}}));
    field = chooser;
  }
  return field;
}

std::shared_ptr<QVFileChooser> PreferencesView::app_path_pages_view() {
  return app_path_view(app_path_pages_view_, "app_path_pages");
}
std::shared_ptr<QVFileChooser> PreferencesView::app_path_numbers_view() {
  return app_path_view(app_path_numbers_view_, "app_path_numbers");
}
std::shared_ptr<QVFileChooser> PreferencesView::app_path_keynote_view() {
  return app_path_view(app_path_keynote_view_, "app_path_keynote");
}

RecordRef PreferencesView::app_section_label_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), loc_str("app_paths_heading")},
                      {Symbol("var_title"), "app_section_label"}});
}

RecordRef PreferencesView::resolution_label_config(const std::string& key) const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), ""},
                      {Symbol("var_title"), resolution_label_name(key)}});
}

void PreferencesView::show_resolutions() {
  for (const char* key : app_path_keys) {
    auto* chooser = dynamic_cast<QVFileChooser*>(get_view(key).get());
    auto* label = dynamic_cast<TextField*>(get_view(resolution_label_name(key)).get());
    if (!chooser || !label) continue;
    const std::string resolution = controller_->resolution(chooser->value());
    label->set_string_value(resolution);
    // Shortened to fit, the line still says all of it on demand.
    label->set_tool_tip(Value(resolution));
    label->set_accessibility_description(Value(resolution));
    // A screen reader reads the line with its field, when the field takes the focus.
    if (auto field = chooser->pathfield()) field->set_accessibility_description(Value(resolution));
  }
}

void PreferencesView::show_settings() {
  for (const char* key : app_path_keys) {
    auto* chooser = dynamic_cast<QVFileChooser*>(get_view(key).get());
    if (auto field = chooser ? chooser->pathfield() : nullptr) {
      settings_shown_[key] = widget_text(controller_->ud_value(key));
      field->set_string_value(settings_shown_[key]);
    }
  }
  show_resolutions();
}

bool PreferencesView::is_changed(const std::string& key) {
  auto* chooser = dynamic_cast<QVFileChooser*>(get_view(key).get());
  return chooser && chooser->value() != settings_shown_[key];
}

RecordRef PreferencesView::button_pane_config() const {
  return make_record({{Symbol("viewtype"), "confirm_button_pane"},
                      {Symbol("var_title"), "confirm_button_pane"},
                      {Symbol("cancel_action"), "close_window:"},
                      {Symbol("cancel_target"), Value::borrowed(controller_)},
                      {Symbol("submit_action"), "update_from_view:"},
                      {Symbol("submit_target"), Value::borrowed(controller_)}});
}

RecordRef PreferencesView::src_label_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), loc_str("Source files")},
                      {Symbol("var_title"), "src_label"}});
}

void PreferencesView::configure_views() {
  if (auto* label = dynamic_cast<Control*>(get_view("app_section_label").get()))
    label->set_font(Font::bold_system_font());
  PreferencesWindowController* controller = controller_;
  for (const char* key : app_path_keys) {
    // The window is as wide as it is: a long path gives up its middle, which tells least. The
    // line yields to the window's width rather than widening it, also when it first shows a
    // long path before it has a width to shorten it to.
    if (auto* line = dynamic_cast<TextField*>(get_view(resolution_label_name(key)).get())) {
      line->set_line_break_mode(TextField::LineBreakMode::truncating_middle);
      line->set_content_compression_resistance_priority(layout_priority::default_low,
                                                        Orientation::horizontal);
    }
    auto* chooser = dynamic_cast<QVFileChooser*>(get_view(key).get());
    if (!chooser) continue;
    if (auto field = chooser->pathfield()) {
      field->set_accepts_text([controller](const std::string& text) {
        return controller->is_application_resolvable(text);
      });
      // An item that is there but that no run could use (a text file, a folder) is refused too.
      field->set_refusal(
          [controller](const std::string& text) { return controller->path_refusal(text); });
      // The line under the field speaks of the text it shows, refused or not.
      field->set_edit_end_hook([this] { show_resolutions(); });
    }
    // Three buttons titled "Choose…" are told apart by their fields' names.
    if (auto button = chooser->get_view(Value("choose_button")))
      button->set_accessibility_label(Value(loc_str("choose_for %@", loc_str(key))));
  }
  changed_observer_ = NotificationCenter::default_center().add_observer(
      *notification_name(), nullptr, [this](const Notification&) { show_resolutions(); });
  show_resolutions();
  constrain_views();
  if (auto* pane = dynamic_cast<QVButtonPane*>(get_view("confirm_button_pane").get())) {
    // The pane takes its buttons' actions from these calls, not from the record's keys.
    pane->set_cancel_action("close_window:", controller_);
    pane->set_submit_action("update_from_view:", controller_);
    pane->set_enabled(true);
    if (auto* cancel = dynamic_cast<Button*>(pane->get_view(Value("cancel")).get()))
      cancel->set_key_equivalent("\x1b");
  }
}

void PreferencesView::constrain_views() {
  // A form: the captions in one column, right-aligned and a standard gap from their fields, the
  // fields in the next at one width, and each "Opens with" line under its own field.
  double caption = 0;
  for (const char* key : app_path_keys)
    if (auto* chooser = dynamic_cast<QVFileChooser*>(get_view(key).get()))
      caption = std::max(caption, chooser->caption_text_width());
  caption = std::ceil(caption);
  for (const char* key : app_path_keys)
    if (auto* chooser = dynamic_cast<QVFileChooser*>(get_view(key).get()))
      chooser->set_caption_width(caption);
  const std::string under_field =
      "H:|-(" +
      std::to_string(static_cast<int>(VisualFormatBuilder::standard_superview_spacing + caption +
                                      VisualFormatBuilder::standard_sibling_spacing)) +
      ")-[";
  auto constraints =
      make_list({Value("H:|-[app_section_label(>=200)]-|"), Value("H:|-[app_path_pages(>=200)]-|"),
                 Value("H:|-[app_path_numbers(>=200)]-|"), Value("H:|-[app_path_keynote(>=200)]-|"),
                 Value("H:|-(>=8)-[confirm_button_pane]-|")});
  for (const char* key : app_path_keys)
    constraints->push_back(Value(under_field + resolution_label_name(key) + "(>=200)]-|"));
  constraints->push_back(
      Value("V:|-[app_section_label]-[app_path_pages]-(2)-[app_path_pages_resolved]-"
            "[app_path_numbers]-(2)-[app_path_numbers_resolved]-[app_path_keynote]-(2)-"
            "[app_path_keynote_resolved]-[confirm_button_pane]-(>=8)-|"));
  add_constraints(Value(constraints));
}

}  // namespace brivane
