// Numbers '09 documents keep their sheets: the office's import, a sheet per table, comes out as
// the document's own sheets, each holding its tables as the other ways in lay them out, with every
// value the import read, shown as Numbers shows it, and the drawings it read beside them; a
// damaged one is refused as such, and so is one the import would read in part.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "numbers_oracle.h"
#include "office_test_support.h"
#include "platform/iwork/zip_archive.h"
#include "platform/office/office_script_executor.h"
#include "script_text.h"
#include "xlsx_cells.h"
#include "xlsx_workbook.h"

namespace brivane {
namespace {

using testing::document_lines;
using testing::OfficeSandbox;
using testing::tell_block;

// What the office's own import reads of each table of the '09 sample, under the sheets the
// document's XML names.
std::string sample_tables() {
  return std::string(BRIVANE_SOURCE_DIR) + "/tests/platform/office/numbers09-sheets.cells.json";
}

std::string lines(const std::vector<std::string>& differences) {
  std::string text;
  for (const auto& line : differences) text += line + "\n";
  return text;
}

std::vector<std::string> sheet_names(const std::string& xlsx) {
  std::vector<std::string> names;
  for (const auto& [name, sheet] : testing::read_workbook(xlsx).sheets) names.push_back(name);
  return names;
}

// The sample as a package folder whose XML part is changed.
template <class Change>
std::string changed_copy(const OfficeSandbox& box, const std::string& name, Change change) {
  const auto zip = ZipArchive::open_file(box.sample("hard/numbers09-sheets.numbers"));
  for (const auto& part : zip.names()) {
    if (part.empty() || part.back() == '/') continue;
    auto content = zip.read(part, 64 << 20);
    if (part == "index.xml") change(content);
    box.dir().write("made/" + name + "/" + part, content);
  }
  return box.dir() / ("made/" + name);
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(Numbers09Sheets, KeepTheirSheetsTablesAndDrawings) {
  OfficeSandbox box;
  const auto script = tell_block(
      "Numbers.app",
      document_lines(
          changed_copy(box, "cut.numbers", [](auto& xml) { xml.resize(xml.size() / 2); }),
          {{box.out("cut.xlsx"), "Microsoft Excel"}}) +
          // A formula that gives another value once its table moved down the sheet: the table's
          // row of the cell (3, as the document holds it), which is row 5 of the sheet.
          document_lines(changed_copy(box, "row.numbers",
                                      [](auto& xml) {
                                        replace_once(xml, "sf:fs=\"=C3 + D3\"", "sf:fs=\"=ROW()\"");
                                        replace_once(xml, "sf:v=\"0.59999999999999998\"",
                                                     "sf:v=\"3\"");
                                      }),
                         {{box.out("row.xlsx"), "Microsoft Excel"}}) +
          // A formula whose error changes once its table moved: "#DIV/0!" as imported, "#REF!"
          // once the sheet of the cell it divides by is gone. Without a stored result, the
          // import works it out.
          document_lines(changed_copy(box, "error.numbers",
                                      [](auto& xml) {
                                        const auto at = xml.find("sfa:ID=\"SFTFormula-39\"");
                                        ASSERT_NE(at, std::string::npos);
                                        replace_once(xml,
                                                     "sfa:ID=\"SFTFormula-39\" sf:fs=\"=SUM(B)\"",
                                                     "sfa:ID=\"SFTFormula-39\" sf:fs=\"=1/Z99\"");
                                        const auto from = xml.find("<sf:r>", at);
                                        const auto to = xml.find("</sf:r>", from);
                                        xml.erase(from, to + 7 - from);
                                      }),
                         {{box.out("error.xlsx"), "Microsoft Excel"}}) +
          document_lines(
              box.sample("hard/numbers09-sheets.numbers"),
              {{box.out("sheets.xlsx"), "Microsoft Excel"}, {box.out("sheets.pdf"), "PDF"}}) +
          document_lines(box.sample("iwork/numbers2-file.numbers"),
                         {{box.out("one.xlsx"), "Microsoft Excel"}}));
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(script);
  // A damaged document is refused as damaged, not converted empty; the others still convert.
  ASSERT_EQ(errors.size(), 1u) << testing::describe(errors);
  EXPECT_NE(errors[0].message.find("the document is damaged (its XML part cannot be read: "
                                   "Premature end of document)"),
            std::string::npos)
      << errors[0].message;
  EXPECT_FALSE(std::filesystem::exists(box.out("cut.xlsx")));

  const auto xlsx = box.out("sheets.xlsx");
  EXPECT_EQ(sheet_names(xlsx),
            (std::vector<std::string>{"Checking", "Secon sheet", "Logical Sheet 3", "Sheet 4"}));
  EXPECT_EQ(lines(testing::oracle_differences(xlsx, sample_tables())), "");
  EXPECT_EQ(lines(testing::pdf_differences(box.out("sheets.pdf"), sample_tables())), "");
  const auto printed = testing::pdf_text(box.out("sheets.pdf"));
  EXPECT_EQ(printed.find("###"), std::string::npos);

  // Numbers as Numbers shows them (the import showed them all as percentages, the dates with a
  // time of day, the duration as a time of day): amounts in euros, negative ones in parentheses
  // where the accounting style puts them; dates in their own formats; typed numbers with the
  // places they were typed with; one percentage.
  std::vector<std::string> lines;
  for (std::size_t at = 0, end = 0; at < printed.size(); at = end + 1) {
    end = std::min(printed.find('\n', at), printed.size());
    lines.push_back(printed.substr(at, end - at));
  }
  const auto has_line = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  for (const auto* shown : {"(€775.00)", "€4,650.00", "€3,875.00", "(€2,575.90)", "90%",
                            "1/2/09 12:00 AM", "0.5", "15.6666666666667", "12331"}) {
    EXPECT_TRUE(has_line(shown)) << shown << " in\n" << printed;
  }
  EXPECT_NE(printed.find("10/1/09 "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("10/1/09 12:00"), std::string::npos) << printed;
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '%'), 1) << printed;
  // 1 week, 2 days and 3 hours, with the units' letters: no code counts weeks, so the days they
  // make are counted instead.
  EXPECT_TRUE(has_line("9d 3h")) << printed;

  // Formulas follow what they refer to: a sum over a column of the table below (its body rows
  // as the document means them), and a total of its own column.
  const auto zip = ZipArchive::open_file(xlsx);
  const auto first_sheet = zip.read("xl/worksheets/sheet1.xml", 1 << 20);
  EXPECT_NE(first_sheet.find(">SUMIF($D$13:$D$24,A3,E$13:E$24)</f>"), std::string::npos);
  EXPECT_NE(first_sheet.find(">SUM(B$3:B$7)</f>"), std::string::npos);

  // The first sheet's text boxes, line and note, and no other drawing, stand right of its
  // tables (columns A to F), from the top.
  EXPECT_NE(zip.read("xl/worksheets/_rels/sheet1.xml.rels", 1 << 20).find("drawings/drawing1.xml"),
            std::string::npos);
  const auto drawing = zip.read("xl/drawings/drawing1.xml", 1 << 20);
  const std::regex from(
      "<xdr:from><xdr:col>(\\d+)</xdr:col><xdr:colOff>-?\\d+</xdr:colOff>"
      "<xdr:row>(\\d+)</xdr:row>");
  std::vector<std::pair<int, int>> corners;
  for (auto it = std::sregex_iterator(drawing.begin(), drawing.end(), from);
       it != std::sregex_iterator(); ++it) {
    corners.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  }
  ASSERT_EQ(corners.size(), 4u) << drawing;
  int top = corners.front().second;
  for (const auto& [column, row] : corners) {
    EXPECT_GE(column, 7) << drawing;
    top = std::min(top, row);
  }
  EXPECT_EQ(top, 0) << drawing;
  for (const auto& name : testing::zip_entry_names(xlsx)) {
    EXPECT_TRUE(name.find("drawings/") == std::string::npos ||
                name.find("drawing1.xml") != std::string::npos)
        << name;
  }

  // The formula gives way to the value the import gave it.
  const auto moved = testing::read_workbook(box.out("row.xlsx")).sheets.at(1);
  EXPECT_EQ(moved.first, "Secon sheet");
  const auto cell = moved.second.cells.find({4, 3});
  ASSERT_NE(cell, moved.second.cells.end());
  EXPECT_EQ(cell->second.kind, testing::Found::Kind::number);
  EXPECT_EQ(cell->second.number, 3);
  EXPECT_EQ(ZipArchive::open_file(box.out("row.xlsx"))
                .read("xl/worksheets/sheet2.xml", 1 << 20)
                .find("ROW()"),
            std::string::npos);

  // So does an error that became another: the last table's total of column B, B48 of the sheet.
  const auto divided = testing::read_workbook(box.out("error.xlsx")).sheets.at(1).second.cells;
  const auto error = divided.find({47, 1});
  ASSERT_NE(error, divided.end());
  EXPECT_EQ(error->second.written, "#DIV/0!");

  // A document of one sheet and one table keeps its sheet's name, not its table's.
  EXPECT_EQ(sheet_names(box.out("one.xlsx")), std::vector<std::string>{"Sheet 1"});
  box.expect_nothing_left_behind();
}

// A table that declares more rows and columns than it holds, up to the most a sheet takes,
// converts as the untouched sample does, at the cost of what it holds. Tables that show one table
// model holding values, which the import reads as empty sheets, refuse the document before the
// office is asked to read it.
TEST(Numbers09Sheets, ADeclaredSizePastWhatATableHoldsChangesNothing) {
  OfficeSandbox box;
  const auto declared = [&](const std::string& name, const std::string& size) {
    return changed_copy(
        box, name, [&](auto& xml) { replace_once(xml, R"(sf:numcols="2" sf:numrows="7")", size); });
  };
  const auto shared = changed_copy(box, "shared.numbers", [](auto& xml) {
    const auto table = R"(<sf:tabular-info sfa:ID="SFTTableInfo-1">)";
    std::string showing;
    for (int i = 0; i < 3; ++i) {
      showing += R"(<sf:tabular-info><sf:tabular-model-ref sfa:IDREF="SFTTableModel-1"/>)"
                 "</sf:tabular-info>";
    }
    replace_once(xml, table, showing + table);
  });
  const auto script = tell_block(
      "Numbers.app",
      document_lines(declared("wide.numbers", R"(sf:numcols="1000" sf:numrows="200000")"),
                     {{box.out("wide.xlsx"), "Microsoft Excel"}}) +
          document_lines(declared("sheet.numbers", R"(sf:numcols="16384" sf:numrows="1048576")"),
                         {{box.out("sheet.xlsx"), "Microsoft Excel"}}) +
          document_lines(shared, {{box.out("shared.xlsx"), "Microsoft Excel"}}));
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(script);
  ASSERT_EQ(errors.size(), 1u) << testing::describe(errors);
  EXPECT_NE(errors[0].message.find(
                "its table \"Transactions\" on the sheet \"Checking\" shows a table kept "
                "elsewhere in the document, which LibreOffice reads as an empty sheet"),
            std::string::npos)
      << errors[0].message;
  EXPECT_FALSE(std::filesystem::exists(box.out("shared.xlsx")));
  for (const auto* name : {"wide.xlsx", "sheet.xlsx"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(sheet_names(box.out(name)),
              (std::vector<std::string>{"Checking", "Secon sheet", "Logical Sheet 3", "Sheet 4"}));
    EXPECT_EQ(lines(testing::oracle_differences(box.out(name), sample_tables())), "");
  }
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
