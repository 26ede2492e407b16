#pragma once
// How the toolkit's widgets read the common keys of their records.

#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class TextField;

// A record value shown as text: nil shows the empty text, anything else its text form.
std::string widget_text(const Value& value);
// Sets the field's text colour when the value is a colour; nil keeps the platform's.
void apply_text_color(TextField& field, const Value& color);
// A number of the record, or the fallback when the value is none.
double widget_number(const Value& value, double fallback);

}  // namespace brivane
