#include "app/assistant/choose_target_dir_view.h"

#include <iostream>

#include "app/converter/root_file_list_source.h"
#include "app/error_report_controller.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "platform/foundation/file_system.h"
#include "platform/foundation/notification_center.h"
#include "platform/layout/layout_format_options.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/alert.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace brivane {

namespace {

QVFileChooser& chooser_of(const std::shared_ptr<View>& view) {
  return dynamic_cast<QVFileChooser&>(*view);
}

}  // namespace

const SelectorTable& ChooseTargetDirView::class_selectors() {
  static const SelectorTable table(
      &QVManagedView::class_selectors(),
      {{"toggle_target_state:", action(&ChooseTargetDirView::toggle_target_state)}});
  return table;
}

void ChooseTargetDirView::init() {
  AssistantContentView::init();
  config_observer_ = NotificationCenter::default_center().add_observer(
      *notification_name(), nullptr,
      [this](const Notification& notification) { trg_dir_changed(notification); });
}

void ChooseTargetDirView::init_views() {
  add_contained_subview(trg_dir_view(), Value("trg_dir"));
  AssistantContentView::init_views();
}

Value ChooseTargetDirView::views_configs() {
  return Value(make_list({Value(go_button_config("Next")), Value(back_button_config()),
                          Value(rebuild_struct_checkbox_config()),
                          Value(copy_nonconvertible_files_checkbox_config()),
                          Value(trg_dir_status_config())}));
}

void ChooseTargetDirView::toggle_target_state(const Value& sender) {
  const auto* control = sender.object_as<Control>();
  const std::int64_t choice = control ? control->tag() : sender.int_or(0);
  const bool other_folder = choice == USE_ALT_LOCATION;
  set_view_enabled(*required_view("trg_dir"), other_folder);
  set_view_enabled(*required_view("rebuild_struct"), other_folder);
  if (other_folder && chooser_of(trg_dir_view()).value().empty()) {
    chooser_of(trg_dir_view()).choose_path();
  }
}

std::string ChooseTargetDirView::unusable_reason(const std::string& path) {
  if (path.empty()) return "";
  if (!fs::exists(path)) return "trg_dir_missing";
  if (!fs::is_directory(path)) return "trg_dir_not_folder";
  if (!fs::is_writable(path)) return "trg_dir_not_writable";
  return "";
}

std::string ChooseTargetDirView::recheck_target() {
  const std::string path = cval("trg_dir").text_or();
  const std::string reason = path.empty() ? "trg_dir_missing" : unusable_reason(path);
  if (!reason.empty()) {
    set_view_enabled(*required_view("go_button"), false);
    show_trg_dir_status(reason);
  }
  return reason;
}

void ChooseTargetDirView::trg_dir_changed(const Notification& notification) {
  const Value& object = notification.object;
  if (object.object_as<RootFileListSource>()) return;
  if (!ValueChangeRecord::is_record(object)) return;
  if (brivane::to_s(ValueChangeRecord::key_of(object)) != "trg_dir") return;
  const std::string path = brivane::to_s(ValueChangeRecord::value_of(object));
  std::cout << "\ttrg_dir " << path << (fs::is_writable(path) ? " is writable" : " is NOT WRITABLE")
            << std::endl;
  // A folder that is missing or read-only would fail every document of the run: Next waits for
  // a usable one, and the page says why.
  const std::string reason = unusable_reason(path);
  set_view_enabled(*required_view("go_button"), !path.empty() && reason.empty());
  show_trg_dir_status(reason);
}

void ChooseTargetDirView::reset() {
  const std::string path = cval("trg_dir").text_or();
  chooser_of(trg_dir_view()).pathfield()->set_string_value(path);
  if (path.empty()) {
    set_view_enabled(*required_view("go_button"), false);
    show_trg_dir_status("");
  }
  set_reported_value(required_view("rebuild_struct"),
                     "set_checkbox_state:", cval("rebuild_struct"));
  set_reported_value(required_view("copy_nonconvertible_files"),
                     "set_checkbox_state:", cval("copy_nonconvertible_files"));
}

// The page's warning is the error report's own: one alert, built in one place.
std::shared_ptr<Alert> ChooseTargetDirView::new_alert() const {
  return ErrorReportController().new_alert();
}

