// Numbers documents whose "Check" columns hold, as text, what the document shows beside each
// value: converted, the workbook shows each value as the document does, read back as the office
// itself shows it; but for the cases no spreadsheet code can show, each listed with its reason.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "number_format_cases.h"
#include "office_test_support.h"
#include "platform/iwork/numbers_reader.h"
#include "platform/office/export_format.h"
#include "platform/office/files/file_url.h"
#include "platform/office/office_environment.h"
#include "platform/office/office_script_executor.h"
#include "platform/office/office_session.h"
#include "script_text.h"
#include "shown_texts.h"
#include "xlsx_workbook.h"

namespace brivane {
namespace {

using testing::OfficeSandbox;

// A sheet's column of values and the column beside it that says how they are shown.
struct CheckColumns {
  std::string sheet;
  int value = 0;
  int check = 0;
};

// A value shown otherwise than the document shows it, and why no code shows it so.
struct Unshowable {
  std::string sheet;
  int row = 0;
  const char* reason = "";
};

const char* const day_of_year = "the day of the year: the same date as year, month and day";
const char* const week_in_month = "weeks of the month and year: the same date as year, month, day";
const char* const hour_cycle =
    "hours 1-12 without am/pm, 0-11 or 1-24: the same time on the clock of 0-23";
const std::vector<Unshowable> custom_formats_unshowable{
    {"Numbers", 89, "a scale of a hundred without a percent sign: shown as a percentage"},
    {"Numbers", 91, "a scale of a hundredth: no code divides by a hundred; the value unscaled"},
    {"Numbers", 92, "a scale of a hundredth: no code divides by a hundred; the value unscaled"},
    {"Numbers", 102, "17 significant digits: the office shows 15"},
    {"Numbers", 103, "double quotes: shown as closing quote marks, as a code cannot hold them"},
    {"Numbers", 104, "double quotes: shown as closing quote marks, as a code cannot hold them"},
    {"Dates", 1, day_of_year},
    {"Dates", 2, day_of_year},
    {"Dates", 3, day_of_year},
    {"Dates", 4, day_of_year},
    {"Dates", 5, day_of_year},
    {"Dates", 6, day_of_year},
    {"Dates", 7, week_in_month},
    {"Dates", 8, week_in_month},
    {"Dates", 9, week_in_month},
    {"Dates", 10, hour_cycle},
    {"Dates", 13, hour_cycle},
    {"Dates", 15, hour_cycle},
    {"Dates", 18, hour_cycle},
    {"Dates", 32, hour_cycle},
    {"Dates", 37, hour_cycle},
    {"Dates", 40, hour_cycle},
    {"Dates", 43, hour_cycle},
    {"Dates", 45, hour_cycle},
    {"Dates", 48, hour_cycle},
};

// The rows of a sheet's first table that hold a text in the check column, as the sample's
// independent reading lists them.
std::vector<int> check_rows(const std::string& cells_json, const CheckColumns& columns) {
  QFile file(QString::fromStdString(cells_json));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const auto root = QJsonDocument::fromJson(file.readAll()).object();
  std::vector<int> rows;
  for (const auto& sheet : root["sheets"].toArray()) {
    if (sheet.toObject()["name"].toString().toStdString() != columns.sheet) continue;
    const auto tables = sheet.toObject()["tables"].toArray();
    if (tables.isEmpty()) continue;
    for (const auto& cell : tables[0].toObject()["cells"].toArray()) {
      const auto fields = cell.toArray();
      // Below the row of the columns' names.
      if (fields[0].toInt() > 0 && fields[1].toInt() == columns.check &&
          fields[2].toString() == "text") {
        rows.push_back(fields[0].toInt());
      }
    }
  }
  return rows;
}

struct Tally {
  int checked = 0;
  int shown_alike = 0;
  std::vector<std::string> unexpected;  // shown otherwise, and not listed as unshowable
  std::vector<std::string> listed;      // shown otherwise, as listed
};

std::string cell_of(const std::vector<std::vector<std::string>>& rows, int row, int column) {
  if (row >= static_cast<int>(rows.size())) return {};
  const auto& cells = rows[static_cast<std::size_t>(row)];
  return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : "";
}

void tally(Tally& tally, const std::string& workbook, const OfficeSandbox& box,
           const std::string& cells_json, const std::vector<CheckColumns>& checks,
           const std::vector<Unshowable>& unshowable) {
  const auto shown = testing::shown_texts(workbook, box.dir() / "texts", box.settings().executable);
  for (const auto& columns : checks) {
    const auto sheet = shown.find(columns.sheet);
    if (sheet == shown.end()) {
      ADD_FAILURE() << columns.sheet << ": the workbook shows no such sheet";
      continue;
    }
    for (const auto row : check_rows(cells_json, columns)) {
      ++tally.checked;
      const auto value = cell_of(sheet->second, row, columns.value);
      const auto check = cell_of(sheet->second, row, columns.check);
      if (value == check) {
        ++tally.shown_alike;
        continue;
      }
      const auto line = columns.sheet + " row " + std::to_string(row + 1) + ": shows \"" + value +
                        "\", the document \"" + check + "\"";
      const auto listed = std::find_if(unshowable.begin(), unshowable.end(), [&](const auto& u) {
        return u.sheet == columns.sheet && u.row == row;
      });
      if (listed == unshowable.end()) {
        tally.unexpected.push_back(line);
      } else {
        tally.listed.push_back(line + " (" + listed->reason + ")");
      }
    }
  }
}

std::string lines(const std::vector<std::string>& entries) {
  std::string text;
  for (const auto& entry : entries) text += entry + "\n";
  return text;
}

// The workbook built from tables read or made up, whichever way the script would take a document
// in.
void build(const OfficeSandbox& box, const NumbersDocument& model, const std::string& workbook) {
  auto settings = box.settings();
  OfficeEnvironment environment(settings);
  OfficeSession office(environment, settings.executable);
  const auto limit = std::chrono::minutes(2);
  auto built = office.build_spreadsheet(model, limit);
  office.store(*built, file_url(workbook),
               *ExportFormat::filter_for(ApplicationFamily::spreadsheet, "Microsoft Excel"), limit);
  office.close(std::move(built));
}

TEST(NumberFormatsShown, CheckColumnsReadAsTheDocumentsShowThem) {
  OfficeSandbox box;
  const auto custom = box.sample("hard/numbers-custom-formats.numbers");
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(testing::tell_block(
      "Numbers.app",
      testing::document_lines(custom, {{box.out("custom.xlsx"), "Microsoft Excel"}})));
  ASSERT_TRUE(errors.empty()) << testing::describe(errors);

  Tally result;
  tally(result, box.out("custom.xlsx"), box, box.sample("hard/numbers-custom-formats.cells.json"),
        {{"Numbers", 2, 3}, {"Dates", 1, 2}}, custom_formats_unshowable);
  // The older document of dates is built from our reading, as the script's way in may take the
  // office's own import for it.
  build(box, NumbersReader::read_file(box.sample("hard/numbers-old-dates.numbers")),
        box.out("dates.xlsx"));
  std::vector<CheckColumns> date_sheets;
  for (const auto* sheet : {"time-none", "time-1", "time-2", "time-3", "time-4", "time-5"}) {
    date_sheets.push_back({sheet, 6, 7});
  }
  tally(result, box.out("dates.xlsx"), box, box.sample("hard/numbers-old-dates.cells.json"),
        date_sheets, {});
  EXPECT_EQ(lines(result.unexpected), "");
  EXPECT_GE(result.shown_alike * 10, result.checked * 9)
      << result.shown_alike << " of " << result.checked;
  std::cout << result.shown_alike << " of " << result.checked << " shown as the documents do; "
            << "otherwise:\n"
            << lines(result.listed);
  box.expect_nothing_left_behind();
}

// A number in Numbers' automatic format: up to 15 significant digits.
std::string automatic_text(double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.15g", value);
  return text.data();
}

// Whether the office shows what Numbers shows: the same text; where that has an exponent, the
// same number (the office writes an exponent in three digits from 1E+16).
bool shows_same(const std::string& shown, const std::string& numbers) {
  if (shown == numbers) return true;
  if (numbers.find('e') == std::string::npos) return false;
  double a = 0, b = 0;
  const auto read = [](const std::string& text, double& number) {
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && at == end;
  };
  return read(shown, a) && read(numbers, b) && a == b;
}

// The number cells of a document of formula results, each with the text Numbers shows for it:
// as the office shows the converted workbook, and as a number, never a boolean or in a boolean's
// format. The one cell of the sample in a format other than the automatic one whose text differs
// from that (two places in scientific notation) is listed.
TEST(NumberFormatsShown, NumbersOfFormulaResultsShowAsNumbersShowsThem) {
  OfficeSandbox box;
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(testing::tell_block(
      "Numbers.app", testing::document_lines(box.sample("hard/numbers-formula-results.numbers"),
                                             {{box.out("results.xlsx"), "Microsoft Excel"}})));
  ASSERT_TRUE(errors.empty()) << testing::describe(errors);
  const auto shown =
      testing::shown_texts(box.out("results.xlsx"), box.dir() / "texts", box.settings().executable);
  const auto book = testing::read_workbook(box.out("results.xlsx"));
  const std::map<std::tuple<std::string, int, int>, std::string> formatted{
      {{"Math", 18, 2}, "5.71E+262"}};

  QFile file(QString::fromStdString(box.sample("hard/numbers-formula-results.cells.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::vector<std::string> otherwise;
  int numbers = 0, booleans = 0;
  for (const auto& sheet_value :
       QJsonDocument::fromJson(file.readAll()).object()["sheets"].toArray()) {
    const auto sheet = sheet_value.toObject();
    const auto name = sheet["name"].toString().toStdString();
    const auto rows = shown.find(name);
    const auto found = std::find_if(book.sheets.begin(), book.sheets.end(),
                                    [&](const auto& s) { return s.first == name; });
    ASSERT_TRUE(rows != shown.end() && found != book.sheets.end()) << name;
    const auto tables = sheet["tables"].toArray();
    int top = 0;
    for (const auto& table_value : tables) {
      const auto table = table_value.toObject();
      // Tables stand one below the other, each below a row that names it where there are several.
      if (tables.size() > 1) {
        while (top < static_cast<int>(rows->second.size()) &&
               cell_of(rows->second, top, 0) != table["name"].toString().toStdString()) {
          ++top;
        }
        ++top;
      }
      for (const auto& cell_value : table["cells"].toArray()) {
        const auto cell = cell_value.toArray();
        const auto row = top + cell[0].toInt(), column = cell[1].toInt();
        const auto kind = cell[2].toString();
        if (kind != "number" && kind != "bool") continue;
        const auto where = name + " " +
                           testing::reference({static_cast<std::uint32_t>(row),
                                               static_cast<std::uint32_t>(column)});
        const auto in_book = found->second.cells.find(
            {static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column)});
        ASSERT_NE(in_book, found->second.cells.end()) << where;
        const bool is_boolean = in_book->second.kind == testing::Found::Kind::boolean;
        if (kind == "bool") {
          ++booleans;
          if (!is_boolean) otherwise.push_back(where + ": a boolean written as a number");
          continue;
        }
        ++numbers;
        const auto& code = book.style_formats.at(in_book->second.style);
        if (is_boolean) otherwise.push_back(where + ": a number written as a boolean");
        if (code.find("TRUE") != std::string::npos) {
          otherwise.push_back(where + ": a number in the format " + code);
        }
        const auto listed = formatted.find({name, cell[0].toInt(), column});
        const auto numbers_text =
            listed != formatted.end() ? listed->second : automatic_text(cell[3].toDouble());
        const auto text = cell_of(rows->second, row, column);
        if (!shows_same(text, numbers_text)) {
          otherwise.push_back(where + ": shows \"" + text + "\", Numbers \"" + numbers_text + "\"");
        }
      }
      top += table["rows"].toInt();
    }
  }
  EXPECT_EQ(numbers, 797);
  EXPECT_EQ(booleans, 505);
  EXPECT_EQ(lines(otherwise), "");
  box.expect_nothing_left_behind();
}

NumbersCell::Kind kind_of(const NumberFormat& format) {
  switch (format.type) {
    case NumberFormat::date:
    case NumberFormat::custom_date:
      return NumbersCell::Kind::date;
    case NumberFormat::duration:
      return NumbersCell::Kind::duration;
    case NumberFormat::custom_text:
      return NumbersCell::Kind::text;
    default:
      return NumbersCell::Kind::number;
  }
}

// The table of codes (number_format_cases.h): each shows the text it says, through the Excel
// workbook as the office writes and reads it. The codes are set as an older document's are, over
// its import, which shows every cell in a format of its own (four places): no cell keeps it, the
// cells our reading gives no code to included.
TEST(NumberFormatsShown, EachCodeOfTheTableShowsTheTextItSays) {
  const auto cases = testing::every_case();
  NumbersTable table{"Cases", static_cast<std::uint32_t>(cases.size()), 1, {}, {}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    NumbersCell cell;
    cell.row = static_cast<std::uint32_t>(i);
    cell.kind = kind_of(cases[i].format);
    cell.number = cases[i].value;
    cell.text = cases[i].text;
    cell.format_code = cases[i].code;
    table.cells.push_back(cell);
  }
  NumbersDocument model;
  model.sheets = {{"Cases", {table}}};
  auto imported = model;
  for (auto& cell : imported.sheets[0].tables[0].cells) cell.format_code = "0.0000";
  OfficeSandbox box;
  ASSERT_NO_FATAL_FAILURE(
      testing::reconcile_into_workbook(box, imported, model, box.out("cases.xlsx")));
  const auto shown =
      testing::shown_texts(box.out("cases.xlsx"), box.dir() / "texts", box.settings().executable);
  ASSERT_EQ(shown.count("Cases"), 1u);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cell_of(shown.at("Cases"), static_cast<int>(i), 0), cases[i].shown) << cases[i].code;
  }
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
