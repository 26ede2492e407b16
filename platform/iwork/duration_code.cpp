#include "platform/iwork/duration_code.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/iwork/format_code_parts.h"

namespace brivane {

namespace {

constexpr double seconds_per_day = 86400;

// Duration units as flags, from the largest (week) to the smallest (millisecond).
enum Unit : std::uint32_t {
  week = 1,
  day = 2,
  hour = 4,
  minute = 8,
  second = 16,
  millisecond = 32
};

struct Units {
  std::uint32_t largest;
  std::uint32_t smallest;
};

// The units a duration is shown in: the format's, or in automatic units those of the value,
// from the largest it fills to the smallest it holds.
Units duration_units(const NumberFormat& format, double seconds) {
  if (format.automatic_duration_units) {
    const auto magnitude = std::abs(seconds);
    if (magnitude == 0) return {day, day};
    constexpr std::array<std::pair<Unit, double>, 5> sizes{{{week, 7 * seconds_per_day},
                                                            {day, seconds_per_day},
                                                            {hour, 3600},
                                                            {minute, 60},
                                                            {second, 1}}};
    Units units{millisecond, week};
    for (const auto& [unit, size] : sizes) {
      if (magnitude >= size) {
        units.largest = unit;
        break;
      }
    }
    // The smallest unit whose count is not whole in the next larger one.
    for (auto at = sizes.rbegin(); at != sizes.rend(); ++at) {
      if (std::fmod(magnitude, at->second) != 0) {
        units.smallest = at == sizes.rbegin() ? millisecond : std::prev(at)->first;
        break;
      }
    }
    units.smallest = std::max(units.smallest, units.largest);
    return units;
  }
  auto largest = format.duration_largest == 0 ? hour : format.duration_largest;
  auto smallest = format.duration_smallest;
  if (smallest == 0 || smallest < largest) smallest = std::max<std::uint32_t>(largest, second);
  return {largest, smallest};
}

struct UnitName {
  Unit unit;
  double milliseconds;
  const char* letter;
  const char* word;
  const char* field;  // the code's field for the unit, where it has one
};
constexpr std::array<UnitName, 5> unit_names{{{day, 86'400'000, "d", "day", ""},
                                              {hour, 3'600'000, "h", "hour", "H"},
                                              {minute, 60'000, "m", "minute", "M"},
                                              {second, 1'000, "s", "second", "S"},
                                              {millisecond, 1, "ms", "millisecond", ""}}};

const UnitName& name_of(std::uint32_t unit) {
  return *std::find_if(unit_names.begin(), unit_names.end(),
                       [&](const UnitName& name) { return name.unit == unit; });
}

// What follows a count in the style: "h", " hour", " hours"; nothing for clock digits.
std::string unit_text(const UnitName& name, double count, std::uint32_t style) {
  if (style == 0) return {};
  if (style == 1) return name.letter;
  return std::string(" ") + name.word + (count == 1 ? "" : "s");
}

std::string separator(std::uint32_t style) {
  return style == 0 ? ":" : " ";
}

std::string whole(double count) {
  std::array<char, 400> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), count,
                                 std::chars_format::fixed, 0)
                       .ptr;
  return std::string(digits.data(), end);
}

// Whole days alone: the one case a code counts them in.
std::string days_code(std::uint32_t style) {
  switch (style) {
    case 0:
      return "0";
    case 1:
      return "0" + format_code::literal("d");
    default:
      // The last section shows no sign: negative values get theirs back in a section of their
      // own.
      return "[=1]0" + format_code::literal(" day") + ";[<0]" + format_code::literal("-") + "0" +
             format_code::literal(" days") + ";0" + format_code::literal(" days");
  }
}

// Every unit as text, counted as Numbers counts (whole units, the milliseconds rounded): where
// milliseconds are a unit of their own, since a code that showed the seconds would round them,
// and where a negative value's days are text, since the hours of the day would then be those
// of the clock before midnight. A code of text alone shows no sign of its own.
std::string all_as_text(const Units& units, std::uint32_t style, double seconds) {
  auto rest = std::abs(seconds) * 1000;
  std::string text = seconds < 0 ? "-" : "";
  bool first = true;
  for (const auto& name : unit_names) {
    if (name.unit < units.largest || name.unit > units.smallest) continue;
    const auto count =
        name.unit == millisecond ? std::round(rest) : std::floor(rest / name.milliseconds);
    rest -= count * name.milliseconds;
    auto digits = whole(count);
    if (style == 0 && !first) {
      // Clock digits: minutes and seconds in two, milliseconds as the seconds' thousandths.
      const std::size_t width = name.unit == millisecond ? 3 : name.unit == hour ? 1 : 2;
      if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    }
    if (!first) text += style == 0 && name.unit == millisecond ? "." : separator(style);
    text += digits + unit_text(name, count, style);
    first = false;
  }
  return format_code::literal(text);
}

// Hours, minutes and seconds as the code's fields, the first of them elapsed, and the seconds'
// fraction as thousandths; whole days in front as text beside the hours of the day, as no code
// counts elapsed days. Counted as the office counts: the value rounded to the smallest field.
std::string fields_code(const Units& units, std::uint32_t style, double seconds) {
  const auto step = name_of(units.smallest).milliseconds;
  auto rest = std::round(std::abs(seconds) * 1000 / step) * step;
  // Seconds with their fraction are counted in minutes: no code counts elapsed seconds with it.
  auto largest = units.smallest == millisecond ? std::min<std::uint32_t>(units.largest, minute)
                                               : units.largest;
  std::string code;
  if (largest == day) {
    const auto days = std::floor(rest / name_of(day).milliseconds);
    rest -= days * name_of(day).milliseconds;
    code = format_code::literal(whole(days) + unit_text(name_of(day), days, style));
    largest = hour;
  }
  for (const auto& name : unit_names) {
    if (name.unit < largest || name.unit > std::min<std::uint32_t>(units.smallest, second)) {
      continue;
    }
    const auto count = std::floor(rest / name.milliseconds);
    rest -= count * name.milliseconds;
    std::string field = name.field;
    if (code.empty()) {
      field = "[" + field + "]";
    } else if (style == 0 && name.unit != hour) {
      // Clock digits: minutes and seconds in two.
      field += field;
    }
    if (name.unit == second && units.smallest == millisecond) field += ".000";
    code += (code.empty() ? "" : separator(style)) + field +
            format_code::literal(unit_text(name, count, style));
  }
  return code;
}

}  // namespace

std::string duration_code(const NumberFormat& format, double seconds) {
  auto units = duration_units(format, seconds);
  // Weeks counted in days; a unit that is none of the flags (a damaged document's) taken as the
  // next smaller one that is.
  const auto known = [](std::uint32_t unit) {
    return std::bit_ceil(std::clamp<std::uint32_t>(unit, day, millisecond));
  };
  units = {known(units.largest), known(units.smallest)};
  if (units.smallest == day) return days_code(format.duration_style);
  if ((units.smallest == millisecond && format.duration_style != 0) ||
      (units.largest == day && seconds < 0)) {
    return all_as_text(units, format.duration_style, seconds);
  }
  return fields_code(units, format.duration_style, seconds);
}

}  // namespace brivane
