#pragma once
// The one place that turns how a Numbers document shows a cell into a spreadsheet number format
// code, in en-US notation that LibreOffice and Excel both read. Where no code of theirs shows
// the same text, the code chosen shows the same value as closely as they can (the cases are
// listed in the tests' table); what they cannot show at all (a rating, a base other than ten)
// leaves the code empty, and the cell takes its kind's default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/iwork/numbers_document.h"

namespace brivane {

struct NumberFormatRule;

struct NumberFormat {
  enum Type : std::uint32_t {
    decimal = 256,
    currency = 257,
    percent = 258,
    scientific = 259,
    text = 260,
    date = 261,
    fraction = 262,
    checkbox = 263,
    rating = 267,
    duration = 268,
    base = 269,
    custom_number = 270,
    custom_text = 271,
    custom_date = 272,
    custom_currency = 274
  };
  // Places and units beyond these mean "as many as the value needs".
  static constexpr std::uint32_t automatic_places = 253;
  std::uint32_t type = decimal;
  std::optional<std::uint32_t> decimal_places{};
  std::string currency_code{};       // ISO 4217
  std::uint32_t negative_style = 0;  // 0 minus, 1 red, 2 parentheses, 3 red and parentheses
  bool thousands = false;
  // Up to 1, 2 or 3 digits (0xffffffff, 0xfffffffe, 0xfffffffd), or the denominator itself.
  std::optional<std::uint32_t> fraction_accuracy{};
  std::string date_time_format{};       // a date pattern of the Unicode locale data's form
  std::uint32_t duration_style = 0;     // 0 "1:02:03", 1 "1h 2m 3s", 2 "1 hour 2 minutes 3 seconds"
  std::uint32_t duration_largest = 0;   // units as flags: week 1, day 2, hour 4, minute 8,
  std::uint32_t duration_smallest = 0;  // second 16, millisecond 32
  // A base format's base (2 to 36), and the digits it shows at least.
  std::uint32_t radix = 10;
  std::uint32_t radix_digits = 0;
  // Custom numbers: digits always shown before and after the point, spaces where the value has
  // none unless as many of them are zeros.
  std::optional<std::uint32_t> min_integer_digits{};
  std::optional<std::uint32_t> decimal_digits{};
  std::optional<std::uint32_t> zero_integer_digits{};
  std::optional<std::uint32_t> zero_decimal_digits{};
  // A custom format's pattern: digits ("#,##0.00", "E+00"), text quoted as in date patterns,
  // U+00A4 for the currency, U+E420 for a fraction, U+E421 for a text cell's text; and the
  // factor values are shown multiplied by (0.001 for thousands).
  std::string pattern{};
  double scale = 1;
  bool automatic_duration_units = false;
  // Rules of a custom format, tried in order before the format itself.
  std::vector<NumberFormatRule> rules{};
  // The document's language writes "am" and "pm" in small letters.
  bool small_am_pm = false;
};

struct NumberFormatRule {
  enum Comparison : std::uint32_t {
    equal = 0,
    less = 1,
    less_or_equal = 2,
    greater = 3,
    greater_or_equal = 4
  };
  std::uint32_t comparison = equal;
  double value = 0;
  NumberFormat format{};
};

// value: the cell's value as the document holds it (seconds for a duration), for the codes that
// depend on it (see code_depends_on_value).
std::string spreadsheet_format_code(const NumberFormat& format, double value = 0);

// Whether the code differs from value to value (a duration: its units, words and days are the
// value's; rules, beside which a negative value's sign may be text); otherwise one code serves
// every value of the format.
bool code_depends_on_value(const NumberFormat& format);

// A date pattern ("d MMM y", "h:mm a") as a spreadsheet code ("D MMM YYYY", "H:MM AM/PM").
std::string spreadsheet_date_code(const std::string& pattern, bool small_am_pm = false);

// The spreadsheet's standard format, which shows a number as Numbers shows it in its automatic
// format, and a text as it is.
inline constexpr const char* standard_format_code = "General";

// The code a cell of this kind is shown in where the document's own format gives none the
// spreadsheet takes.
std::string default_format_code(const NumbersCell& cell);

// Whether the format is one for values of the kind: a cell shows its value only in a format of
// its own kind (a number in a number, currency or percentage format, a date in a date format).
bool shows_kind(const NumberFormat& format, NumbersCell::Kind kind);

}  // namespace brivane
