/*
 * Builds the page in a fixed order: the views are created and registered by name, matching ones
 * are bound to settings, and then the first state and the constraints are applied. The names tie
 * these steps together, since the var_title in a view's record is also its key among the contained
 * views, its name in the layout strings and, where a setting is called the same, the key of its
 * binding. Renaming a view therefore means changing all of these places. After that,
 * toggle_target_state keeps the target chooser and the folder-structure checkbox in step.
 */
#include "app/views/window_content_view.h"

#include <algorithm>

#include "app/converter/converter_config.h"
#include "app/converter/target_formats.h"
#include "app/views/export_format_pop_up_button.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/file_table_view/qv_file_table_view.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "platform/layout/layout_format_options.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/button.h"

namespace brivane {

// Built once, on the first call, and linked to the base class's table. The entries let the methods
// be called by name; the use-other-target checkbox relies on this, as its record gives its action
// as the text "toggle_target_state:".
const SelectorTable& WindowContentView::class_selectors() {
  static const SelectorTable table(
      &QVManagedView::class_selectors(),
      {{"toggle_target_state:", action(&WindowContentView::toggle_target_state)},
       {"file_table_view_controller",
        [](Object& self, const Value&) {
          return Value(static_cast<WindowContentView&>(self).file_table_view_controller());
        }},
       {"file_table_view",
        [](Object& self, const Value&) {
          return Value(static_cast<WindowContentView&>(self).file_table_view());
        }},
       {"controller",
        [](Object& self, const Value&) {
          return static_cast<WindowContentView&>(self).controller();
        }},
       {"set_controller:", [](Object& self, const Value& controller) {
          static_cast<WindowContentView&>(self).set_controller(controller);
          return Value();
        }}});
  return table;
}

std::shared_ptr<WindowContentView> WindowContentView::make() {
  auto page = std::make_shared<WindowContentView>();
  // Runs on a finished object rather than in the constructor, so virtual calls made while building
  // reach this class's overrides.
  page->init();
  return page;
}

void WindowContentView::init() {
  QVManagedView::init();
  init_views();
  configure_views();
}

void WindowContentView::init_views() {
  // The file area takes whatever height is left over.
  auto file_area = file_table_view_controller()->view();
  // One below default_low, so views that hug their height at default_low or more keep it and this
  // one stretches instead.
  file_area->set_content_hugging_priority(layout_priority::default_low - 1, Orientation::vertical);
  add_contained_subview(file_area, Value("file_table_view"));
  add_contained_subview(trg_dir_view(), Value("trg_dir"));
  create_contained_subviews(
      Value(make_list({Value(src_label_config()), Value(go_button_config()),
                       Value(use_target_other_than_source_checkbox_config()),
                       Value(rebuild_struct_checkbox_config()), Value(export_format_label_config()),
                       Value(export_format_config()), Value(horizontal_line_config())})));
  // Comes last because it walks the views registered so far; a view added after this point would
  // get no binding from it.
  setup_bindings();
}

void WindowContentView::configure_views() {
  set_view_enabled(*required_view("go_button"), false);
  for (const char* name : {"use_target_other_than_source", "rebuild_struct"}) {
    // The cast passes over a view that is not a Button, while required_view expects both names to
    // be registered already.
    if (auto box = std::dynamic_pointer_cast<Button>(required_view(name))) {
      box->set_image_position(ImagePosition::image_left);
    }
  }
  // False is neither nil nor a button, so the chooser stays disabled as trg_dir_view() made it.
  // The call serves to carry that state over to the rebuild_struct checkbox.
  toggle_target_state(Value(false));
  constrain_views();
}

// The export-format label sits beside its pop-up on one row, centred on the pop-up, and the
// vertical chain runs through the pop-up: a label stacked above the pop-up as well could not
// stand beside it at the same time.
void WindowContentView::constrain_views() {
  // Most rows span the page between the standard margins, while trg_dir and rebuild_struct are
  // indented by 40 beneath the checkbox that governs them. The flexible gap before go_button lets
  // it sit at the trailing edge with a width of 64. The label has just a height of its own here,
  // as its vertical place comes from the centring option. In the vertical chain the file area has
  // a minimum of 320, not a fixed height, so it can absorb a taller page.
  add_constraints(Value(make_list(
      {Value("H:|-[src_label]-|"), Value("H:|-[file_table_view]-|"),
       Value("H:|-[use_target_other_than_source]-|"), Value("H:|-(40)-[trg_dir]-|"),
       Value("H:|-(40)-[rebuild_struct]-|"), Value("H:|-[horizontal_line_0]-|"),
       Value("H:|-(>=0)-[go_button(64)]-|"),
       Value(make_record(
           {{Symbol("constraint"), "H:|-[export_format_label]-[export_formats]-(>=8)-|"},
            {Symbol("options"), static_cast<int>(layout_format::align_all_center_y)}})),
       Value("V:[export_format_label(==16)]"),
       Value("V:|-[src_label]-[file_table_view(>=320)]-[use_target_other_than_source(24)]-"
             "[trg_dir(24)]-[rebuild_struct]-[horizontal_line_0]-[export_formats(==24)]"
             "[go_button]-|")})));
}

// Binds each contained view named after a setting that offers a value binding to that setting.
void WindowContentView::setup_bindings() {
  auto config = converter_config();
  for (const auto& [name, entry] : contained_views().entries()) {
    auto view = entry.shared_as<View>();
    const std::string key = brivane::to_s(name);
    // Views without a setting of the same name, or whose setting reads as nil, stay unbound.
    if (!view || config->value_for_key(key).is_nil()) continue;
    const auto bindings = view->exposed_bindings();
    if (std::find(bindings.begin(), bindings.end(), binding_name::value) == bindings.end()) {
      continue;
    }
    // Reuses the managed capability a view already has and attaches one only where there is none.
    // The view named rebuild_struct, for example, would be bound to the key path
    // "rebuild_struct.value" of the configuration.
    QVManagedNSView* capability = managed(*view);
    if (!capability) capability = &attach(*view);
    capability->configure_bindings(
        Value(make_record({{Symbol("binding"), binding_name::value},
                           {Symbol("toObject"), Value::borrowed(config.get())},
                           {Symbol("withKeyPath"), key + ".value"}})));
  }
}

void WindowContentView::toggle_target_state(const Value& sender) {
  QVFileChooser& chooser = *trg_dir_view();
  // The chooser would take any other sender as an on/off flag; here it keeps its state.
  if (sender.is_nil() || sender.object_as<Button>()) chooser.toggle_state(sender);
  // Read after the chooser has changed, so the checkbox takes the new state. If a nil sender flips
  // a disabled chooser on, rebuild_struct becomes enabled in the same call.
  set_view_enabled(*required_view("rebuild_struct"), chooser.is_enabled());
  Object* control = sender.object_as<Object>();
  if (!control) return;
  // Reporting comes last, when both controls already show the new state. A nil sender or a plain
  // flag has returned above, and an object without the managed capability is passed over here.
  if (QVManagedNSView* capability = managed(*control)) capability->handle_notification(sender);
}

std::shared_ptr<FileTableViewController> WindowContentView::file_table_view_controller() {
  if (!file_table_view_controller_) {
    file_table_view_controller_ = std::make_shared<FileTableViewController>();
  }
  return file_table_view_controller_;
}

std::shared_ptr<QVFileTableView> WindowContentView::file_table_view() {
  if (!file_table_view_) file_table_view_ = std::make_shared<QVFileTableView>();
  return file_table_view_;
}

std::shared_ptr<View> WindowContentView::create_popupbutton(const Value& record) {
  return ExportFormatPopUpButton::make(
      Value(merged_over(make_record({{Symbol("pulls_down"), true}}), record)));
}

// Makes the chooser on the first request and returns the same one afterwards, so its enabled state
// lasts between calls to toggle_target_state.
std::shared_ptr<QVFileChooser> WindowContentView::trg_dir_view() {
  if (!trg_dir_view_) {
    trg_dir_view_ = std::make_shared<QVFileChooser>();
    trg_dir_view_->init_with_config(
        Value(make_record({{Symbol("ui_title"), loc_str("trg_dir")},
                           {Symbol("value"), cval("trg_dir")},
                           {Symbol("var_title"), "trg_dir"},
                           {Symbol("notification_name"), *notification_name()}})));
    // Starts disabled even when the setting already holds a folder; the folder is still handed
    // over as the chooser's value.
    trg_dir_view_->set_enabled(false);
  }
  return trg_dir_view_;
}

RecordRef WindowContentView::src_label_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), loc_str("Source files")},
                      {Symbol("var_title"), "src_label"}});
}

