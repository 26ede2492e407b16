// The reader of Numbers '09 sheets: the sample's sheets and tables as its XML part holds them, how
// their cells show their values, and parts that lie or are cut short refused with an error of
// their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/number_format.h"
#include "platform/iwork/numbers09_reader.h"

namespace brivane {
namespace {

std::string sample(const std::string& relative) {
  return std::string(BRIVANE_SAMPLES_DIR) + "/" + relative;
}

struct ExpectedTable {
  std::string name;
  std::uint32_t rows;
  std::uint32_t columns;
  std::uint32_t header_rows;
  std::uint32_t footer_rows;
  std::uint32_t header_columns;
};

struct ExpectedSheet {
  std::string name;
  std::vector<ExpectedTable> tables;
  bool has_drawings;
};

void expect_sheets(const Numbers09Document& document, const std::vector<ExpectedSheet>& expected) {
  ASSERT_EQ(document.sheets.size(), expected.size());
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const auto& sheet = document.sheets[s];
    EXPECT_EQ(sheet.name, expected[s].name);
    EXPECT_EQ(sheet.has_drawings, expected[s].has_drawings) << sheet.name;
    ASSERT_EQ(sheet.tables.size(), expected[s].tables.size()) << sheet.name;
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
      EXPECT_EQ(sheet.tables[t].name, expected[s].tables[t].name) << sheet.name;
      EXPECT_EQ(sheet.tables[t].rows, expected[s].tables[t].rows) << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].columns, expected[s].tables[t].columns) << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].header_rows, expected[s].tables[t].header_rows)
          << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].footer_rows, expected[s].tables[t].footer_rows)
          << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].header_columns, expected[s].tables[t].header_columns)
          << sheet.tables[t].name;
    }
  }
}

TEST(Numbers09Reader, ReadsTheSheetsOfTheSamplesInTheirOrder) {
  // The templates' tables the part holds besides (its table prototypes) belong to no sheet.
  const auto sheets = Numbers09Reader::read(IworkPackage(sample("hard/numbers09-sheets.numbers")));
  ASSERT_TRUE(sheets);
  expect_sheets(
      *sheets,
      {{"Checking",
        {{"Account Categories", 7, 2, 1, 1, 1}, {"Transactions", 14, 6, 2, 0, 1}},
        true},
       {"Secon sheet",
        {{"Table 1", 10, 5, 1, 0, 1},
         {"Table 2", 10, 2, 1, 0, 0},
         {"Table 3", 10, 5, 1, 0, 1},
         {"Table 4", 11, 4, 1, 1, 0}},
        false},
       {"Logical Sheet 3", {{"Tab 1 Renamed", 10, 5, 1, 0, 1}, {"Table 2", 3, 5, 1, 0, 1}}, true},
       {"Sheet 4", {{"Table 1", 10, 5, 1, 0, 1}}, false}});

  const auto other = Numbers09Reader::read(IworkPackage(sample("iwork/numbers2-file.numbers")));
  ASSERT_TRUE(other);
  expect_sheets(*other, {{"Sheet 1", {{"Table 1", 45, 11, 1, 0, 1}}, false}});

  // A document of the newer generation holds no such part.
  EXPECT_FALSE(Numbers09Reader::read(IworkPackage(sample("iwork/numbers3-file.numbers"))));
}

