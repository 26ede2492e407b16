#include "app/views/file_table_view/file_drag_target.h"

#include "app/views/file_table_view/file_table_view_controller.h"
#include "platform/ui/view.h"

namespace brivane {

void FileDragTarget::setup_dnd() {
  drag_target_view().register_for_dragged_file_names();
}

std::vector<std::string> FileDragTarget::files_for_pboard(const DraggingInfo& info) {
  return info.file_names;
}

unsigned FileDragTarget::file_dragging_entered(const DraggingInfo& info) const {
  return files_for_pboard(info).empty() ? drag_operation::none : drag_operation::copy;
}

bool FileDragTarget::perform_file_drag_operation(const DraggingInfo& info) {
  const std::vector<std::string> files = files_for_pboard(info);
  if (files.empty() || !controller_) return false;
  auto list = make_list();
  for (const std::string& file : files) list->push_back(file);
  controller_->handle_files_drop(Value(list));
  return true;
}

}  // namespace brivane
