#pragma once
// AssistantView: the assistant's frame and the main window's content view. From top to bottom:
// the row of step circles, a separator line, and a container that shows exactly one page. The
// controller swaps the page with set_content_view; the frame takes no part in the step logic.

#include <memory>
#include <optional>

#include "app/connectors_module.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"

namespace brivane {

class AssistantController;
class AssistantStepCounter;

class AssistantView : public QVManagedView, public ConnectorsModule, public QVLocalizationModule {
  BRIVANE_CLASS_NAME(AssistantView)

 public:
  // The frame with its step counter, line and empty page container, laid out.
  static std::shared_ptr<AssistantView> init_with_controller(AssistantController& controller);

  AssistantController* controller() const { return controller_; }
  void set_controller(AssistantController* controller) { controller_ = controller; }

  // Shows page in the container, filling it; the page shown before leaves the view tree.
  void set_content_view(const std::shared_ptr<View>& page);
  // Origin at the top left, y growing downwards.
  bool is_flipped() const { return true; }

 private:
  void init_views();
  void configure_views() { constrain_views(); }
  void constrain_views();
  std::shared_ptr<AssistantStepCounter> assistant_step_counter();
  std::shared_ptr<View> content_view_container();
  RecordRef horizontal_line_config();

  AssistantController* controller_ = nullptr;
  std::shared_ptr<AssistantStepCounter> step_counter_;
  std::shared_ptr<View> container_;
  std::optional<int> line_number_;
};

}  // namespace brivane