// A part of one sheet whose tables' model stands elsewhere in the part, as a sheet made from a
// template keeps it, and whose name needs its entities read. The model holds nothing, so the
// office's import loses nothing of it; it is read once for both tables.
TEST(Numbers09Reader, FollowsATableToItsModelAndReadsNamesWhole) {
  const std::string xml =
      R"(<?xml version="1.0"?>
<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls"
             xmlns:sf="http://developer.apple.com/namespaces/sf"
             xmlns:sfa="http://developer.apple.com/namespaces/sfa">
 <ls:workspace-array>
  <ls:workspace ls:workspace-name="Q&amp;A &lt;2009&gt;">
   <ls:page-info><sf:layers><sf:layer><sf:drawables>
    <sf:tabular-info><sf:tabular-model-ref sfa:IDREF="M-1"/></sf:tabular-info>
    <sf:tabular-info><sf:tabular-model-ref sfa:IDREF="M-1"/></sf:tabular-info>
   </sf:drawables></sf:layer></sf:layers></ls:page-info>
  </ls:workspace>
  <ls:workspace ls:workspace-name="Empty"/>
 </ls:workspace-array>
 <ls:tabular-prototypes>
  <sf:tabular-model sfa:ID="M-1" sf:name="Costs" sf:num-header-rows="2"><sf:grid sf:numrows="4" sf:numcols="x">
   <sf:rows><sf:grid-row/><sf:grid-row/><sf:grid-row/><sf:grid-row/></sf:rows>
   <sf:datasource><sf:g/><sf:g/></sf:datasource>
  </sf:grid></sf:tabular-model>
 </ls:tabular-prototypes>
</ls:document>)";
  const auto document = Numbers09Reader::read_xml(xml);
  expect_sheets(document,
                {{"Q&A <2009>", {{"Costs", 4, 0, 2, 0, 0}, {"Costs", 4, 0, 2, 0, 0}}, false},
                 {"Empty", {}, false}});
  EXPECT_EQ(document.sheets[0].tables[0].formats, document.sheets[0].tables[1].formats);
}

// A part of one sheet "S" holding one table "T", whose grid has these attributes and content.
std::string one_table_part(const std::string& grid_attributes, const std::string& grid) {
  return R"(<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls" )"
         R"(xmlns:sf="http://developer.apple.com/namespaces/sf" )"
         R"(xmlns:sfa="http://developer.apple.com/namespaces/sfa"><ls:workspace-array>)"
         R"(<ls:workspace ls:workspace-name="S"><sf:drawables><sf:tabular-info>)"
         R"(<sf:tabular-model sf:name="T"><sf:grid )" +
         grid_attributes + ">" + grid +
         "</sf:grid></sf:tabular-model></sf:tabular-info></sf:drawables></ls:workspace>"
         "</ls:workspace-array></ls:document>";
}

// A table is as large as what it holds: the rows and columns its grid lists, and those its cells
// reach; a larger size declared for it, up to the largest a sheet takes, changes nothing.
TEST(Numbers09Reader, ATableIsAsLargeAsWhatItHolds) {
  const auto part = [](const std::string& declared, int rows, int columns,
                       const std::string& cells) {
    std::string grid = "<sf:rows>";
    for (int r = 0; r < rows; ++r) grid += "<sf:grid-row/>";
    grid += "</sf:rows><sf:columns>";
    for (int c = 0; c < columns; ++c) grid += "<sf:grid-column/>";
    return one_table_part(declared,
                          grid + "</sf:columns><sf:datasource>" + cells + "</sf:datasource>");
  };
  const struct {
    std::string what;
    std::string xml;
    std::uint32_t rows;
    std::uint32_t columns;
  } cases[] = {
      {"declared as large as a sheet, two rows and three columns listed",
       part(R"(sf:numrows="1048576" sf:numcols="16384")", 2, 3, "<sf:n sf:v=\"1\"/>"), 2, 3},
      {"declared larger than a sheet",
       part(R"(sf:numrows="200000000" sf:numcols="100000")", 2, 3, ""), 2, 3},
      // The second cell three rows down, in the second column.
      {"cells that reach past the listed rows",
       part(R"(sf:numrows="1000" sf:numcols="1000")", 2, 3,
            R"(<sf:n sf:v="1"/><sf:n sf:ct="768" sf:v="2"/>)"),
       4, 3},
      {"listed past what it declares", part(R"(sf:numrows="2" sf:numcols="2")", 5, 5, ""), 2, 2},
  };
  for (const auto& c : cases) {
    const auto document = Numbers09Reader::read_xml(c.xml);
    const auto& table = document.sheets.at(0).tables.at(0);
    EXPECT_EQ(table.rows, c.rows) << c.what;
    EXPECT_EQ(table.columns, c.columns) << c.what;
  }
}

// The reading looks at the stop every few thousand elements, and ends when it throws.
TEST(Numbers09Reader, EndsWhenTheRunStops) {
  std::string cells;
  for (int i = 0; i < 20000; ++i) cells += "<sf:g/>";
  const auto xml = one_table_part(R"(sf:numrows="20000" sf:numcols="1")",
                                  "<sf:datasource>" + cells + "</sf:datasource>");
  struct Stopped {};
  int asked = 0;
  EXPECT_THROW(Numbers09Reader::read_xml(xml,
                                         [&] {
                                           if (++asked == 2) throw Stopped{};
                                         }),
               Stopped);
  EXPECT_EQ(asked, 2);
  EXPECT_NO_THROW(Numbers09Reader::read_xml(xml, [] {}));
}

