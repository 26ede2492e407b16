#pragma once
// ProgressBarController: the one channel through which a conversion run shows how far it has got.
// It drives a progress indicator and, when it has one, a status label; value, bounds and mode stay
// in the indicator, so the controller keeps no progress state of its own. The conversion page
// makes it over its bar and label and the application lends it to the conversion controller.

#include <memory>
#include <string>
#include <vector>

#include "app/converter/progress_reporter.h"
#include "platform/runtime/object.h"
#include "platform/runtime/token.h"

namespace brivane {

class ProgressIndicator;
class TextField;

class ProgressBarController : public Object, public ProgressReporter {
  BRIVANE_OBJECT(ProgressBarController)

 public:
  ProgressBarController() = default;
  // A controller driving the indicator; it has no status label yet.
  static std::shared_ptr<ProgressBarController> init_with_view(
      std::shared_ptr<ProgressIndicator> view);

  // Both views belong to the page's view tree; the controller only refers to them.
  const std::shared_ptr<ProgressIndicator>& view() const { return view_; }
  void set_view(std::shared_ptr<ProgressIndicator> view) { view_ = std::move(view); }
  const std::shared_ptr<TextField>& status_label() const { return status_label_; }
  void set_status_label(std::shared_ptr<TextField> label) { status_label_ = std::move(label); }

  // Value back to 0; bounds, mode and label stay.
  void reset() override;
  void set_indeterminate(bool indeterminate) override;
  // Minimum first, then maximum; the value is not touched.
  void set_interval(double minimum, double maximum) override;
  // Determinate mode, then one step forward: every caller counts in steps of 1, so the amount is
  // not read.
  void increment_by(double amount) override;
  void set_current_value(double value) override;
  // Nothing without a status label.
  void update_label(const std::string& text) override;
  double current_value() const;

  // Follows the "progress" key of another object: each change is shown from the event loop.
  void add_observed_object(Object& object);
  // The observation callback: only the "progress" key path moves the bar.
  void observe_value(const std::string& key_path, Object& object);

 private:
  std::shared_ptr<ProgressIndicator> view_;
  std::shared_ptr<TextField> status_label_;
  std::vector<Token> observations_;
};

}  // namespace brivane
