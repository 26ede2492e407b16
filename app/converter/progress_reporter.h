#pragma once
// ProgressReporter: the progress bar and status label a conversion run drives. The assistant's
// progress-bar controller implements it and is lent to the conversion controller for a run.

#include <string>

namespace brivane {

class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  // Puts the bar's value back to 0.
  virtual void reset() = 0;
  // The bar's indeterminate (busy) mode; a run turns it off before each phase.
  virtual void set_indeterminate(bool indeterminate) = 0;
  virtual void set_interval(double minimum, double maximum) = 0;
  // Leaves indeterminate mode and advances the bar by exactly 1, whatever the argument.
  virtual void increment_by(double amount) = 0;
  // Puts the bar at value (between the bounds), for progress inside one step.
  virtual void set_current_value(double value) = 0;
  // The status label shows text (nothing happens without a label).
  virtual void update_label(const std::string& text) = 0;
};

}  // namespace brivane