// How the cell of a table shows its value: its code, or why it is unknown; its value as read.
struct Shown {
  std::string code;
  std::string unknown;
  double value = 0;
};

std::optional<Shown> shown(const Numbers09Table& table, std::uint32_t row, std::uint32_t column) {
  for (const auto& format : *table.formats) {
    for (const auto& cell : format.cells) {
      if (cell.row == row && cell.column == column) {
        return Shown{format.code, format.unknown, cell.value};
      }
    }
  }
  return std::nullopt;
}

struct ExpectedFormat {
  std::size_t sheet;
  std::size_t table;
  std::uint32_t row;
  std::uint32_t column;
  double value;
  std::string code;
};

void expect_formats(const Numbers09Document& document, const std::vector<ExpectedFormat>& cases) {
  for (const auto& c : cases) {
    const auto& table = document.sheets.at(c.sheet).tables.at(c.table);
    const auto found = shown(table, c.row, c.column);
    const auto where = table.name + " " + std::to_string(c.row) + "," + std::to_string(c.column);
    ASSERT_TRUE(found) << where;
    EXPECT_EQ(found->value, c.value) << where;
    EXPECT_EQ(found->code, c.code) << where << ": " << found->unknown;
  }
}

TEST(Numbers09Reader, ReadsHowTheSampleShowsItsNumbers) {
  const auto document =
      Numbers09Reader::read(IworkPackage(sample("hard/numbers09-sheets.numbers")));
  ASSERT_TRUE(document);
  const auto amount = "[$€-1809]#,##0.00;([$€-1809]#,##0.00)";
  // 1 week, 2 days and 3 hours, its units shown with their letters.
  NumberFormat weeks_to_hours;
  weeks_to_hours.type = NumberFormat::duration;
  weeks_to_hours.duration_style = 1;
  weeks_to_hours.duration_largest = 1;
  weeks_to_hours.duration_smallest = 4;
  expect_formats(*document,
                 {// An amount in an accounting style: negative ones in parentheses.
                  {0, 1, 2, 4, -775, amount},
                  // A currency without it.
                  {0, 1, 0, 5, 4650, "[$€-1809]#,##0.00"},
                  // A formula's result in the automatic format, shown as the amounts it adds up.
                  {0, 0, 6, 1, -2575.9, amount},
                  // Dates (seconds from 2001) in their styles' formats.
                  {0, 1, 2, 1, 276048000, "M/D/YY"},
                  {3, 0, 0, 1, 252547200, "M/D/YY H:MM AM/PM"},
                  // Numbers as they were typed: the places Numbers chose, in a computed format of
                  // the cell's own or one it names.
                  {1, 0, 2, 2, 0.5, "0.0"},
                  {1, 0, 2, 3, 0.1, "0.0"},
                  {2, 0, 4, 3, 15.666666666666666, "0.0000000000000"},
                  {1, 3, 7, 0, 12331, "0"},
                  {1, 3, 10, 0, 1, "#,##0"},
                  {3, 0, 0, 0, 0.9, "#,##0%"},
                  {3, 0, 0, 2, 788400, spreadsheet_format_code(weeks_to_hours, 788400)}});
  // Texts and checkboxes take no number format.
  EXPECT_TRUE(document->sheets[1].tables[1].formats->empty());
  EXPECT_FALSE(shown(document->sheets[0].tables[1], 2, 0));
}

// The vocabulary in a part of one table: styles that take what they lack from their parents by
// name, formats named before they stand, computed formats of a cell's own and named ones, and
// what our reading leaves to the import, with why.
TEST(Numbers09Reader, ReadsTheFormatsOfCellsAndTellsWhichItDoesNotKnow) {
  const auto style = [](const std::string& id, const std::string& properties) {
    return R"(<sf:cell-style sfa:ID=")" + id + R"(" sf:parent-ident="base"><sf:property-map>)" +
           properties + "</sf:property-map></sf:cell-style>";
  };
  const auto type = [](const std::string& property, int type) {
    return "<sf:SFTCellStyleProperty" + property + R"(><sf:number sfa:number=")" +
           std::to_string(type) + R"(" sfa:type="i"/></sf:SFTCellStyleProperty)" + property + ">";
  };
  const std::string xml =
      R"(<?xml version="1.0"?>
