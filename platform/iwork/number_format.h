#pragma once
// How a Numbers document formats a cell, turned into a spreadsheet number format code in en-US
// notation that LibreOffice and Excel both read. Only what the two can show is carried over; what
// they cannot (a rating, a base other than ten) leaves the code empty, and the cell keeps its
// kind's default.

#include <cstdint>
#include <optional>
#include <string>

namespace brivane {

struct NumberFormat {
  enum Type : std::uint32_t {
    decimal = 256,
    currency = 257,
    percent = 258,
    scientific = 259,
    date = 261,
    fraction = 262,
    duration = 268,
    custom_number = 270,
    custom_date = 272,
    custom_currency = 274
  };
  std::uint32_t type = decimal;
  std::optional<std::uint32_t> decimal_places{};
  std::string currency_code{};       // ISO 4217
  std::uint32_t negative_style = 0;  // 0 minus, 1 red, 2 parentheses, 3 red and parentheses
  bool thousands = false;
  std::optional<std::uint32_t> fraction_accuracy{};
  std::string date_time_format{};       // a date pattern of the Unicode locale data's form
  std::uint32_t duration_style = 0;     // 0 "1:02:03", 1 "1h 2m 3s", 2 "1 hour 2 minutes 3 seconds"
  std::uint32_t duration_largest = 0;   // units as flags: week 1, day 2, hour 4, minute 8,
  std::uint32_t duration_smallest = 0;  // second 16, millisecond 32
  // Fixed-digit custom numbers: digits always shown before and after the point.
  std::optional<std::uint32_t> min_integer_digits{};
  std::optional<std::uint32_t> decimal_digits{};
};

std::string spreadsheet_format_code(const NumberFormat& format);

// A date pattern ("d MMM y", "h:mm a") as a spreadsheet code ("D MMM YYYY", "H:MM AM/PM").
std::string spreadsheet_date_code(const std::string& pattern);

}  // namespace brivane
