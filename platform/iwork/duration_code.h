#pragma once
// A Numbers duration format as a spreadsheet code for one value (see number_format.h): the
// units Numbers shows it in, counted as the office counts them where a code can count them, and
// written as text where none can (whole days beside the hours of the day, milliseconds as a unit
// of their own), with each unit's word singular or plural as the count asks. Weeks are counted
// in days: no code divides by seven.

#include <string>

#include "platform/iwork/number_format.h"

namespace brivane {

// seconds: the duration's value.
std::string duration_code(const NumberFormat& format, double seconds);

}  // namespace brivane