<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls"
             xmlns:sf="http://developer.apple.com/namespaces/sf"
             xmlns:sfa="http://developer.apple.com/namespaces/sfa">
 <sf:anon-styles>
  <sf:cell-style sfa:ID="S-base" sf:ident="base"><sf:property-map>)" +
      type("FormatType", 255) + type("ImplicitFormatType", 255) +
      R"(<sf:SFTCellStylePropertyNumberFormat><sf:number-format-ref sfa:IDREF="N-late"/></sf:SFTCellStylePropertyNumberFormat>
   <sf:SFTCellStylePropertyDateTimeFormat><sf:date-format sf:fmt="d MMM y"/></sf:SFTCellStylePropertyDateTimeFormat>
   <sf:SFTCellStylePropertyDurationFormat><sf:duration-format sf:fmt="hhh mmm"/></sf:SFTCellStylePropertyDurationFormat>
  </sf:property-map></sf:cell-style>)" +
      style(
          "S-currency",
          type("FormatType", 257) +
              R"(<sf:SFTCellStylePropertyNumberFormat><sf:number-format sf:format-type="1" sf:format-string="&#xA4;#,##0.00;-&#xA4;#,##0.00" sf:format-decimal-places="2" sf:format-currency-code="USD" sf:format-negative-style="2" sf:format-show-thousands-separator="true"/></sf:SFTCellStylePropertyNumberFormat>)") +
      style("S-percent", type("ImplicitFormatType", 258)) +
      style("S-system", type("FormatType", 269)) +
      style(
          "S-stepper",
          type("FormatType", 264) +
              R"(<sf:SFTCellStylePropertyNumberFormat><sf:number-format sf:format-type="2" sf:format-decimal-places="0"/></sf:SFTCellStylePropertyNumberFormat>)") +
      style(
          "S-clock",
          type("FormatType", 268) +
              R"(<sf:SFTCellStylePropertyDurationFormat><sf:duration-format sf:fmt="hh:mm"/></sf:SFTCellStylePropertyDurationFormat>)") +
      style("S-menu", type("FormatType", 266)) +
      R"(
 </sf:anon-styles>
 <ls:workspace-array><ls:workspace ls:workspace-name="Sheet 1"><sf:drawables><sf:tabular-info>
  <sf:tabular-model sfa:ID="M" sf:name="Table 1"><sf:grid sf:numrows="3" sf:numcols="4"><sf:datasource>
   <sf:n sf:s="S-base" sf:v="1234.5"/>
   <sf:n sf:s="S-currency" sf:v="-5"/>
   <sf:d sf:s="S-base" sf:cell-date="0"/>
   <sf:du sf:s="S-base" sf:du="5400"/>
   <sf:n sf:s="S-percent" sf:v="0.25" sf:ct="253"/>
   <sf:n sf:s="S-base" sf:v="2"><sf:cf sfa:ID="C-1" sf:implicit-format-type="256"><sf:number-format sf:format-type="0" sf:format-decimal-places="2"/></sf:cf></sf:n>
   <sf:f sf:s="S-base"><sf:fo sf:fs="=B2+1"/><sf:r><sf:rn sf:v="3"><sf:cf-ref sfa:IDREF="C-1"/></sf:rn></sf:r></sf:f>
   <sf:d sf:s="S-currency" sf:cell-date="0"/>
   <sf:n sf:s="S-system" sf:v="7"/>
   <sf:n sf:s="S-stepper" sf:v="0.5"/>
   <sf:du sf:s="S-clock" sf:du="60"/>
   <sf:pm sf:s="S-menu"><sf:menu-choices><sf:t sfa:ID="T-1"><sf:ct sfa:s="none"/></sf:t><sf:n sfa:ID="N-1" sf:v="4"/></sf:menu-choices><sf:proxied-cell-ref sfa:IDREF="N-1"/></sf:pm>
   <sf:n sf:s="S-base" sf:v="8" sf:ct="1000"/>
  </sf:datasource></sf:grid></sf:tabular-model>
 </sf:tabular-info></sf:drawables></ls:workspace></ls:workspace-array>
 <sf:number-format sfa:ID="N-late" sf:format-type="0" sf:format-decimal-places="3" sf:format-show-thousands-separator="true"/>
</ls:document>)";
  const auto document = Numbers09Reader::read_xml(xml);
  const auto& table = document.sheets.at(0).tables.at(0);
  const struct {
    std::uint32_t row;
    std::uint32_t column;
    std::string code;
    std::string unknown;
  } cases[] = {
      // In the automatic format, without a computed format or an implicit type.
      {0, 0, "General", ""},
      // Negative amounts in parentheses, as the settings say.
      {0, 1, "[$$-409]#,##0.00;([$$-409]#,##0.00)", ""},
      {0, 2, "D MMM YYYY", ""},
      {0, 3, "[H]\"h\" M\"m\"", ""},
      // The style's implicit type, with the number format its parent names.
      {1, 0, "#,##0.000%", ""},
      {1, 1, "0.00", ""},
      {1, 2, "0.00", ""},
      {1, 3, "", "a date in a currency format"},
      {2, 0, "", "a numeral system format"},
      // A stepper shows its value as its number format's kind of number.
      {2, 1, "0%", ""},
      {2, 2, "", "a duration format \"hh:mm\" not known"},
      {2, 3, "", "a pop-up menu format"},
  };
  for (const auto& c : cases) {
    const auto found = shown(table, c.row, c.column);
    ASSERT_TRUE(found) << c.row << "," << c.column;
    EXPECT_EQ(found->code, c.code) << c.row << "," << c.column;
    EXPECT_EQ(found->unknown, c.unknown) << c.row << "," << c.column;
  }
  // The cell that steps out of the table is told apart, by count.
  ASSERT_FALSE(table.formats->empty());
  EXPECT_TRUE(table.formats->back().cells.empty());
  EXPECT_EQ(table.formats->back().unknown.rfind("1 cells stand outside", 0), 0u)
      << table.formats->back().unknown;
}

