#include "platform/iwork/number_format.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace brivane {

namespace {

// Places beyond this mean "as many as the value needs" in the document.
constexpr std::uint32_t most_places = 15;

struct Currency {
  std::string_view code;
  std::string_view symbol;
  std::string_view locale;  // the language tag's number, in hexadecimal
};

// The symbols an English-language Numbers shows; any other currency shows its code.
constexpr std::array<Currency, 14> currencies{{
    {"USD", "$", "409"},
    {"GBP", "£", "809"},
    {"EUR", "€", "1809"},
    {"JPY", "¥", "411"},
    {"CNY", "CN¥", "804"},
    {"INR", "₹", "4009"},
    {"KRW", "₩", "412"},
    {"CAD", "CA$", "1009"},
    {"AUD", "A$", "C09"},
    {"NZD", "NZ$", "1409"},
    {"HKD", "HK$", "C04"},
    {"ILS", "₪", "40D"},
    {"BRL", "R$", "416"},
    {"MXN", "MX$", "80A"},
}};

std::string currency_prefix(const std::string& code) {
  for (const auto& currency : currencies) {
    if (currency.code == code) {
      return "[$" + std::string(currency.symbol) + "-" + std::string(currency.locale) + "]";
    }
  }
  // Kept as text, and apart from the digits as the code would be shown.
  return code.empty() ? std::string() : "[$" + code + "] ";
}

std::string digits(const NumberFormat& format, std::uint32_t places, std::uint32_t integers = 1) {
  integers = std::max<std::uint32_t>(integers, 1);
  std::string code;
  if (format.thousands) {
    // "#,##0" with as many zeros as digits always shown, grouped by three from the right.
    const auto width = std::max<std::uint32_t>(integers, 4);
    for (std::uint32_t i = width; i-- > 0;) {
      code += i < integers ? '0' : '#';
      if (i > 0 && i % 3 == 0) code += ',';
    }
  } else {
    code.assign(integers, '0');
  }
  if (places > 0) code += "." + std::string(places, '0');
  return code;
}

// The positive part, and the negative one as the document asks for it.
std::string with_negative(const NumberFormat& format, const std::string& positive) {
  switch (format.negative_style) {
    case 1:
      return positive + ";[RED]-" + positive;
    case 2:
      return positive + ";(" + positive + ")";
    case 3:
      return positive + ";[RED](" + positive + ")";
    default:
      return positive;
  }
}

std::optional<std::uint32_t> fixed_places(const NumberFormat& format) {
  if (format.decimal_places && *format.decimal_places <= most_places) return format.decimal_places;
  return std::nullopt;
}

std::string fraction_code(const NumberFormat& format) {
  const auto accuracy = format.fraction_accuracy.value_or(0xffffffff);
  switch (accuracy) {
    // (Split strings: "??/" would read as a trigraph.)
    case 0xfffffffd:
      return "# ??"
             "?/???";
    case 0xfffffffe:
      return "# ?"
             "?/??";
    case 0xffffffff:
      return "# ?/?";
    default:
      return accuracy > 1 && accuracy < 100000 ? "# ?/" + std::to_string(accuracy) : "# ?/?";
  }
}

std::string duration_code(const NumberFormat& format) {
  constexpr std::uint32_t hour = 4, minute = 8, second = 16, millisecond = 32;
  // Elapsed weeks and days have no code of their own: they are counted in hours.
  auto largest = format.duration_largest;
  if (largest == 0 || largest < hour) largest = hour;
  auto smallest = format.duration_smallest;
  if (smallest == 0 || smallest < largest) smallest = std::max(largest, second);
  struct Unit {
    std::uint32_t flag;
    const char* compact;
    const char* two;
    const char* letter;
    const char* word;
  };
  constexpr std::array<Unit, 3> units{{{hour, "H", "HH", "h", " hours"},
                                       {minute, "M", "MM", "m", " minutes"},
                                       {second, "S", "SS", "s", " seconds"}}};
  std::string code;
  for (const auto& unit : units) {
    if (unit.flag < largest || unit.flag > std::min(smallest, second)) continue;
    const bool first = code.empty();
    const std::string part = first ? std::string("[") + unit.compact + "]" : unit.two;
    if (format.duration_style == 0) {
      code += (first ? "" : ":") + part;
    } else {
      code += (first ? "" : " ") + part + "\"" +
              (format.duration_style == 1 ? unit.letter : unit.word) + "\"";
    }
  }
  if (smallest >= millisecond && format.duration_style == 0) code += ".000";
  return code;
}

}  // namespace

