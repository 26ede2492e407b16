// How a Numbers format becomes a spreadsheet format code: the code that shows the same text
// wherever one does, and where none does, the closest that shows the same value, with the
// reason (the table in number_format_cases.h, whose texts the office tests check); and the
// formats the sample document of custom formats keeps in its list.

#include "platform/iwork/number_format.h"

#include <gtest/gtest.h>

#include <string>

#include "iwa_writer.h"
#include "number_format_cases.h"
#include "platform/iwork/numbers_reader.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

TEST(NumberFormat, BecomesTheCodeThatShowsTheSameTextOrTheClosest) {
  for (const auto& c : testing::every_case()) {
    EXPECT_EQ(spreadsheet_format_code(c.format, c.value), c.code)
        << c.shown << (c.otherwise.empty() ? "" : " for " + c.otherwise);
  }
}

// A damaged document may give digit counts in the billions: the codes stay short.
TEST(NumberFormat, DigitCountsOfADamagedDocumentStayBounded) {
  constexpr auto huge = std::uint32_t{0xfffffff0};
  using F = NumberFormat;
  const NumberFormat formats[] = {
      {.type = F::decimal, .decimal_places = 252},
      {.type = F::custom_currency,
       .currency_code = "EUR",
       .min_integer_digits = huge,
       .decimal_digits = huge},
      {.type = F::custom_number,
       .min_integer_digits = huge,
       .decimal_digits = huge,
       .zero_integer_digits = huge,
       .zero_decimal_digits = huge,
       .pattern = "0." + std::string(100000, '0')},
      {.type = F::custom_date, .pattern = "ss." + std::string(100000, 'S')},
      // Duration units that are none of the units.
      {.type = F::duration, .duration_style = 2, .duration_largest = 3, .duration_smallest = huge},
  };
  for (const auto& format : formats) EXPECT_LT(spreadsheet_format_code(format).size(), 200u);
}

TEST(NumberFormat, EachKindHasItsOwnCodeWhereTheDocumentGivesNone) {
  using Kind = NumbersCell::Kind;
  const struct {
    Kind kind;
    double number;
    std::string code;
  } cases[] = {
      {Kind::date, 86400, "YYYY-MM-DD"},
      {Kind::date, 86400.5, "YYYY-MM-DD HH:MM:SS"},
      {Kind::duration, 5400, "[HH]:MM:SS"},
      {Kind::boolean, 1, "BOOLEAN"},
      {Kind::percent, 0.125, "0.##############%"},
      {Kind::currency, 12.5, "#,##0.00"},
      {Kind::number, 12.5, "General"},
      {Kind::text, 0, "General"},
  };
  for (const auto& c : cases) {
    NumbersCell cell;
    cell.kind = c.kind;
    cell.number = c.number;
    EXPECT_EQ(default_format_code(cell), c.code) << c.code;
  }
}

// Cells name their custom formats by an identifier into a list the document keeps once.
TEST(DocumentFormats, ReadsTheCustomFormatsTheDocumentKeepsInItsList) {
  const auto document = NumbersReader::read_file(std::string(BRIVANE_SAMPLES_DIR) +
                                                 "/hard/numbers-custom-formats.numbers");
  const auto code = [&](const std::string& sheet, std::uint32_t row, std::uint32_t column) {
    for (const auto& s : document.sheets) {
      if (s.name != sheet || s.tables.empty()) continue;
      for (const auto& cell : s.tables[0].cells) {
        if (cell.row == row && cell.column == column) return cell.format_code;
      }
    }
    return std::string("(no cell)");
  };
  EXPECT_EQ(code("Numbers", 1, 2), "# #/#");
  EXPECT_EQ(code("Numbers", 94, 2), "#,##0,\"K\"");
  EXPECT_EQ(code("Numbers", 102, 2), "[$CHF]\"\u00a0\"#,##0.##\"\u2003suffix\"");
  EXPECT_EQ(code("Numbers", 105, 2), "[<0]\"MINUS \"#,##0.##;[=0]\"ZERO\";\"PLUS \"#,##0.##");
  EXPECT_EQ(code("Numbers", 0, 2), "");
  EXPECT_EQ(code("Dates", 20, 1), "H:MM:SS.000");
  EXPECT_EQ(code("Dates", 1, 1), "YYYY-MM-DD");
}

// The halves of the day as the document writes them: as it lists them, or where it lists none,
// as its language writes them.
TEST(DocumentFormats, WritesTheHalvesOfTheDayAsTheDocumentDoes) {
  using testing::field;
  const struct {
    std::string language;
    std::string listed;  // the document's formatting symbols
    std::string code;
  } cases[] = {
      {"en_GB", "", "H:MM a/p\"m\""},
      {"en_US", "", "H:MM AM/PM"},
      {"", "", "H:MM AM/PM"},
      {"en_US", field(12, "am") + field(13, "pm"), "H:MM a/p\"m\""},
      {"en_GB", field(12, "AM") + field(13, "PM"), "H:MM AM/PM"},
  };
  for (const auto& c : cases) {
    testing::MadeNumbers made;
    const auto locale = (c.language.empty() ? std::string() : field(4, c.language)) +
                        (c.listed.empty() ? std::string() : field(17, c.listed));
    made.add_root_fields(field(8, field(1, locale)));
    made.add_sheet("Sheet 1");
    // A date cell (kind 5: its seconds, then its date format's key) in the format "h:mm a".
    made.add_table({.name = "Table 1",
                    .row_infos = {testing::row_info(
                        0, {testing::cell_record(
                               5, 0x4 | 0x8000,
                               testing::little_endian(0, 8) + testing::little_endian(1, 4))})},
                    .formats = {field(1, std::uint64_t{261}) + field(14, "h:mm a")}});
    testing::TempDir dir;
    testing::write_package(dir / "made.numbers", made.stream());
    const auto document = NumbersReader::read_file(dir / "made.numbers");
    EXPECT_EQ(document.sheets.at(0).tables.at(0).cells.at(0).format_code, c.code)
        << c.language << " " << c.listed;
  }
}

}  // namespace
}  // namespace brivane