// Styles whose parents run in a circle, and a long chain of them hanging from it, named by
// thousands of cells: each style takes what it lacks from the first of its parents that has it,
// going round the circle where it must, and the part is read without walking the chain again for
// every cell.
TEST(Numbers09Reader, FollowsLongAndCircularChainsOfStylesForManyCells) {
  constexpr int circle = 1000;
  constexpr int chain = 1000;
  constexpr int rows = 800;
  const auto style = [](const std::string& name, const std::string& parent,
                        const std::string& properties) {
    return R"(<sf:cell-style sfa:ID=")" + name + R"(" sf:ident=")" + name +
           R"(" sf:parent-ident=")" + parent + R"("><sf:property-map>)" + properties +
           "</sf:property-map></sf:cell-style>";
  };
  const auto type = [](int type) {
    return R"(<sf:SFTCellStylePropertyFormatType><sf:number sfa:number=")" + std::to_string(type) +
           R"(" sfa:type="i"/></sf:SFTCellStylePropertyFormatType>)";
  };
  const auto places = [](int places) {
    return R"(<sf:SFTCellStylePropertyNumberFormat><sf:number-format sf:format-type="0" sf:format-decimal-places=")" +
           std::to_string(places) + R"("/></sf:SFTCellStylePropertyNumberFormat>)";
  };
  std::string styles;
  // c0 -> c1 -> ... -> c999 -> c0: the type halfway round, a number format on c1 and another just
  // after the type.
  for (int i = 0; i < circle; ++i) {
    const auto properties = i == 1                ? places(2)
                            : i == circle / 2     ? type(256)
                            : i == circle / 2 + 1 ? places(3)
                                                  : std::string();
    styles += style("c" + std::to_string(i), "c" + std::to_string((i + 1) % circle), properties);
  }
  // l999 -> ... -> l0 -> c0, a percentage halfway down.
  for (int i = 0; i < chain; ++i) {
    styles += style("l" + std::to_string(i), i == 0 ? "c0" : "l" + std::to_string(i - 1),
                    i == chain / 2 ? type(258) : std::string());
  }
  const struct {
    std::string style;
    std::string code;
  } cases[] = {
      // Below the percentage, with the circle's first number format.
      {"l" + std::to_string(chain / 4), "0.00"},
      // Its own number format, the type found round the circle.
      {"c" + std::to_string(circle / 2 + 1), "0.000"},
      {"l" + std::to_string(chain - 1), "0.00%"},
      {"c" + std::to_string(circle - 1), "0.00"},
      {"c0", "0.00"},
  };
  std::string row;
  for (const auto& c : cases) row += R"(<sf:n sf:s=")" + c.style + R"(" sf:v="1"/>)";
  std::string cells;
  for (int r = 0; r < rows; ++r) cells += row;
  const std::string xml =
      R"(<?xml version="1.0"?>
<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls"
             xmlns:sf="http://developer.apple.com/namespaces/sf"
             xmlns:sfa="http://developer.apple.com/namespaces/sfa">
 <sf:anon-styles>)" +
      styles + R"(</sf:anon-styles>
 <ls:workspace-array><ls:workspace ls:workspace-name="Sheet 1"><sf:drawables><sf:tabular-info>
  <sf:tabular-model sf:name="Table 1"><sf:grid sf:numrows=")" +
      std::to_string(rows) + R"(" sf:numcols="5"><sf:datasource>)" + cells +
      R"(</sf:datasource></sf:grid></sf:tabular-model>
 </sf:tabular-info></sf:drawables></ls:workspace></ls:workspace-array>
