/*
 * Opens a controller's popover beside a row and widens the row's name lookup to the view shown in
 * that popover.
 */
#include "lib/qv-managednsview/qv_inspector/qv_expandable_custom_cell_view.h"

#include "platform/ui/popover.h"

namespace brivane {

const SelectorTable& QVExpandableCustomCellView::class_selectors() {
  static const SelectorTable table(&QVOutlineCustomCellView::class_selectors(), {});
  return table;
}

std::shared_ptr<Popover> QVExpandableCustomCellView::show_popup(
    std::shared_ptr<QVPopoverController> controller) {
  if (!controller) throw Error("show_popup: no popover controller given");
  popover_controller_ = std::move(controller);
  popover_ = popover_controller_->popover();
  // A controller may supply no popover; then nothing is shown and the answer is null.
  if (popover_) popover_->show_relative_to_rect(bounds(), *this, RectEdge::max_x);
  return popover_;
}

Value QVExpandableCustomCellView::key_for_viewobject(const View* view) const {
  const Value own = QVOutlineCustomCellView::key_for_viewobject(view);
  if (!own.is_nil() || !popover_controller_) return own;
  auto content = popover_controller_->view();
  // Content that is null or not a managed view cannot name anything, so the lookup ends in nil.
  QVManagedNSView* shown = content ? QVManagedNSView::managed(*content) : nullptr;
  return shown ? shown->key_for_viewobject(view) : Value();
}

}  // namespace brivane
