#pragma once
// ConversionAlertView: the fourth page (step 3). Before a run it shows a warning beside the
// operation image with Back and Go; Go starts the run, during which the status label and the
// progress bar show how far it has got, driven through the page's ProgressBarController.

#include <memory>

#include "app/assistant/core/assistant_content_view.h"

namespace brivane {

class Image;
class ProgressBarController;

class ConversionAlertView : public AssistantContentView {
  BRIVANE_OBJECT(ConversionAlertView)

 public:
  Value views_configs() override;
  void init_views() override;
  bool is_flipped() const { return true; }
  // Made on the first request over "progress_bar" and "progress_label"; the same one serves every
  // run.
  std::shared_ptr<ProgressBarController> progress_bar_controller();
  // While a run lasts the page says so and its Back and Go are disabled: the run takes no clicks,
  // so they must not look as if it did. Afterwards the page is as before the run.
  void set_running(bool running);

 private:
  void configure_views() override;
  void constrain_views();
  RecordRef warning_label_config() const;
  RecordRef progress_label_config() const;
  RecordRef progress_bar_config() const;
  std::shared_ptr<View> brivane_operation_icon();

  std::shared_ptr<ProgressBarController> progress_bar_controller_;
  std::shared_ptr<View> brivane_operation_icon_;
};

}  // namespace brivane
