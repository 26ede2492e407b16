/*
 * Turns loosely typed record values into text, colours and numbers, with a fixed outcome for
 * unsuitable ones.
 */
#include "lib/qv-managednsview/view/qv_widget_keys.h"

#include "platform/runtime/text_forms.h"
#include "platform/ui/color.h"
#include "platform/ui/text_field.h"

namespace brivane {

std::string widget_text(const Value& value) {
  return value.is_nil() ? std::string() : to_s(value);
}

void apply_text_color(TextField& field, const Value& color) {
  if (auto shared = color.shared_as<Color>()) field.set_text_color(shared);
}

double widget_number(const Value& value, double fallback) {
  // Only real numbers count; with a fallback of 100, nil gives 100.
  return value.is_number() ? value.as_double() : fallback;
}

}  // namespace brivane
