#pragma once
// The table of how Numbers formats become spreadsheet codes: for each case the code, and the
// text the spreadsheet shows for the value in it. The iWork tests check the codes; the office
// tests check, in the real office, that each code shows that text.

#include <string>
#include <utility>
#include <vector>

#include "platform/iwork/number_format.h"

namespace brivane::testing {

struct FormatCase {
  NumberFormat format;
  // The cell's value as the document holds it: seconds from 2001-01-01 for a date, seconds for a
  // duration; a text format's cell holds `text`.
  double value;
  std::string code;
  std::string shown;
  // Where the spreadsheet shows otherwise than the document: what the document shows, and why.
  std::string otherwise = {};
  std::string text = {};
};

// 2022-01-05 08:22:11.5 (a Wednesday) and 2022-07-10 00:22:11 (a Sunday).
constexpr double a_morning = 663063731.5;
constexpr double past_midnight = 679105331;
constexpr double one_day = 86400;

inline NumberFormat custom_number(std::string pattern, double scale = 1, bool thousands = true) {
  return {.type = NumberFormat::custom_number,
          .thousands = thousands,
          .pattern = std::move(pattern),
          .scale = scale};
}

inline NumberFormat with_digits(NumberFormat format, std::uint32_t integers,
                                std::uint32_t zero_integers, std::uint32_t decimals,
                                std::uint32_t zero_decimals) {
  format.min_integer_digits = integers;
  format.zero_integer_digits = zero_integers;
  format.decimal_digits = decimals;
  format.zero_decimal_digits = zero_decimals;
  return format;
}

inline NumberFormat with_rules(NumberFormat format, std::vector<NumberFormatRule> rules) {
  format.rules = std::move(rules);
  return format;
}

inline NumberFormat date_pattern(std::string pattern) {
  return {.type = NumberFormat::custom_date, .pattern = std::move(pattern)};
}

inline NumberFormat duration(std::uint32_t style, std::uint32_t largest, std::uint32_t smallest) {
  return {.type = NumberFormat::duration,
          .duration_style = style,
          .duration_largest = largest,
          .duration_smallest = smallest};
}

inline NumberFormat automatic_duration(std::uint32_t style) {
  return {
      .type = NumberFormat::duration, .duration_style = style, .automatic_duration_units = true};
}

// Codes that show the same text as the document.
inline std::vector<FormatCase> same_text_cases() {
  using F = NumberFormat;
  using Rule = NumberFormatRule;
  const auto signs = with_rules({.type = F::custom_number},
                                {{Rule::less, 0, custom_number("'MINUS '#,###.##")},
                                 {Rule::equal, 0, custom_number("'ZERO'")},
                                 {Rule::greater, 0, custom_number("'PLUS '#,###.##")}});
  const auto magic = with_rules(custom_number("'DEFAULT '#,###.##"),
                                {{Rule::equal, 1234.5, custom_number("'MAGIC'")}});
  const F chf{.type = F::custom_currency,
              .currency_code = "CHF",
              .thousands = true,
              .pattern = "\u00a4#,###.##\u2003'suffix'"};
  const auto two_rules = with_rules(
      custom_number("#,##0"),
      {{Rule::equal, 0, custom_number("'zero'")}, {Rule::greater, 1000, custom_number("'big'")}});
  auto three_rules = two_rules;
  three_rules.rules.push_back({Rule::equal, 1, custom_number("'one'")});
  const auto automatic_rule =
      with_rules(custom_number("#,##0.00"), {{Rule::greater, 1000, {.type = F::decimal}}});
  const F pound{.type = F::custom_currency,
                .currency_code = "GBP",
                .thousands = true,
                .pattern = "\u00a4#,###.##"};
  return {
      // Standard formats.
      {{.type = F::currency, .decimal_places = 2, .currency_code = "GBP", .thousands = true},
       1234.5,
       "[$£-809]#,##0.00",
       "£1,234.50"},
      {{.type = F::currency, .decimal_places = 0, .currency_code = "SEK"},
       12,
       "[$SEK] 0",
       "SEK 12"},
      {{.type = F::currency, .currency_code = "USD", .negative_style = 2},
       -3,
       "[$$-409]0.00;([$$-409]0.00)",
       "($3.00)"},
      {{.type = F::decimal, .decimal_places = 2, .negative_style = 1},
       -1,
       "0.00;[RED]-0.00",
       "-1.00"},
      {{.type = F::decimal, .decimal_places = 20},
       5e-20,
       "0." + std::string(20, '0'),
       "0.00000000000000000005"},
      {{.type = F::decimal, .decimal_places = F::automatic_places}, 0.25, "", "0.25"},
      {{.type = F::percent, .decimal_places = 3}, 0.12345, "0.000%", "12.345%"},
      {{.type = F::percent, .decimal_places = F::automatic_places},
       0.125,
       "0.##############%",
       "12.5%"},
      {{.type = F::percent, .decimal_places = F::automatic_places},
       0.005,
       "0.##############%",
       "0.5%"},
      {{.type = F::scientific, .decimal_places = 3}, 1234, "0.000E+00", "1.234E+03"},
      {{.type = F::scientific, .decimal_places = F::automatic_places},
       12345.678,
       "0.##############E+00",
       "1.2345678E+04"},
      // Fractions: up to one, two or three digits, or in halves, sixteenths.
      {{.type = F::fraction, .fraction_accuracy = 0xffffffff}, 0.23, "# #/#", "2/9"},
      {{.type = F::fraction, .fraction_accuracy = 0xfffffffe}, 23.45, "# #/##", "23 9/20"},
      {{.type = F::fraction, .fraction_accuracy = 0xfffffffd}, 0.23, "# #/###", "23/100"},
      {{.type = F::fraction, .fraction_accuracy = 2}, 0.23, "# #/2", "0"},
      {{.type = F::fraction, .fraction_accuracy = 16}, 23.45, "# #/16", "23 7/16"},
      // Dates and times, with their quoted text.
      {{.type = F::date, .date_time_format = "d MMM y"}, a_morning, "D MMM YYYY", "5 Jan 2022"},
      {{.type = F::date, .date_time_format = "EEEE, d MMMM y 'at' h:mm a"},
       a_morning,
       "DDDD, D MMMM YYYY \"at\" H:MM AM/PM",
       "Wednesday, 5 January 2022 at 8:22 AM"},
      // The document's language writes am and pm in small letters.
      {{.type = F::date, .date_time_format = "h:mm:ss a", .small_am_pm = true},
       a_morning,
       "H:MM:SS a/p\"m\"",
       "8:22:11 am"},
      {date_pattern("'Week of 'd MMM': it''s ''due'''"), a_morning,
       "\"Week of \"D MMM\": it's 'due'\"", "Week of 5 Jan: it's 'due'"},
      {date_pattern("dd/MM/yy HH:mm:ss.SSS"), a_morning, "DD/MM/YY HH:MM:SS.000",
       "05/01/22 08:22:11.500"},
      // Neither date nor time.
      {{.type = F::date, .date_time_format = ""}, a_morning, ";;;", ""},
      // Durations in the units the document shows; in automatic units, the value's own.
      {duration(1, 2, 2), 110 * one_day, "0\"d\"", "110d"},
      {duration(2, 2, 2), one_day, "[=1]0\" day\";[<0]\"-\"0\" days\";0\" days\"", "1 day"},
      {duration(2, 2, 2), -2 * one_day, "[=1]0\" day\";[<0]\"-\"0\" days\";0\" days\"", "-2 days"},
      {duration(0, 4, 16), 5400, "[H]:MM:SS", "1:30:00"},
      {duration(1, 8, 16), 95, "[M]\"m\" S\"s\"", "1m 35s"},
      {duration(0, 4, 32), 5400.25, "[H]:MM:SS.000", "1:30:00.250"},
      {automatic_duration(1), 12000, "[H]\"h\" M\"m\"", "3h 20m"},
      {automatic_duration(1), 2 * one_day, "0\"d\"", "2d"},
      {automatic_duration(1), 45, "[S]\"s\"", "45s"},
      // Each unit's word as its count asks.
      {duration(2, 4, 4), 3600, "[H]\" hour\"", "1 hour"},
      {duration(2, 4, 16), 3662, "[H]\" hour\" M\" minute\" S\" seconds\"",
       "1 hour 1 minute 2 seconds"},
      // Whole days as text beside the hours of the day: no code counts elapsed days beside them.
      // A negative value's all text: the hours of the day would be the clock's before midnight.
      {duration(1, 2, 16), one_day + 1, "\"1d\" H\"h\" M\"m\" S\"s\"", "1d 0h 0m 1s"},
      {duration(1, 2, 4), 5.125 * one_day, "\"5d\" H\"h\"", "5d 3h"},
      {duration(0, 2, 16), one_day + 3661, "\"1\":H:MM:SS", "1:1:01:01"},
      {duration(1, 2, 16), -one_day - 1, "\"-1d 0h 0m 1s\"", "-1d 0h 0m 1s"},
      {duration(0, 2, 16), -one_day - 61, "\"-1:0:01:01\"", "-1:0:01:01"},
      // Milliseconds as a unit of their own: all text, as a code would round the seconds.
      {duration(1, 16, 32), 5.125, "\"5s 125ms\"", "5s 125ms"},
      {duration(1, 16, 32), -5.125, "\"-5s 125ms\"", "-5s 125ms"},
      {automatic_duration(1), 0.001, "\"1ms\"", "1ms"},
      // A base-ten number with fixed digits.
      {{.type = F::base, .radix = 10, .radix_digits = 4}, 19, "0000", "0019"},
      // Custom numbers: digits as zeros or spaces, grouped, scaled, with text around.
      {with_digits(custom_number("000,000,000.0000000"), 9, 9, 7, 0), 0.23, "000,000,000.???????",
       "000,000,000.23     "},
      {with_digits(custom_number("0,000,000"), 7, 0, 0, 0), 2345.67, "?,???,???", "    2,346"},
      {with_digits(custom_number("00.####", 1, false), 2, 0, 0, 0), 2.34, "?0.####", " 2.34"},
      {with_digits(custom_number(".0000"), 0, 0, 0, 4), 0.23, "0.0000", "0.2300"},
      {with_digits(custom_number(".0"), 0, 0, 1, 0), 0.23, "#.0", ".2"},
      {custom_number("#,###K", 0.001), 123456789, "#,##0,\"K\"", "123,457K"},
      {with_digits(custom_number("000,000,000' billion'", 1e-9), 9, 9, 0, 0), 123456789012345,
       "000,000,000,,,\" billion\"", "000,123,457 billion"},
      {custom_number("0.####E+00"), 123456789012345, "0.####E+00", "1.2346E+14"},
      {with_digits(custom_number("00,000.00%"), 5, 5, 0, 2), 1.2345, "00,000.00%", "00,123.45%"},
      {chf, 1234.5, "[$CHF]\"\u00a0\"#,##0.##\"\u2003suffix\"", "CHF\u00a01,234.5\u2003suffix"},
      {pound, 1234.5, "[$£-809]#,##0.##", "£1,234.5"},
      {{.type = F::custom_number, .fraction_accuracy = 4, .pattern = "\ue420"},
       23.45,
       "# #/4",
       "23 2/4"},
      // A text format quotes nothing.
      {{.type = F::custom_text, .pattern = "\ue421 'as typed'"},
       0,
       "@\" 'as typed'\"",
       "text 'as typed'",
       "",
       "text"},
      // Rules: a section each, the format's own for the other values.
      {signs, -1.5, "[<0]\"MINUS \"#,##0.##;[=0]\"ZERO\";\"PLUS \"#,##0.##", "MINUS 1.5"},
      {signs, 0, "[<0]\"MINUS \"#,##0.##;[=0]\"ZERO\";\"PLUS \"#,##0.##", "ZERO"},
      {magic, -1234.5, "[=1234.5]\"MAGIC\";[<0]\"-\"\"DEFAULT \"#,##0.##;\"DEFAULT \"#,##0.##",
       "-DEFAULT 1,234.5"},
      {magic, 1234.5, "[=1234.5]\"MAGIC\";[<0]\"-\"\"DEFAULT \"#,##0.##;\"DEFAULT \"#,##0.##",
       "MAGIC"},
      // A negative value shown in the format's own code keeps its sign, beside two rules and
      // beside three of which the office takes two.
      {two_rules, -5, "[=0]\"zero\";[>1000]\"big\";\"-\"#,##0", "-5"},
      {two_rules, 1500, "[=0]\"zero\";[>1000]\"big\";#,##0", "big"},
      {three_rules, -5, "[=0]\"zero\";[>1000]\"big\";\"-\"#,##0", "-5"},
      // A rule's format without a code of its own shows the value in the standard format.
      {automatic_rule, 1234.5, "[>1000]General;[<0]\"-\"#,##0.00;#,##0.00", "1234.5"},
      {automatic_rule, -2, "[>1000]General;[<0]\"-\"#,##0.00;#,##0.00", "-2.00"},
  };
}

// Where no code shows the same text: the closest that shows the same value.
inline std::vector<FormatCase> closest_cases() {
  using F = NumberFormat;
  using Rule = NumberFormatRule;
  const auto shown_as = [](const char* pattern) { return custom_number(pattern, 1, false); };
  const auto four_rules = with_rules(shown_as("0"), {{Rule::less, 0, shown_as("'A'")},
                                                     {Rule::equal, 0, shown_as("'B'")},
                                                     {Rule::greater, 5, shown_as("'C'")},
                                                     {Rule::greater, 0, shown_as("'D'")}});
  const auto unknown_rule = with_rules(shown_as("0"), {{9, 1, shown_as("'X'")}});
  return {
      {date_pattern("'Day #'DDD' of 'yyyy"), a_morning, "YYYY-MM-DD", "2022-01-05",
       "Day #005 of 2022: no code counts the days of the year"},
      {date_pattern("'MW'W' W'ww #F EEE"), past_midnight, "YYYY-MM-DD", "2022-07-10",
       "MW1 W27 #2 Sun: only one office counts weeks, neither the weeks of a month"},
      {date_pattern("d MMM h:mm:ss"), past_midnight, "D MMM H:MM:SS", "10 Jul 0:22:11",
       "10 Jul 12:22:11: no code counts 1-12 without am/pm; the 24-hour clock reads the same "
       "from 1:00 to 12:59"},
      {date_pattern("kk:mm"), past_midnight, "HH:MM", "00:22", "24:22: no code counts 1-24"},
      {date_pattern("KK:mm a"), past_midnight, "HH:MM AM/PM", "12:22 AM",
       "00:22 AM: no code counts 0-11"},
      {date_pattern("HH:mm a"), a_morning, "HH:MM", "08:22",
       "08:22 AM: am/pm in a code turns the hour into one of 1-12"},
      {date_pattern("HH:mm:ss.SSSSS"), a_morning, "HH:MM:SS.000\"00\"", "08:22:11.50000",
       "the same but for finer places than thousandths, shown as zeros: Excel shows no finer"},
      {duration(1, 1, 2), 110 * one_day, "0\"d\"", "110d", "15w 5d: no code divides by seven"},
      {automatic_duration(1), 110 * one_day, "0\"d\"", "110d", "15w 5d"},
      {{.type = F::base, .radix = 16, .radix_digits = 4},
       170,
       "",
       "170",
       "00AA: no code writes a number in a base other than ten"},
      {custom_number("'result = '#.##' per cent'", 100, false), 1.2345,
       "\"result = \"0.##%\" per cent\"", "result = 123.45% per cent",
       "result = 123.45 per cent: only a percent sign multiplies by a hundred"},
      {custom_number("#,###' hundred'", 0.01), 123456789, "#,##0", "123,456,789",
       "1,234,568 hundred: no code divides by a hundred, so the value unscaled without the "
       "text that names the scale"},
      {shown_as("0' \"in\"'"), 2, "0\" \u201din\u201d\"", "2 \u201din\u201d",
       "2 \"in\": a double quote in a code breaks it in the Excel workbook the office writes"},
      {four_rules, 7, "[<0]\"A\";[=0]\"B\";0", "7",
       "C: the office takes two rules and the first two are kept"},
      {unknown_rule, 1, "0", "1", "X: a rule of a kind not known is left out"},
  };
}

inline std::vector<FormatCase> every_case() {
  auto cases = same_text_cases();
  for (auto& c : closest_cases()) cases.push_back(std::move(c));
  return cases;
}

}  // namespace brivane::testing
