#pragma once
// QVSliderView: a slider built from a record: range, initial value and tick marks.

#include <memory>

#include "lib/qv-managednsview/view/qv_configurable_widget.h"
#include "platform/ui/slider.h"

namespace brivane {

class QVSliderView : public Slider, public QVConfigurableWidget {
  BRIVANE_OBJECT(QVSliderView)
 public:
  QVSliderView() = default;
  // Keys: max_value, min_value, slider_value (an integer), setAllowsTickMarkValuesOnly,
  // number_of_ticks.
  static std::shared_ptr<QVSliderView> make(const Value& record);

  // Sets the slider's value to the integer (a number object is accepted too).
  void set_integer_value(const Value& value);

 protected:
  void configure() override;
};

}  // namespace brivane
