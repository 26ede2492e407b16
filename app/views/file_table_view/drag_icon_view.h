#pragma once
// DragIconView: the drop area's large icon. It carries the drop-target behaviour with the drop
// area's controller, so a drop the platform hands to the icon itself goes where a drop on the
// area around it goes. It is not registered for drags of its own: drags over it normally reach
// the drop area.

#include "app/views/file_table_view/file_drag_target.h"
#include "platform/ui/image_view.h"

namespace brivane {

class DragIconView : public FileDropView<ImageView> {
  BRIVANE_OBJECT(DragIconView)
 public:
  using FileDropView::FileDropView;
};

}  // namespace brivane