RecordRef WindowContentView::go_button_config() const {
  return make_record({{Symbol("viewtype"), "button"},
                      {Symbol("ui_title"), loc_str("Go")},
                      {Symbol("var_title"), "go_button"}});
}

RecordRef WindowContentView::use_target_other_than_source_checkbox_config() const {
  return make_record(
      {{Symbol("viewtype"), "checkbox"},
       {Symbol("ui_title"), loc_str("use_other_target")},
       {Symbol("var_title"), "use_target_other_than_source"},
       {Symbol("action"), "toggle_target_state:"},
       {Symbol("action_target"), Value::borrowed(const_cast<WindowContentView*>(this))},
       {Symbol("notification_name"), *notification_name()}});
}

RecordRef WindowContentView::rebuild_struct_checkbox_config() const {
  return make_record({{Symbol("viewtype"), "checkbox"},
                      {Symbol("ui_title"), loc_str("rebuild_structure")},
                      {Symbol("var_title"), "rebuild_struct"},
                      {Symbol("notification_name"), *notification_name()}});
}

RecordRef WindowContentView::export_format_label_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), loc_str("Export format") + ":"},
                      {Symbol("var_title"), "export_format_label"}});
}

// The pop-up starts at the first format of the setting; the pop-up itself never holds the list.
RecordRef WindowContentView::export_format_config() const {
  // The setting holds a list, so first_tag reduces it to the one tag the pop-up can show. Each
  // option pairs a visible title with the target format constant that serves as its tag.
  return make_record(
      {{Symbol("viewtype"), "popupbutton"},
       {Symbol("var_title"), "export_formats"},
       {Symbol("ui_title"), loc_str("Export Format") + "\u2026"},
       {Symbol("value"), ExportFormatPopUpButton::first_tag(cval("export_formats"))},
       {Symbol("notification_name"), *notification_name()},
       {Symbol("options"),
        make_list(
            {Value(QVPopUpButton::option(loc_str("Microsoft Office Format"), "ms_office_format",
                                         TargetFormats::MSOFFICE_TARGET_FORMAT)),
             Value(QVPopUpButton::option(loc_str("PDF"), "pdf_format",
                                         TargetFormats::PDF_TARGET_FORMAT))})}});
}

RecordRef WindowContentView::horizontal_line_config() {
  // Numbers the lines from 0: an unset counter gives horizontal_line_0, the next call
  // horizontal_line_1. The constraints name horizontal_line_0, so the line they place has to come
  // from the first call.
  hl_id_ = hl_id_ ? *hl_id_ + 1 : 0;
  return make_record({{Symbol("viewtype"), "horizontal_line"},
                      {Symbol("var_title"), "horizontal_line_" + std::to_string(*hl_id_)}});
}

}  // namespace brivane
