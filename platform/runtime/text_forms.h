#pragma once
// Text forms of values: to_s and Ruby-compatible inspect, the quoted forms that enter scripts and
// logs, number texts and object descriptions.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/value.h"

namespace brivane {

// Plain text: a text as itself, nil as "", true/false, integers in decimal, doubles as Ruby writes
// them ("100.0"), symbols by name, lists and records as their inspect form, objects by their to_s.
std::string to_s(const Value& v);
// Ruby's inspect: "text" quoted and escaped, :symbol, nil, [1, "a"], {:key=>"v", "text"=>1}.
std::string inspect(const Value& v);

// Ruby's Float#to_s: shortest text that reads back, at least one digit after the point,
// exponent form below 1e-4 and from 1e16 on ("1.0e+16"), "Infinity", "-Infinity", "NaN".
std::string ruby_float_text(double d);
// Up to 15 significant digits, trailing zeros dropped, at least one digit after the point.
std::string geometry_number_text(double d);
// Ruby's String#inspect ("a\"b\n").
std::string ruby_string_inspect(std::string_view text);

// The quoted form in which texts enter scripts: double-quoted; '"' and '\' escaped; characters
// that ICU finds unprintable (U+00AD excepted) escaped as \a \b \t \n \v \f \r \e or \xHH per
// UTF-8 byte; "#" escaped before "{", "$" and "@".
std::string quoted_form(std::string_view text);
// The same form, except that "#" is never escaped (script maps in logs).
std::string quoted_literal(std::string_view text);

// "#<ClassName:0x7f...>" with the address in lower-case hex, no leading zeros.
std::string object_description(std::string_view class_name, std::uintptr_t address);
std::string hex_address(std::uintptr_t address);  // "0x7f..."

}  // namespace brivane