void ChooseTargetDirView::configure_views() {
  set_view_enabled(*required_view("go_button"), false);
  for (const char* name : {"rebuild_struct", "copy_nonconvertible_files"}) {
    if (auto box = std::dynamic_pointer_cast<Button>(required_view(name))) {
      box->set_image_position(ImagePosition::image_left);
    }
  }
  chooser_of(trg_dir_view()).pathfield()->set_editable(false);
  constrain_views();
}

void ChooseTargetDirView::activate_src_location() {
  // The page never shows the switch, so there may be no button to turn on.
  if (auto button = std::dynamic_pointer_cast<Button>(get_view(Value("src_location")))) {
    button->set_state(Button::state_on);
  }
  toggle_target_state(Value(USE_SRC_LOCATION));
}

void ChooseTargetDirView::constrain_views() {
  const RecordRef metrics = make_record({{Value("height"), 24}});
  auto entry = [&](const char* format) {
    return Value(make_record({{Symbol("constraint"), format}, {Symbol("metrics"), metrics}}));
  };
  add_constraints(Value(make_list(
      {entry("H:|-[trg_dir]-|"), entry("H:|-[rebuild_struct]-|"),
       entry("H:|-[copy_nonconvertible_files]-|"),
       Value(
           make_record({{Symbol("constraint"), "H:|-(>=0)-[back_button]-[go_button(64)]-|"},
                        {Symbol("options"), static_cast<int>(layout_format::align_all_center_y)}})),
       entry("V:|-[trg_dir(24)]-[rebuild_struct]-[copy_nonconvertible_files]-(>=8)-[go_button]-|"),
       Value("H:|-[trg_dir_status]-|"),
       Value("V:[copy_nonconvertible_files]-[trg_dir_status]-(>=8)-[go_button]")})));
}

std::shared_ptr<View> ChooseTargetDirView::trg_dir_view() {
  if (!trg_dir_view_) {
    auto chooser = std::make_shared<QVFileChooser>();
    chooser->init_with_config(
        Value(make_record({{Symbol("ui_title"), loc_str("trg_dir")},
                           {Symbol("value"), cval("trg_dir")},
                           {Symbol("var_title"), "trg_dir"},
                           {Symbol("notification_name"), *notification_name()}})));
    chooser->set_enabled(true);
    trg_dir_view_ = chooser;
  }
  return trg_dir_view_;
}

std::shared_ptr<Button> ChooseTargetDirView::src_location_button() {
  return location_button("Put converted files in source folder.", USE_SRC_LOCATION);
}

std::shared_ptr<Button> ChooseTargetDirView::alt_location_button() {
  return location_button("use_other_target", USE_ALT_LOCATION);
}

RecordRef ChooseTargetDirView::rebuild_struct_checkbox_config() const {
  return make_record({{Symbol("viewtype"), "checkbox"},
                      {Symbol("ui_title"), loc_str("rebuild_structure")},
                      {Symbol("var_title"), "rebuild_struct"},
                      {Symbol("notification_name"), *notification_name()}});
}

RecordRef ChooseTargetDirView::copy_nonconvertible_files_checkbox_config() const {
  return make_record({{Symbol("viewtype"), "checkbox"},
                      {Symbol("ui_title"), loc_str("copy_nonconvertible_files")},
                      {Symbol("var_title"), "copy_nonconvertible_files"},
                      {Symbol("notification_name"), *notification_name()}});
}

RecordRef ChooseTargetDirView::trg_dir_status_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), ""},
                      {Symbol("var_title"), "trg_dir_status"}});
}

void ChooseTargetDirView::show_trg_dir_status(const std::string& reason_key) {
  if (auto label = std::dynamic_pointer_cast<Control>(required_view("trg_dir_status"))) {
    label->set_string_value(reason_key.empty() ? "" : loc_str(reason_key));
  }
}

std::shared_ptr<Button> ChooseTargetDirView::location_button(const std::string& title,
                                                             std::int64_t tag) {
  auto button = Button::radio_button(loc_str(title));
  button->set_target(this);
  button->set_action("toggle_target_state:");
  button->set_tag(tag);
  return button;
}

}  // namespace brivane
