// The spreadsheet made from our own reading of a Numbers document holds exactly the document's
// values: blank cells stay empty, the cells a merge covers are empty and the range is merged,
// error cells show their error, and number formats carry over where the office takes them.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_session.h"
#include "xlsx_cells.h"

namespace brivane {
namespace {

using testing::OfficeSandbox;
using testing::pdf_text;
using testing::SheetCell;
using Kind = NumbersCell::Kind;

NumbersCell text_cell(std::uint32_t row, std::uint32_t column, std::string text) {
  NumbersCell cell;
  cell.row = row;
  cell.column = column;
  cell.kind = Kind::text;
  cell.text = std::move(text);
  return cell;
}

NumbersCell error_cell(std::uint32_t row, std::uint32_t column, std::string error) {
  auto cell = text_cell(row, column, std::move(error));
  cell.kind = Kind::error;
  return cell;
}

NumbersCell number_cell(std::uint32_t row, std::uint32_t column, Kind kind, double number,
                        std::string format_code = {}) {
  NumbersCell cell;
  cell.row = row;
  cell.column = column;
  cell.kind = kind;
  cell.number = number;
  cell.format_code = std::move(format_code);
  return cell;
}

// The model built by a fresh office and written as a workbook (and, given a PDF name, as a PDF).
void build(const OfficeSandbox& box, const NumbersDocument& model, const std::string& xlsx,
           const std::string& pdf = {}) {
  auto settings = box.settings();
  OfficeEnvironment environment(settings);
  OfficeSession office(environment, settings.executable);
  const auto limit = std::chrono::minutes(2);
  auto built = office.build_spreadsheet(model, limit);
  const auto family = ApplicationFamily::spreadsheet;
  office.store(*built, file_url(box.out(xlsx)),
               *ExportFormat::filter_for(family, "Microsoft Excel"), limit);
  if (!pdf.empty()) {
    office.store(*built, file_url(box.out(pdf)), *ExportFormat::filter_for(family, "PDF"), limit);
  }
  office.close(std::move(built));
}

TEST(SpreadsheetBuilder, HoldsExactlyTheDocumentsValuesErrorsMergesAndFormats) {
  // Long texts of several lines beside blank cells once brought the office down.
  const std::string lines = "T=4,(151;14;83),solid\nR=4,(151;14;83),solid\nB=None";
  NumbersTable table;
  table.name = "Table 1";
  table.rows = 6;
  table.columns = 8;
  table.cells = {
      text_cell(0, 0, "Name"),
      number_cell(0, 2, Kind::number, 3),
      text_cell(1, 0, lines),
      text_cell(1, 3, lines),
      error_cell(2, 0, "#DIV/0!"),
      error_cell(2, 1, "#N/A"),
      error_cell(2, 2, "#REF!"),
      error_cell(2, 3, "#VALUE!"),
      error_cell(2, 4, "#NUM!"),
      error_cell(2, 5, "#UNHEARD-OF!"),
      error_cell(2, 6, "#NAME?"),
      error_cell(2, 7, "#NULL!"),
      text_cell(3, 0, "Merged"),
      number_cell(4, 0, Kind::percent, 0.12345, "0.000%"),
      number_cell(4, 1, Kind::currency, 1234.5, "[$£-809]#,##0.00"),
      number_cell(4, 2, Kind::number, 2.0 / 9, "# ?/?"),
      number_cell(4, 3, Kind::number, 7, "not a [format"),
      number_cell(4, 4, Kind::date, 86400 * 365, "D MMM YYYY"),
      number_cell(4, 5, Kind::duration, 5400),
      number_cell(5, 7, Kind::number, 12345678901234.5),
      // Forty characters wide: measured narrower than printed, it once printed as "###".
      number_cell(5, 0, Kind::number, 5e18, "0.00000000000000000000"),
  };
  table.merges = {{3, 0, 1, 3}};
  NumbersDocument model;
  model.sheets = {{"Cases", {table}}};

  OfficeSandbox box;
  build(box, model, "cases.xlsx", "cases.pdf");

  struct Case {
    const char* ref;
    SheetCell cell;
  };
  const std::vector<Case> cases{
      {"A1", {"Name", ""}},
      {"C1", {"3", ""}},
      {"A2", {lines, ""}},
      {"D2", {lines, ""}},
      {"A3", {"#DIV/0!", "", true}},
      {"B3", {"#N/A", "", true}},
      {"C3", {"#REF!", "", true}},
      {"D3", {"#VALUE!", "", true}},
      {"E3", {"#NUM!", "", true}},
      {"F3", {"#N/A", "", true}},
      {"G3", {"#NAME?", "", true}},
      {"H3", {"#NULL!", "", true}},
      {"A4", {"Merged", ""}},
      {"A5", {"0.12345", "0.000%"}},
      {"B5", {"1234.5", "[$£-809]#,##0.00"}},
      {"C5", {"0.222222222222222", "# ?/?"}},
      {"D5", {"7", ""}},  // a code the office refuses: the kind's own format
      {"E5", {"37257", "d mmm yyyy"}},
      {"F5", {"0.0625", "[hh]:mm:ss"}},
      {"H6", {"12345678901234.5", ""}},
      {"A6", {"5E+018", "0.00000000000000000000"}},
  };
  const auto cells = testing::sheet_cells(box.out("cases.xlsx"), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    const auto found = cells.find(c.ref);
    ASSERT_NE(found, cells.end());
    EXPECT_EQ(found->second.value, c.cell.value);
    EXPECT_EQ(found->second.format, c.cell.format);
    EXPECT_EQ(found->second.is_error, c.cell.is_error);
  }
  // Nothing invented: no cell beyond the document's, so no blank became an error or a zero.
  EXPECT_EQ(cells.size(), cases.size());
  EXPECT_EQ(testing::merged_ranges(box.out("cases.xlsx"), 1), std::vector<std::string>{"A4:C4"});

  // The PDF shows every value in full: no column too narrow for its number.
  const auto pdf = pdf_text(box.out("cases.pdf"));
  for (const auto* shown :
       {"Name", "Merged", "12.345%", "£1,234.50", "2/9", "1 Jan 2002", "01:30:00",
        "12345678901234.5", "#DIV/0!", "#REF!", "5000000000000000000.00000000000000000000"}) {
    EXPECT_NE(pdf.find(shown), std::string::npos) << shown << " in\n" << pdf;
  }
  EXPECT_EQ(pdf.find("###"), std::string::npos) << pdf;
  box.expect_nothing_left_behind();
}

// The import made to hold the stored values compares error values by their text: a cell that
// shows "#NAME?" where the document stores "#DIV/0!" takes the stored error; one that shows the
// error the spreadsheet gives for a stored one it does not know keeps it; and where the document
// does not say which error it stores, the import's error stands, whichever it is.
TEST(SpreadsheetBuilder, AReconciledImportShowsTheStoredErrorNotAnother) {
  const auto row = [](std::string first, std::string last, std::string unsaid) {
    return NumbersTable{"Table 1",
                        1,
                        4,
                        {error_cell(0, 0, std::move(first)), number_cell(0, 1, Kind::number, 5),
                         error_cell(0, 2, std::move(last)), error_cell(0, 3, std::move(unsaid))},
                        {}};
  };
  NumbersDocument imported;
  imported.sheets = {{"Table 1", {row("#NAME?", "#N/A", "#DIV/0!")}}};
  NumbersDocument stored;
  stored.sheets = {{"Sheet 1", {row("#DIV/0!", "#UNHEARD-OF!", "")}}};

  OfficeSandbox box;
  // A spreadsheet as the import makes one: a sheet per table, named after it.
  ASSERT_NO_FATAL_FAILURE(
      testing::reconcile_into_workbook(box, imported, stored, box.out("errors.xlsx")));

  const auto xlsx = box.out("errors.xlsx");
  EXPECT_EQ(testing::sheet_names(xlsx), std::vector<std::string>{"Sheet 1"});
  const auto cells = testing::sheet_cells(xlsx, 1);
  const std::map<std::string, SheetCell> expected{{"A1", {"#DIV/0!", "", true}},
                                                  {"B1", {"5", ""}},
                                                  {"C1", {"#N/A", "", true}},
                                                  {"D1", {"#DIV/0!", "", true}}};
  ASSERT_EQ(cells.size(), expected.size());
  for (const auto& [ref, cell] : expected) {
    SCOPED_TRACE(ref);
    EXPECT_EQ(cells.at(ref).value, cell.value);
    EXPECT_EQ(cells.at(ref).is_error, cell.is_error);
  }
  box.expect_nothing_left_behind();
}

// Tables without a value, tables of merged ranges only, sheets without tables and sheet names the
// spreadsheet refuses: each sheet takes its place, its name changed as little as needed, and no
// name taken twice.
TEST(SpreadsheetBuilder, EmptyTablesMergesAloneAndRefusedNamesTakeTheirPlace) {
  const auto table = [](std::string name, std::uint32_t rows, std::uint32_t columns,
                        std::vector<NumbersCell> cells = {},
                        std::vector<NumbersMerge> merges = {}) {
    return NumbersTable{std::move(name), rows, columns, std::move(cells), std::move(merges)};
  };
  struct Case {
    const char* what;
    NumbersSheet sheet;
    std::string name;  // as the workbook names the sheet
    std::map<std::string, std::string> values;
    std::vector<std::string> merges;
  };
  const std::vector<Case> cases{
      {"a table without a value", {"Second", {table("Table 1", 12, 8)}}, "Second", {}, {}},
      {"a table that declares no rows or columns",
       {"Nothing", {table("Table 1", 0, 0)}},
       "Nothing",
       {},
       {}},
      {"a sheet without tables", {"Bare", {}}, "Bare", {}, {}},
      {"a table of merged ranges only, one of no cells among them",
       {"Merges", {table("Table 1", 4, 4, {}, {{0, 0, 2, 2}, {3, 0, 0, 3}, {3, 3, 1, 1}})}},
       "Merges",
       {},
       {"A1:B2"}},
      {"an empty table between two filled ones",
       {"Three",
        {table("First", 1, 1, {number_cell(0, 0, Kind::number, 1)}), table("Empty", 5, 5),
         table("Last", 1, 1, {number_cell(0, 0, Kind::number, 3)})}},
       "Three",
       {{"A1", "First"}, {"A2", "1"}, {"A4", "Empty"}, {"A6", "Last"}, {"A7", "3"}},
       {}},
      {"a name ending in an apostrophe", {"Teachers'", {}}, "Teachers", {}, {}},
      {"a name that then clashes", {"Teachers", {}}, "Teachers 2", {}, {}},
      {"a name in apostrophes", {"'Quoted'", {}}, "Quoted", {}, {}},
      {"reserved characters", {"a/b:c\\d[e]*f?", {}}, "a_b_c_d_e__f_", {}, {}},
      {"a name of apostrophes only", {"''", {}}, "Sheet 10", {}, {}},
      {"no name", {"", {}}, "Sheet 11", {}, {}},
      {"a name taken but for its case", {"second", {}}, "second 2", {}, {}},
  };
  NumbersDocument model;
  for (const auto& c : cases) model.sheets.push_back(c.sheet);

  OfficeSandbox box;
  build(box, model, "empty.xlsx");

  const auto xlsx = box.out("empty.xlsx");
  const auto names = testing::sheet_names(xlsx);
  ASSERT_EQ(names.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto sheet = static_cast<int>(i + 1);
    EXPECT_EQ(names[i], cases[i].name);
    EXPECT_EQ(testing::sheet_values(xlsx, sheet), cases[i].values);
    EXPECT_EQ(testing::merged_ranges(xlsx, sheet), cases[i].merges);
  }
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