std::string spreadsheet_date_code(const std::string& pattern) {
  std::string code;
  const auto quoted = [&](std::string_view text) {
    if (!text.empty()) code += "\"" + std::string(text) + "\"";
  };
  for (std::size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    if (c == '\'') {
      // Quoted text; two quotes stand for one.
      const auto end = pattern.find('\'', at + 1);
      if (end == at + 1) {
        quoted("'");
        at += 2;
        continue;
      }
      quoted(std::string_view(pattern).substr(
          at + 1, (end == std::string::npos ? pattern.size() : end) - at - 1));
      at = end == std::string::npos ? pattern.size() : end + 1;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      const auto plain = std::string_view(" ,.:/-");
      if (plain.find(c) != std::string_view::npos || static_cast<unsigned char>(c) >= 0x80) {
        code += c;
      } else {
        quoted(std::string(1, c));
      }
      ++at;
      continue;
    }
    std::size_t n = 1;
    while (at + n < pattern.size() && pattern[at + n] == c) ++n;
    at += n;
    switch (c) {
      case 'y':
      case 'u':
      case 'Y':
        code += n == 2 ? "YY" : "YYYY";
        break;
      case 'M':
      case 'L':
        code += std::string(std::min<std::size_t>(n, 5), 'M');
        break;
      case 'd':
        code += n == 1 ? "D" : "DD";
        break;
      case 'E':
      case 'c':
      case 'e':
        code += n >= 4 ? "DDDD" : "DDD";
        break;
      case 'H':
      case 'k':
      case 'h':
      case 'K':
        code += n == 1 ? "H" : "HH";
        break;
      case 'm':
        code += n == 1 ? "M" : "MM";
        break;
      case 's':
        code += n == 1 ? "S" : "SS";
        break;
      case 'S':
        code += std::string(n, '0');
        break;
      case 'a':
        code += "AM/PM";
        break;
      default:
        // Eras, quarters, weeks and zones have no code; they are left out.
        break;
    }
  }
  return code;
}

std::string spreadsheet_format_code(const NumberFormat& format) {
  switch (format.type) {
    case NumberFormat::decimal: {
      const auto places = fixed_places(format);
      if (!places && !format.thousands && format.negative_style == 0) return {};
      if (!places)
        return with_negative(format, format.thousands ? "#,##0.###############" : "General");
      return with_negative(format, digits(format, *places));
    }
    case NumberFormat::currency:
    case NumberFormat::custom_currency: {
      const auto places = format.type == NumberFormat::custom_currency
                              ? format.decimal_digits.value_or(2)
                              : fixed_places(format).value_or(2);
      return with_negative(format,
                           currency_prefix(format.currency_code) +
                               digits(format, places, format.min_integer_digits.value_or(1)));
    }
    case NumberFormat::percent: {
      const auto places = fixed_places(format);
      return with_negative(format, places ? digits(format, *places) + "%"
                                          : std::string(format.thousands ? "#,##0" : "0") + "%");
    }
    case NumberFormat::scientific:
      return digits({}, fixed_places(format).value_or(2)) + "E+00";
    case NumberFormat::fraction:
      return fraction_code(format);
    case NumberFormat::date:
    case NumberFormat::custom_date:
      return spreadsheet_date_code(format.date_time_format);
    case NumberFormat::duration:
      return duration_code(format);
    case NumberFormat::custom_number:
      if (!format.min_integer_digits && !format.decimal_digits) return {};
      return with_negative(format, digits(format, format.decimal_digits.value_or(0),
                                          format.min_integer_digits.value_or(1)));
    default:
      return {};
  }
}

}  // namespace brivane
