#pragma once
// FileDragTarget: the drop-target behaviour of the views on which the user drops documents and
// folders (the file table, the drop area and its icon). A drag that carries local files or
// folders is answered with a copy; on the drop their paths, in the order the drag gave them,
// go to the file table controller. Nothing is checked here: files that cannot be converted and
// folders are accepted alike; what cannot be added is the controller's to report.
//
// The includer is a view; FileDropView below wires a view class's drop hooks to it.

#include <string>
#include <vector>

#include "platform/ui/events.h"
#include "platform/ui/view.h"

namespace brivane {

class FileTableViewController;

class FileDragTarget {
 public:
  virtual ~FileDragTarget() = default;

  // The controller that receives this view's drops (not owned); set by whoever builds the view.
  FileTableViewController* file_table_view_controller() const { return controller_; }
  void set_file_table_view_controller(FileTableViewController* controller) {
    controller_ = controller;
  }

  // Registers the view for drags of local files and folders.
  void setup_dnd();

  // drag_operation::copy when the drag carries at least one file name, else none.
  unsigned file_dragging_entered(const DraggingInfo& info) const;
  // Hands the file names to the controller; false when there are none (nothing changes).
  bool perform_file_drag_operation(const DraggingInfo& info);
  // The absolute paths the drag carries, in its order; empty when it carries none.
  static std::vector<std::string> files_for_pboard(const DraggingInfo& info);

 protected:
  virtual View& drag_target_view() = 0;

 private:
  FileTableViewController* controller_ = nullptr;
};

// A view class whose drops are file drops.
template <class ViewClass>
class FileDropView : public ViewClass, public FileDragTarget {
 public:
  using ViewClass::ViewClass;

 protected:
  View& drag_target_view() override { return *this; }
  unsigned dragging_entered(const DraggingInfo& info) override {
    return file_dragging_entered(info);
  }
  bool perform_drag_operation(const DraggingInfo& info) override {
    return perform_file_drag_operation(info);
  }
};

}  // namespace brivane
