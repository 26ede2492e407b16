#include "platform/iwork/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/iwork/custom_number_code.h"
#include "platform/iwork/duration_code.h"
#include "platform/iwork/format_code_parts.h"

namespace brivane {

namespace {

using format_code::with_negative;

// "As many places as the value needs", up to the digits a spreadsheet shows of a value.
constexpr std::uint32_t needed_places = 14;
constexpr double seconds_per_day = 86400;

std::optional<std::uint32_t> fixed_places(const NumberFormat& format) {
  if (!format.decimal_places || *format.decimal_places >= NumberFormat::automatic_places) {
    return std::nullopt;
  }
  return std::min(*format.decimal_places, format_code::most_digits);
}

std::string fraction_code(const NumberFormat& format) {
  // '#' rather than '?' in the fraction: no space stands for a digit the value does not need.
  switch (const auto accuracy = format.fraction_accuracy.value_or(0xffffffff)) {
    case 0xfffffffd:
      return "# #/###";
    case 0xfffffffe:
      return "# #/##";
    case 0xffffffff:
      return "# #/#";
    default:
      return accuracy > 1 && accuracy < 100000 ? "# #/" + std::to_string(accuracy) : "# #/#";
  }
}

std::string date_code(const std::string& pattern, bool small_am_pm) {
  // Neither date nor time: the document shows nothing.
  if (pattern.empty()) return ";;;";
  return spreadsheet_date_code(pattern, small_am_pm);
}

std::string currency_code(const NumberFormat& format) {
  const auto places = format.type == NumberFormat::custom_currency
                          ? format.decimal_digits.value_or(2)
                          : fixed_places(format).value_or(2);
  return with_negative(format.negative_style,
                       format_code::currency(format.currency_code, " ") +
                           format_code::fixed_digits(places, format.thousands,
                                                     format.min_integer_digits.value_or(1)));
}

// The format itself, leaving its rules aside.
std::string own_code(const NumberFormat& format, double value) {
  const auto places = fixed_places(format);
  switch (format.type) {
    case NumberFormat::decimal:
      if (places) {
        return with_negative(format.negative_style,
                             format_code::fixed_digits(*places, format.thousands));
      }
      if (!format.thousands && format.negative_style == 0) return {};
      return with_negative(format.negative_style,
                           format.thousands
                               ? format_code::places_as_needed(format_code::most_digits, true)
                               : "General");
    case NumberFormat::currency:
      return currency_code(format);
    case NumberFormat::percent:
      return with_negative(
          format.negative_style,
          (places ? format_code::fixed_digits(*places, format.thousands)
                  : format_code::places_as_needed(needed_places, format.thousands)) +
              "%");
    case NumberFormat::scientific:
      return (places ? format_code::fixed_digits(*places, false)
                     : format_code::places_as_needed(needed_places, false)) +
             "E+00";
    case NumberFormat::fraction:
      return fraction_code(format);
    case NumberFormat::date:
      return date_code(format.date_time_format, format.small_am_pm);
    case NumberFormat::custom_date:
      return date_code(format.pattern.empty() ? format.date_time_format : format.pattern,
                       format.small_am_pm);
    case NumberFormat::duration:
      return duration_code(format, value);
    case NumberFormat::base:
      // Only base ten has digits a code shows: its places are its digits at least.
      if (format.radix != 10) return {};
      return format_code::fixed_digits(0, false, std::max<std::uint32_t>(format.radix_digits, 1));
    case NumberFormat::custom_number:
    case NumberFormat::custom_currency:
    case NumberFormat::custom_text:
      if (!format.pattern.empty()) return custom_number_code(format, fraction_code(format));
      // A custom format of older documents, known by its digits alone.
      if (format.type == NumberFormat::custom_currency) return currency_code(format);
      if (!format.min_integer_digits && !format.decimal_digits) return {};
      return with_negative(
          format.negative_style,
          format_code::fixed_digits(format.decimal_digits.value_or(0), format.thousands,
                                    format.min_integer_digits.value_or(1)));
    default:
      return {};
  }
}

// The first section of a code: the one positive values are shown in.
std::string first_section(const std::string& code) {
  bool quoted = false;
  for (std::size_t at = 0; at < code.size(); ++at) {
    if (code[at] == '\\') {
      ++at;
    } else if (code[at] == '"') {
      quoted = !quoted;
    } else if (code[at] == ';' && !quoted) {
      return code.substr(0, at);
    }
  }
  return code;
}

// The section a format shows its values in: its code's first, or the standard format where
// its code is empty (a section without a format would show nothing).
std::string section_code(const NumberFormat& format, double value) {
  const auto code = first_section(own_code(format, value));
  return code.empty() ? standard_format_code : code;
}

bool matches(const NumberFormatRule& rule, double value) {
  switch (rule.comparison) {
    case NumberFormatRule::equal:
      return value == rule.value;
    case NumberFormatRule::less:
      return value < rule.value;
    case NumberFormatRule::less_or_equal:
      return value <= rule.value;
    case NumberFormatRule::greater:
      return value > rule.value;
    default:
      return value >= rule.value;
  }
}

// Whether every value meets one of the rules: tried at each rule's value, on either side of it
// and beyond them all, which is where what the rules say can change.
bool covers_every_value(const std::vector<NumberFormatRule>& rules) {
  std::vector<double> points;
  for (const auto& rule : rules) {
    points.push_back(rule.value);
    points.push_back(std::nextafter(rule.value, -std::numeric_limits<double>::infinity()));
    points.push_back(std::nextafter(rule.value, std::numeric_limits<double>::infinity()));
    points.push_back(rule.value - 1e300);
    points.push_back(rule.value + 1e300);
  }
  return std::all_of(points.begin(), points.end(), [&](double point) {
    return std::any_of(rules.begin(), rules.end(),
                       [&](const auto& rule) { return matches(rule, point); });
  });
}

std::string condition(const NumberFormatRule& rule) {
  static constexpr std::array<const char*, 5> operators{"=", "<", "<=", ">", ">="};
  std::array<char, 32> number{};
  const auto end = std::to_chars(number.data(), number.data() + number.size(), rule.value).ptr;
  return std::string("[") + operators[rule.comparison] + std::string(number.data(), end) + "]";
}

}  // namespace

// A section for each rule before the format's own: the office takes two conditions and a
// section for the other values. Three rules that leave no value over take the third's place;
// of more, the first two are kept. A section after the first shows no sign: a negative value
// that falls to the format's own section gets its sign back as text, in a section of its own
// beside one rule, in a code for that value beside two.
std::string spreadsheet_format_code(const NumberFormat& format, double value) {
  std::vector<NumberFormatRule> rules;
  for (const auto& rule : format.rules) {
    if (rule.comparison <= NumberFormatRule::greater_or_equal) rules.push_back(rule);
  }
  if (rules.empty()) return own_code(format, value);
  const auto section = [&](const NumberFormatRule& rule) {
    return condition(rule) + section_code(rule.format, value);
  };
  if (rules.size() == 3 && covers_every_value(rules)) {
    return section(rules[0]) + ";" + section(rules[1]) + ";" + section_code(rules[2].format, value);
  }
  const auto own = section_code(format, value);
  const auto minus = format_code::literal("-");
  if (rules.size() == 1) return section(rules[0]) + ";[<0]" + minus + own + ";" + own;
  const bool falls_to_own = !matches(rules[0], value) && !matches(rules[1], value);
  return section(rules[0]) + ";" + section(rules[1]) + ";" +
         (falls_to_own && value < 0 ? minus : "") + own;
}

bool code_depends_on_value(const NumberFormat& format) {
  return format.type == NumberFormat::duration || format.rules.size() > 1 ||
         std::any_of(format.rules.begin(), format.rules.end(),
                     [](const auto& rule) { return code_depends_on_value(rule.format); });
}

std::string default_format_code(const NumbersCell& cell) {
  using Kind = NumbersCell::Kind;
  switch (cell.kind) {
    case Kind::date:
      return std::fmod(cell.number, seconds_per_day) == 0 ? "YYYY-MM-DD" : "YYYY-MM-DD HH:MM:SS";
    case Kind::duration:
      return "[HH]:MM:SS";
    case Kind::boolean:
      return "BOOLEAN";
    case Kind::percent:
      return format_code::places_as_needed(needed_places, false) + "%";
    case Kind::currency:
      return format_code::fixed_digits(2, true);
    case Kind::number:
    case Kind::text:
    case Kind::error:
      break;
  }
  return standard_format_code;
}

bool shows_kind(const NumberFormat& format, NumbersCell::Kind kind) {
  using Kind = NumbersCell::Kind;
  switch (format.type) {
    case NumberFormat::decimal:
    case NumberFormat::currency:
    case NumberFormat::percent:
    case NumberFormat::scientific:
    case NumberFormat::fraction:
    case NumberFormat::base:
    case NumberFormat::custom_number:
    case NumberFormat::custom_currency:
      return kind == Kind::number || kind == Kind::currency || kind == Kind::percent;
    case NumberFormat::date:
    case NumberFormat::custom_date:
      return kind == Kind::date;
    case NumberFormat::duration:
      return kind == Kind::duration;
    case NumberFormat::custom_text:
      return kind == Kind::text;
    default:
      return false;
  }
}

}  // namespace brivane
