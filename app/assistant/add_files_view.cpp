#include "app/assistant/add_files_view.h"

#include "platform/layout/layout_format_options.h"

namespace brivane {

void AddFilesView::init_views() {
  add_contained_subview(file_area(), Value("file_table_view"));
  AssistantContentView::init_views();
}

Value AddFilesView::views_configs() {
  return Value(make_list({Value(go_button_config("Next"))}));
}

void AddFilesView::configure_views() {
  set_view_enabled(*required_view("go_button"), false);
  constrain_views();
}

void AddFilesView::constrain_views() {
  add_constraints(Value(
      make_list({Value("H:|[file_table_view]|"),
                 Value(make_record(
                     {{Symbol("constraint"), "H:|-(>=0)-[go_button(64)]-|"},
                      {Symbol("options"), static_cast<int>(layout_format::align_all_center_y)}})),
                 Value("V:|-(0)-[file_table_view(>=320)]-[go_button]-|")})));
}

RecordRef AddFilesView::src_label_config() const {
  return make_record({{Symbol("viewtype"), "label"},
                      {Symbol("ui_title"), loc_str("Source files")},
                      {Symbol("var_title"), "src_label"}});
}

std::shared_ptr<View> AddFilesView::file_area() {
  if (!file_area_) file_area_ = std::make_shared<View>();
  return file_area_;
}

}  // namespace brivane
