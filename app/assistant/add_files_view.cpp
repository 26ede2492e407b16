#include "app/assistant/add_files_view.h"

#include "app/views/file_table_view/file_table_view_controller.h"
#include "platform/layout/layout_format_options.h"

namespace brivane {

const SelectorTable& AddFilesView::class_selectors() {
  static const SelectorTable table(
      &QVManagedView::class_selectors(),
      {{"file_table_view_controller", [](Object& self, const Value&) {
          return Value(dynamic_cast<AddFilesView&>(self).file_table_view_controller());
        }}});
  return table;
}

std::shared_ptr<FileTableViewController> AddFilesView::file_table_view_controller() {
  if (!file_table_view_controller_) {
    file_table_view_controller_ = std::make_shared<FileTableViewController>();
  }
  return file_table_view_controller_;
}

void AddFilesView::init_views() {
  // The file area takes whatever height is left; the Next button keeps its own.
  auto file_area = file_table_view_controller()->view();
  file_area->set_content_hugging_priority(layout_priority::default_low - 1, Orientation::vertical);
  add_contained_subview(file_area, Value("file_table_view"));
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

}  // namespace brivane
