/*
 * Builds a slider from a record, with configure carrying the range, starting value and tick marks
 * over to it.
 */
#include "lib/qv-managednsview/view/qv_slider_view.h"

#include "lib/qv-managednsview/view/qv_widget_keys.h"

namespace brivane {

const SelectorTable& QVSliderView::class_selectors() {
  static const SelectorTable table(
      &Slider::class_selectors(),
      {{"set_integer_value:", brivane::action(&QVSliderView::set_integer_value)}});
  return table;
}

std::shared_ptr<QVSliderView> QVSliderView::make(const Value& record) {
  auto slider = std::make_shared<QVSliderView>();
  slider->init_with_config(record);
  return slider;
}

void QVSliderView::configure() {
  // The limits come before the value, so the value meets the record's range; a limit that is no
  // number keeps the slider's own.
  set_max_value(widget_number(config("max_value"), max_value()));
  set_min_value(widget_number(config("min_value"), min_value()));
  set_integer_value(config("slider_value"));
  set_allows_tick_mark_values_only(is_truthy(config("setAllowsTickMarkValuesOnly")));
  set_number_of_tick_marks(static_cast<std::size_t>(config("number_of_ticks").int_or(0)));
}

void QVSliderView::set_integer_value(const Value& value) {
  // Anything but a number, nil included, leaves the current value alone.
  if (value.is_number()) set_int_value(value.int_or(0));
}

}  // namespace brivane
