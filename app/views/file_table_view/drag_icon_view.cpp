#include "app/views/file_table_view/drag_icon_view.h"

namespace brivane {

const SelectorTable& DragIconView::class_selectors() {
  static const SelectorTable table(&ImageView::class_selectors(), {});
  return table;
}

}  // namespace brivane