</ls:document>)";
  const auto document = Numbers09Reader::read_xml(xml);
  const auto& table = document.sheets.at(0).tables.at(0);
  for (std::uint32_t column = 0; column < std::size(cases); ++column) {
    for (const std::uint32_t r : {0, rows - 1}) {
      const auto found = shown(table, r, column);
      ASSERT_TRUE(found) << r << "," << column;
      EXPECT_EQ(found->code, cases[column].code) << cases[column].style << ": " << found->unknown;
    }
  }
}

TEST(Numbers09Reader, RefusesPartsThatLieOrEndEarly) {
  const std::string head =
      R"(<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls" )"
      R"(xmlns:sf="http://developer.apple.com/namespaces/sf" )"
      R"(xmlns:sfa="http://developer.apple.com/namespaces/sfa"><ls:workspace-array>)";
  const std::string tail = "</ls:workspace-array></ls:document>";
  const std::string table = R"(<ls:workspace><sf:drawables><sf:tabular-info>)";
  const struct {
    std::string xml;
    IworkError::Reason reason;
  } cases[] = {
      {"", IworkError::Reason::damaged},
      {head + table, IworkError::Reason::damaged},
      {head + table + "</sf:drawables>" + tail, IworkError::Reason::damaged},
      {head + "<ls:workspace><x:a/></ls:workspace>" + tail, IworkError::Reason::damaged},
      {head + table + R"(<sf:tabular-model-ref sfa:IDREF="none"/></sf:tabular-info>)" +
           "</sf:drawables></ls:workspace>" + tail,
       IworkError::Reason::damaged},
      {head + table + R"(<sf:tabular-model sfa:ID="a"><sf:tabular-model sfa:ID="b"/>)" +
           "</sf:tabular-model></sf:tabular-info></sf:drawables></ls:workspace>" + tail,
       IworkError::Reason::damaged},
      {R"(<!DOCTYPE d [<!ENTITY a "aaaaaaaaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">)"
       R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY e "&c;&c;&c;&c;&c;&c;&c;&c;">]>)" +
           head + R"(<ls:workspace ls:workspace-name="&e;&e;&e;&e;&e;&e;&e;&e;"/>)" + tail,
       IworkError::Reason::damaged},
      {R"(<sl:document xmlns:sl="http://developer.apple.com/namespaces/sl"/>)",
       IworkError::Reason::unsupported},
      // A table that shows another table's model, which holds a value: the office's import would
      // show it empty.
      {head + table + R"(<sf:tabular-model sfa:ID="m" sf:name="T"><sf:grid><sf:datasource>)" +
           R"(<sf:n sf:v="1"/></sf:datasource></sf:grid></sf:tabular-model></sf:tabular-info>)" +
           R"(<sf:tabular-info><sf:tabular-model-ref sfa:IDREF="m"/></sf:tabular-info>)" +
           "</sf:drawables></ls:workspace>" + tail,
       IworkError::Reason::lost_in_import},
  };
  for (const auto& c : cases) {
    try {
      Numbers09Reader::read_xml(c.xml);
      ADD_FAILURE() << "read: " << c.xml;
    } catch (const IworkError& error) {
      EXPECT_EQ(error.reason(), c.reason) << c.xml << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace brivane
