#pragma once
// QVExpandableCustomCellView: the configurable outline row with a popover. show_popup opens
// the popover of a controller beside the row's right edge, and the views shown in it count as
// the row's own when a view has to be named (constraint dumps name them so).

#include <memory>

#include "lib/qv-managednsview/qv_inspector/qv_outline_custom_cell_view.h"

namespace brivane {

class Popover;

// What supplies a row's popover: the popover itself and the managed view shown in it.
class QVPopoverController {
 public:
  virtual ~QVPopoverController() = default;
  virtual std::shared_ptr<Popover> popover() = 0;
  virtual std::shared_ptr<View> view() = 0;
};

class QVExpandableCustomCellView : public QVOutlineCustomCellView {
  BRIVANE_OBJECT(QVExpandableCustomCellView)

 public:
  QVExpandableCustomCellView() = default;

  std::shared_ptr<QVPopoverController> popover_controller() const { return popover_controller_; }
  void set_popover_controller(std::shared_ptr<QVPopoverController> controller) {
    popover_controller_ = std::move(controller);
  }
  // The popover last shown; nullptr before the first show_popup.
  std::shared_ptr<Popover> popover() const { return popover_; }

  // Takes the controller, shows its popover at the row's right edge and answers it. An earlier
  // popover is not closed. Throws when no controller is given.
  std::shared_ptr<Popover> show_popup(std::shared_ptr<QVPopoverController> controller);
  // The row's own parts first, then the views of the popover's content; nil for a view known
  // to neither (also while no controller is set).
  Value key_for_viewobject(const View* view) const override;

 private:
  std::shared_ptr<QVPopoverController> popover_controller_;
  std::shared_ptr<Popover> popover_;
};

}  // namespace brivane
