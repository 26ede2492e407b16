// The reader of Numbers tables: the sample documents as their own CSV lists them, in every form a
// package takes, and documents made up here for every kind of cell and for input that lies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include "iwa_writer.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/numbers_reader.h"
#include "sample_oracle.h"
#include "support/csv_rows.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

using namespace testing;
using Kind = NumbersCell::Kind;

std::string sample(const std::string& relative) {
  return std::string(BRIVANE_SAMPLES_DIR) + "/" + relative;
}

std::string quoted(const std::string& path) {
  return "'" + path + "'";
}

// Every cell of the table is in the CSV and every CSV field in the table: texts exactly,
// numbers as numbers.
void expect_table_equals_csv(const NumbersTable& table, const std::string& csv) {
  const auto rows = csv_rows(csv);
  std::size_t fields = 0;
  for (const auto& row : rows) fields += row.size();
  EXPECT_EQ(table.cells.size(), fields) << csv;
  for (const auto& cell : table.cells) {
    ASSERT_LT(cell.row, rows.size()) << csv;
    ASSERT_LT(cell.column, rows[cell.row].size()) << csv;
    const auto& want = rows[cell.row][cell.column];
    if (cell.kind == Kind::text) {
      EXPECT_EQ(cell.text, want) << csv << " row " << cell.row << " column " << cell.column;
    } else {
      EXPECT_DOUBLE_EQ(cell.number, std::stod(want)) << csv << " row " << cell.row;
    }
  }
}

TEST(NumbersReader, ReadsTheSamplesAsTheirOwnListsHoldThem) {
  for (const std::string name : {"numbers14-table", "numbers14-format"}) {
    const auto document = NumbersReader::read_file(sample("hard/" + name + ".numbers"));
    ASSERT_EQ(document.sheets.size(), 1u);
    EXPECT_EQ(document.sheets[0].name, "Sheet 1");
    ASSERT_EQ(document.sheets[0].tables.size(), 1u);
    EXPECT_EQ(document.sheets[0].tables[0].name, "Table 1");
    expect_table_equals_csv(document.sheets[0].tables[0], sample("hard/" + name + ".csv"));
    EXPECT_TRUE(document.skipped.empty());
  }
}

TEST(NumbersReader, KeepsSheetsAndTablesInOrderAndNotesRowsItCannotRead) {
  // Saved by Numbers 3: its rows are stored in the older form, which the office reads itself.
  const auto document = NumbersReader::read_file(sample("iwork/testNumbers2013.numbers"));
  std::vector<std::string> names;
  for (const auto& sheet : document.sheets) {
    names.push_back(sheet.name);
    for (const auto& table : sheet.tables) names.push_back("  " + table.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Checking", "  Transactions", "  Account Categories",
                                             "Second sheet", "  Table 1"}));
  EXPECT_EQ(document.filled_cells(), 0u);
  ASSERT_EQ(document.skipped.size(), 3u);
  EXPECT_EQ(document.skipped[0], "sheet 1, table 1: a row stored as before Numbers 10");
}

TEST(NumbersReader, ReadsPackageFoldersAndTheirInnerIndexArchive) {
  TempDir dir;
  const auto folder = dir / "Table.numbers";
  const auto inner = dir / "Inner.numbers";
  const auto unpack =
      "mkdir -p " + quoted(folder) + " " + quoted(inner) + " && cd " + quoted(folder) +
      " && unzip -q " + quoted(sample("hard/numbers14-table.numbers")) + " && cp -r . " +
      quoted(inner) + " && cd " + quoted(inner) + " && zip -q -r Index.zip Index && rm -r Index";
  ASSERT_EQ(std::system(unpack.c_str()), 0);
  for (const auto& path : {folder, inner}) {
    const auto document = NumbersReader::read_file(path);
    ASSERT_EQ(document.sheets.size(), 1u) << path;
    expect_table_equals_csv(document.sheets[0].tables.at(0), sample("hard/numbers14-table.csv"));
  }
}

// A document made up here: one sheet with one table of one tile, its lists and its merges.
struct MadeTable {
  std::uint32_t rows = 3;
  std::uint32_t columns = 11;
  std::uint32_t tile_id = 0;
  std::vector<std::string> row_infos;
  // Extra references that lead back to what was read already.
  bool repeat_references = false;
  // The identifier the tile is referred to by (it is object 5).
  std::uint64_t tile_object = 5;
};

std::string made_document(const MadeTable& made) {
  const auto twice = [&](const std::string& once) {
    return made.repeat_references ? once + once : once;
  };
  std::string tile;
  for (const auto& row : made.row_infos) tile += field(5, row);
  const auto store = field(3, twice(field(1, field(1, std::uint64_t{made.tile_id}) +
                                                 reference(2, made.tile_object))) +
                                  field(2, std::uint64_t{256})) +
                     reference(4, 6) + reference(13, 7) + reference(17, 8) + reference(22, 9);
  const auto entry = [](std::uint32_t key, const std::string& rest) {
    return field(3, field(1, std::uint64_t{key}) + rest);
  };
  return framed(uncompressed_stream({
      {1, 1, twice(reference(1, 2))},
      {2, 2, field(1, "Budget") + twice(reference(2, 3)) + reference(2, 2)},
      {3, 6000, reference(2, 4)},
      {4, 6001,
       field(4, store) + field(6, std::uint64_t{made.rows}) +
           field(7, std::uint64_t{made.columns}) + field(8, "Items")},
      {5, 6002, tile},
      {6, 6005, entry(1, field(3, "Pear"))},
      {7, 6144,
       field(1, field(1, fixed32_field(1, 0 << 16 | 1)) + field(2, fixed32_field(1, 2 << 16 | 1)))},
      {8, 6005, entry(1, reference(9, 10))},
      {9, 6005,
       entry(1, field(6, field(1, std::uint64_t{257}) + field(2, std::uint64_t{2}) +
                             field(3, "EUR"))) +
           entry(2, field(6, field(1, std::uint64_t{258}) + field(2, std::uint64_t{1}))) +
           entry(3, field(6, field(1, std::uint64_t{261}) + field(14, "d MMM y")))},
      {10, 6218, reference(1, 11)},
      {11, 2001, field(3, "Line one\u2029Line two\u2029")},
  }));
}

NumbersDocument read_made(const std::string& stream) {
  TempDir dir;
  write_package(dir / "made.numbers", stream);
  return NumbersReader::read_file(dir / "made.numbers");
}

std::vector<std::string> every_kind_of_cell() {
  return {
      cell_record(2, 0x1, decimal128(7320, -2)),
      cell_record(3, 0x8, little_endian(1, 4)),
      cell_record(10, 0x1 | 0x4000, decimal128(125, -1) + little_endian(1, 4)),
      cell_record(2, 0x1 | 0x2000, decimal128(-25, -2) + little_endian(2, 4)),
      cell_record(5, 0x4, little_endian(0x40f5180000000000, 8)),  // 86400 seconds
      cell_record(6, 0x2, little_endian(0x3ff0000000000000, 8)),  // 1.0
      cell_record(7, 0x2, little_endian(0x40ac200000000000, 8)),  // 3600 seconds
      cell_record(9, 0x10, little_endian(1, 4)),
      // A formula's cell holds its last value beside the formula's key.
      cell_record(2, 0x1 | 0x200, decimal128(5, 0) + little_endian(7, 4)),
      cell_record(8, 0, ""),
      cell_record(42, 0, ""),
  };
}

TEST(NumbersReader, ReadsEveryKindOfCellAndNotesWhatItDoesNotKnow) {
  const auto document =
      read_made(made_document({.row_infos = {row_info(1, every_kind_of_cell())}}));
  ASSERT_EQ(document.sheets.size(), 1u);
  EXPECT_EQ(document.sheets[0].name, "Budget");
  ASSERT_EQ(document.sheets[0].tables.size(), 1u);
  const auto& table = document.sheets[0].tables[0];
  EXPECT_EQ(table.name, "Items");
  struct Expected {
    Kind kind;
    double number;
    std::string text;
    std::string code;
  };
  const std::vector<Expected> expected{
      {Kind::number, 73.2, "", ""},
      {Kind::text, 0, "Pear", ""},
      {Kind::currency, 12.5, "", "[$€-1809]0.00"},
      {Kind::percent, -0.25, "", "0.0%"},
      {Kind::date, 86400, "", ""},
      {Kind::boolean, 1, "", ""},
      {Kind::duration, 3600, "", ""},
      {Kind::text, 0, "Line one\nLine two", ""},
      {Kind::number, 5, "", ""},
      // The file does not say which error.
      {Kind::error, 0, "", ""},
  };
  ASSERT_EQ(table.cells.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& cell = table.cells[i];
    EXPECT_EQ(cell.row, 1u);
    EXPECT_EQ(cell.column, i);
    EXPECT_EQ(cell.kind, expected[i].kind) << i;
    EXPECT_DOUBLE_EQ(cell.number, expected[i].number) << i;
    EXPECT_EQ(cell.text, expected[i].text) << i;
    EXPECT_EQ(cell.format_code, expected[i].code) << i;
  }
  ASSERT_EQ(table.merges.size(), 1u);
  EXPECT_EQ(table.merges[0].row, 1u);
  EXPECT_EQ(table.merges[0].columns, 2u);
  EXPECT_EQ(document.skipped,
            (std::vector<std::string>{"sheet 1, table 1: row 2, column 11: a cell of kind 42"}));
}

// A text the document does not hold (its key leads to no entry, or there is no key) is the empty
// text an independent reader reads there: an empty cell and a note of the place, never a value
// passed over.
TEST(NumbersReader, ReadsATextTheDocumentDoesNotHoldAsEmptyAndNotesIt) {
  const auto document = read_made(made_document(
      {.row_infos = {row_info(
           0, {cell_record(3, 0x8, little_endian(5, 4)), cell_record(9, 0x10, little_endian(5, 4)),
               cell_record(3, 0, ""), cell_record(3, 0x8, little_endian(1, 4))})}}));
  ASSERT_EQ(document.sheets.size(), 1u);
  const auto& cells = document.sheets[0].tables.at(0).cells;
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].column, 3u);
  EXPECT_EQ(cells[0].text, "Pear");
  EXPECT_EQ(document.skipped, std::vector<std::string>{});
  const auto note = [](int column) {
    return "sheet 1, table 1, row 1, column " + std::to_string(column) +
           ": a text the document does not hold, read as empty";
  };
  EXPECT_EQ(document.empty_texts, (std::vector<std::string>{note(1), note(2), note(3)}));
  EXPECT_EQ(document.empty_texts_count, 3u);
}

TEST(NumbersReader, AMillionRowsDeclaredAndReferencesReadTwiceCostOnlyWhatTheyHold) {
  const auto cell = cell_record(2, 0x1, decimal128(5, 0));
  // The last row of a million, in tile 3906 (3906 × 256 + 63 = 999999).
  const auto far = read_made(
      made_document({.rows = 1'000'000, .tile_id = 3906, .row_infos = {row_info(63, {cell})}}));
  ASSERT_EQ(far.filled_cells(), 1u);
  EXPECT_EQ(far.sheets[0].tables[0].cells[0].row, 999'999u);
  EXPECT_EQ(far.sheets[0].tables[0].rows, 1'000'000u);
  // Every reference twice, and the sheet referring to itself: each object is read once.
  const auto repeated = read_made(
      made_document({.row_infos = {row_info(0, {cell, cell})}, .repeat_references = true}));
  ASSERT_EQ(repeated.sheets.size(), 1u);
  ASSERT_EQ(repeated.sheets[0].tables.size(), 1u);
  EXPECT_EQ(repeated.filled_cells(), 2u);
  // The sheet entry that leads to no new sheet holds no values: nothing is noted as lost.
  EXPECT_EQ(repeated.skipped, std::vector<std::string>{});
}

TEST(NumbersReader, RefusesDocumentsThatContradictThemselves) {
  const auto cell = cell_record(2, 0x1, decimal128(5, 0));
  const auto expect_damaged = [](const std::string& stream, const std::string& why) {
    try {
      read_made(stream);
      ADD_FAILURE() << why << ": read";
    } catch (const IworkError& error) {
      EXPECT_TRUE(error.is_damaged()) << why << ": " << error.what();
    }
  };
  expect_damaged(made_document({.rows = 1, .row_infos = {row_info(5, {cell})}}),
                 "a cell below the table's rows");
  expect_damaged(made_document({.row_infos = {row_info(0, {cell.substr(0, 20)})}}),
                 "a cell shorter than its flags say");
  expect_damaged(made_document({.row_infos = {field(1, std::uint64_t{0}) + field(6, cell) +
                                              field(7, offsets({40}))}}),
                 "an offset past the row's cells");
  const auto whole = made_document({.row_infos = {row_info(0, {cell})}});
  expect_damaged(whole.substr(0, whole.size() - 3), "a stream cut short");
}

std::string a1_name(std::uint32_t row, std::uint32_t column) {
  std::string letters;
  for (auto n = column + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters + std::to_string(row + 1);
}

// The documents saved by Numbers 12 to 15 against what an independent reader of the format reads
// in them (every table, its size, its cells where Numbers shows them, its merged ranges), and
// whether the office's own import can read their tables (it reads the older row form, which
// Numbers 13 and later keep only as empty placeholders; checked against the office's CSV of
// each).
TEST(NumbersReader, ReadsTheNewerSamplesAsAnIndependentReaderDoes) {
  const struct {
    const char* name;
    bool needs_own_reading;
  } samples[] = {
      {"numbers-empty-text", true},  {"numbers-foreign-stream", false},
      {"numbers-merged", true},      {"numbers-no-metadata", false},
      {"numbers-styles", true},      {"numbers14-format", true},
      {"numbers14-table", true},     {"numbers-empty-table", true},
      {"numbers-old-merges", false}, {"numbers-categories", true},
  };
  for (const auto& sample_case : samples) {
    SCOPED_TRACE(sample_case.name);
    const auto document =
        NumbersReader::read_file(sample(std::string("hard/") + sample_case.name + ".numbers"));
    const auto oracle =
        sample_oracle_sheets(sample(std::string("hard/") + sample_case.name + ".cells.json"));
    ASSERT_FALSE(oracle.isEmpty());
    EXPECT_EQ(document.needs_own_reading, sample_case.needs_own_reading);
    EXPECT_EQ(document.skipped, std::vector<std::string>{});
    ASSERT_EQ(document.sheets.size(), static_cast<std::size_t>(oracle.size()));
    for (qsizetype s = 0; s < oracle.size(); ++s) {
      const auto want_sheet = oracle[s].toObject();
      const auto& sheet = document.sheets[s];
      EXPECT_EQ(sheet.name, want_sheet["name"].toString().toStdString());
      const auto want_tables = want_sheet["tables"].toArray();
      ASSERT_EQ(sheet.tables.size(), static_cast<std::size_t>(want_tables.size()));
      for (qsizetype t = 0; t < want_tables.size(); ++t) {
        const auto want = want_tables[t].toObject();
        const auto& table = sheet.tables[t];
        SCOPED_TRACE(sheet.name + " / " + table.name);
        EXPECT_EQ(table.name, want["name"].toString().toStdString());
        EXPECT_EQ(table.rows, static_cast<std::uint32_t>(want["rows"].toInt()));
        EXPECT_EQ(table.columns, static_cast<std::uint32_t>(want["cols"].toInt()));
        std::vector<std::string> merges;
        for (const auto& merge : table.merges) {
          merges.push_back(a1_name(merge.row, merge.column) + ":" +
                           a1_name(merge.row + merge.rows - 1, merge.column + merge.columns - 1));
        }
        std::vector<std::string> want_merges;
        for (const auto& merge : want["merges"].toArray()) {
          want_merges.push_back(merge.toString().toStdString());
        }
        std::sort(merges.begin(), merges.end());
        std::sort(want_merges.begin(), want_merges.end());
        EXPECT_EQ(merges, want_merges);
        // Every cell the oracle holds, in its place, and no other: empty text is no cell.
        std::size_t expected_cells = 0;
        for (const auto& value : want["cells"].toArray()) {
          const auto cell = value.toArray();
          const auto row = static_cast<std::uint32_t>(cell[0].toInt());
          const auto column = static_cast<std::uint32_t>(cell[1].toInt());
          const auto kind = cell[2].toString();
          const auto found =
              std::find_if(table.cells.begin(), table.cells.end(),
                           [&](const auto& c) { return c.row == row && c.column == column; });
          const auto where = a1_name(row, column);
          if (kind == "text" && cell[3].toString().isEmpty()) {
            EXPECT_EQ(found, table.cells.end()) << where << ": empty text is an empty cell";
            continue;
          }
          ++expected_cells;
          ASSERT_NE(found, table.cells.end()) << where;
          if (kind == "text") {
            EXPECT_EQ(found->kind, Kind::text) << where;
            EXPECT_EQ(found->text, cell[3].toString().toStdString()) << where;
          } else if (kind == "number" || kind == "duration") {
            EXPECT_DOUBLE_EQ(found->number, cell[3].toDouble()) << where;
          } else if (kind == "bool") {
            EXPECT_EQ(found->kind, Kind::boolean) << where;
            EXPECT_EQ(found->number, cell[3].toBool() ? 1 : 0) << where;
          } else if (kind == "error") {
            EXPECT_EQ(found->kind, Kind::error) << where;
          } else if (kind == "date") {
            // Wall-clock seconds from 2001, the fraction cut off.
            const auto seconds =
                QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)
                    .secsTo(QDateTime::fromString(cell[3].toString() + "Z", Qt::ISODate));
            EXPECT_EQ(static_cast<qint64>(std::floor(found->number)), seconds) << where;
          } else {
            ADD_FAILURE() << where << ": a cell of kind " << kind.toStdString()
                          << " that this comparison does not know";
          }
        }
        EXPECT_EQ(table.cells.size(), expected_cells);
      }
    }
  }
}

// Streams the tables do not need may be in any form; a missing object counts only when a stream
// could not be read, since then it may have been there.
TEST(NumbersReader, AnUnreadableStreamMattersOnlyWhenATableNeedsWhatItHeld) {
  const auto cell = cell_record(2, 0x1, decimal128(5, 0));
  const auto foreign = std::string("bvxn") + std::string(40, '\x17');
  const auto read_with_foreign_stream = [&](const MadeTable& made) {
    TempDir dir;
    write_package(dir / "made.numbers", made_document(made));
    std::ofstream(dir / "made.numbers/Index/OperationStorage.iwa", std::ios::binary) << foreign;
    return NumbersReader::read_file(dir / "made.numbers");
  };
  const auto whole = read_with_foreign_stream({.row_infos = {row_info(0, {cell})}});
  EXPECT_EQ(whole.filled_cells(), 1u);
  EXPECT_TRUE(whole.skipped.empty());
  try {
    read_with_foreign_stream({.row_infos = {row_info(0, {cell})}, .tile_object = 99});
    ADD_FAILURE() << "read without its tile";
  } catch (const IworkError& error) {
    EXPECT_TRUE(error.is_damaged()) << error.what();
  }
  // Without an unreadable stream the missing tile is only a reference that leads nowhere.
  const auto without_tile =
      read_made(made_document({.row_infos = {row_info(0, {cell})}, .tile_object = 99}));
  EXPECT_EQ(without_tile.skipped,
            (std::vector<std::string>{"sheet 1, table 1: a tile reference that leads to no tile"}));
}

// Error cells as the calculation engine recorded them, or as the formula shows them; merged
// ranges as Numbers 13 and later keep them; tables in the order the sheet lists them.
TEST(NumbersReader, ReadsErrorsMergesAndTableOrderAsNumbersKeepsThem) {
  MadeNumbers made;
  made.add_sheet("Sheet");
  const auto formulas = made.add_object(
      6005, field(3, field(1, std::uint64_t{1}) + field(5, field(1, formula_node(30)))) +
                field(3, field(1, std::uint64_t{2}) + field(5, field(1, formula_node(16)))));
  const auto error = [](std::uint32_t formula) {
    return cell_record(8, 0x200, little_endian(formula, 4));
  };
  MadeNumbers::Table second{.name = "Second",
                            .rows = 3,
                            .columns = 4,
                            .row_infos = {row_info(0, {error(2), error(1), error(2), error(2)})}};
  second.store_fields = reference(6, formulas);
  // B3:D3 merged, and A2:A3.
  second.model_fields =
      field(47, field(2, field(3, field(2, field(1, range_node(2, 2, 1, 3)))) +
                             field(3, field(2, field(1, range_node(1, 2, 0, 0))))));
  const auto info = made.add_table(second);
  MadeNumbers::Table first{.name = "First", .listed_first = true};
  made.add_table(first);
  const auto recorded = [](std::uint32_t column, std::uint32_t flavor) {
    return field(1, field(1, field(2, std::uint64_t{column}) + field(3, std::uint64_t{0})) +
                        field(2, std::uint64_t{flavor}));
  };
  const auto dependencies =
      made.add_object(4008, field(10, recorded(2, 3) + recorded(3, 4)) + reference(11, info));
  made.add_object(4000, field(2, reference(6, dependencies)));
  TempDir dir;
  write_package(dir / "made.numbers", made.stream());
  const auto document = NumbersReader::read_file(dir / "made.numbers");
  ASSERT_EQ(document.sheets.size(), 1u);
  const auto& tables = document.sheets[0].tables;
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].name, "First");
  EXPECT_EQ(tables[1].name, "Second");
  std::vector<std::string> errors;
  for (const auto& cell : tables[1].cells) {
    EXPECT_EQ(cell.kind, Kind::error);
    errors.push_back(cell.text);
  }
  // Nothing said / a reference that leads nowhere / a formula referring to itself / a function
  // the engine does not know.
  EXPECT_EQ(errors, (std::vector<std::string>{"", "#REF!", "#REF!", "#NAME?"}));
  ASSERT_EQ(tables[1].merges.size(), 2u);
  EXPECT_EQ(std::tie(tables[1].merges[0].row, tables[1].merges[0].column, tables[1].merges[0].rows,
                     tables[1].merges[0].columns),
            std::make_tuple(2u, 1u, 1u, 3u));
  EXPECT_EQ(std::tie(tables[1].merges[1].row, tables[1].merges[1].column, tables[1].merges[1].rows,
                     tables[1].merges[1].columns),
            std::make_tuple(1u, 0u, 2u, 1u));
}

// A table of a header and three items stored as Pear, Bus, Apple, grouped into categories that
// Numbers shows as: the header, "Fruit", Pear, Apple, "Transport", Bus. The category order lists
// identifiers of rows and headings through a list of places; the table's own map says which
// stored row each row identifier stands for. Bus holds an error its row's record names, and a
// cell of a kind the reader does not know; Apple's second and third cells are merged, and so are
// the third cells of Bus and Apple. The grouping is kept in an object of its own, or in the model
// itself as older documents keep it; places: in the shown order's list of identifiers, as shown.
const std::vector<std::uint64_t> places_as_shown{2, 4, 0, 3, 1, 5};

NumbersDocument read_grouped(bool in_model, bool enabled,
                             const std::vector<std::uint64_t>& places = places_as_shown) {
  const auto identifier = [](std::uint64_t upper) {
    return field(1, std::uint64_t{7}) + field(2, upper);
  };
  // Rows 0 to 3, and the two headings.
  const std::uint64_t row[] = {100, 101, 102, 103};
  const std::uint64_t fruit = 200, transport = 201;
  MadeNumbers made;
  made.add_sheet("Sheet");
  std::string shown;
  for (const auto uid : {row[1], transport, row[0], row[3], fruit, row[2]})
    shown += field(4, identifier(uid));
  for (const auto at : places) shown += field(6, at);
  const auto order = made.add_object(6318, reference(2, made.add_object(6267, shown)));
  std::string stored;
  for (const auto at : {2, 0, 3, 1}) stored += field(4, identifier(row[at]));
  for (const std::uint64_t at : {2, 0, 3, 1}) stored += field(5, at);
  const auto base = made.add_object(6267, stored);
  const auto group_by = [](bool enabled) { return field(6, std::uint64_t{enabled}); };
  // Newer documents keep an older copy in the model beside the object Numbers keeps current.
  const auto owner =
      in_model
          ? field(81, field(2, group_by(enabled)))
          : field(81, field(2, group_by(!enabled))) +
                reference(86, made.add_object(
                                  6372, reference(1, made.add_object(6373, group_by(enabled)))));
  const auto text = [](std::uint32_t key) { return cell_record(3, 0x8, little_endian(key, 4)); };
  const auto number = [](std::int64_t value) { return cell_record(2, 0x1, decimal128(value, 0)); };
  MadeNumbers::Table table{
      .name = "Items",
      .rows = 4,
      .columns = 3,
      .row_infos = {row_info(0, {text(1)}), row_info(1, {text(2), number(1)}),
                    row_info(2, {text(3), cell_record(8, 0x200, little_endian(1, 4)),
                                 cell_record(42, 0, "")}),
                    row_info(3, {text(4), number(3)})},
      .strings = {"Name", "Pear", "Bus", "Apple"},
      .merges = {{1 << 16 | 3, 2 << 16 | 1}, {2 << 16 | 2, 1 << 16 | 2}},
      .model_fields = reference(46, base) + owner,
      .info_fields = reference(5, order)};
  const auto info = made.add_table(table);
  // A function the engine does not know, recorded for Bus's second cell.
  const auto error = field(1, field(1, field(2, std::uint64_t{1}) + field(3, std::uint64_t{2})) +
                                  field(2, std::uint64_t{4}));
  const auto dependencies = made.add_object(4008, field(10, error) + reference(11, info));
  made.add_object(4000, field(2, reference(6, dependencies)));
  TempDir dir;
  write_package(dir / "made.numbers", made.stream());
  return NumbersReader::read_file(dir / "made.numbers");
}

// A grouped table's rows come out as Numbers shows them, without its headings, and what belongs
// to a row goes with it: its recorded errors, its merged cells, the notes that name it. An order
// that cannot place every row, or that contradicts itself, leaves the stored one.
TEST(NumbersReader, ReadsTheRowsOfAGroupedTableInTheOrderNumbersShowsThem) {
  using Merge = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t>;
  const std::vector<std::string> shown{"Name", "Pear", "Apple", "Bus"};
  const std::vector<std::string> stored{"Name", "Pear", "Bus", "Apple"};
  const auto note = [](int row) {
    return "sheet 1, table 1: row " + std::to_string(row) + ", column 3: a cell of kind 42";
  };
  struct Case {
    const char* what;
    bool in_model;
    bool enabled;
    std::vector<std::uint64_t> places;
    std::vector<std::string> names;
    std::vector<Merge> merges;
    std::string note;
  };
  const std::vector<Case> cases{
      // Bus and Apple are no longer next to each other: their merge cannot stay.
      {"grouped", false, true, places_as_shown, shown, {{2, 1, 1, 2}}, note(4)},
      {"grouped, as older documents keep it",
       true,
       true,
       places_as_shown,
       shown,
       {{2, 1, 1, 2}},
       note(4)},
      {"grouping turned off, though the model's older copy says on",
       false,
       false,
       places_as_shown,
       stored,
       {{3, 1, 1, 2}, {2, 2, 2, 1}},
       note(3)},
      {"an order that leaves Apple without a place",
       false,
       true,
       {2, 4, 0, 1, 5},
       stored,
       {{3, 1, 1, 2}, {2, 2, 2, 1}},
       note(3)},
      {"an order that names Pear twice",
       false,
       true,
       {2, 4, 0, 3, 1, 5, 0},
       stored,
       {{3, 1, 1, 2}, {2, 2, 2, 1}},
       note(3)},
      {"an order that points past its list",
       false,
       true,
       {2, 4, 0, 3, 9},
       stored,
       {{3, 1, 1, 2}, {2, 2, 2, 1}},
       note(3)},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    const auto document = read_grouped(test.in_model, test.enabled, test.places);
    const auto& table = document.sheets.at(0).tables.at(0);
    EXPECT_EQ(table.rows, 4u);
    std::vector<std::string> names;
    for (const auto& cell : table.cells) {
      if (cell.column == 0) names.push_back(cell.text);
      // The error recorded for Bus's row, wherever Bus stands.
      if (cell.kind == Kind::error) {
        EXPECT_EQ(cell.text, "#NAME?");
        EXPECT_EQ(cell.row, test.names == shown ? 3u : 2u);
      }
    }
    EXPECT_EQ(names, test.names);
    ASSERT_EQ(table.cells.size(), 7u);
    EXPECT_TRUE(std::is_sorted(table.cells.begin(), table.cells.end(), [](auto& a, auto& b) {
      return std::tie(a.row, a.column) < std::tie(b.row, b.column);
    }));
    std::vector<Merge> merges;
    for (const auto& merge : table.merges) {
      merges.emplace_back(merge.row, merge.column, merge.rows, merge.columns);
    }
    EXPECT_EQ(merges, test.merges);
    EXPECT_EQ(document.skipped, std::vector<std::string>{test.note});
  }
}

// A cell's format reaches the model as a code, chosen by the kind of its value.
TEST(NumbersReader, GivesEachCellTheFormatOfItsKind) {
  const auto document = read_made(made_document(
      {.row_infos = {row_info(
           0, {cell_record(5, 0x4 | 0x2000 | 0x8000,
                           little_endian(0x40f5180000000000, 8) + little_endian(2, 4) +
                               little_endian(3, 4)),
               cell_record(2, 0x1 | 0x2000, decimal128(25, -2) + little_endian(2, 4)),
               cell_record(10, 0x1 | 0x4000, decimal128(125, -1) + little_endian(1, 4)),
               // A currency cell that keeps a percentage format from before: not a percentage.
               cell_record(10, 0x1 | 0x2000, decimal128(1, 0) + little_endian(2, 4)),
               // A number whose format is a date's: not what it shows.
               cell_record(2, 0x1 | 0x2000, decimal128(5, 0) + little_endian(3, 4))})}}));
  const auto& cells = document.sheets.at(0).tables.at(0).cells;
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0].format_code, "D MMM YYYY");
  EXPECT_EQ(cells[1].kind, Kind::percent);
  EXPECT_EQ(cells[1].format_code, "0.0%");
  EXPECT_EQ(cells[2].kind, Kind::currency);
  EXPECT_EQ(cells[2].format_code, "[$€-1809]0.00");
  EXPECT_EQ(cells[3].kind, Kind::currency);
  EXPECT_EQ(cells[3].format_code, "");
  EXPECT_EQ(cells[4].kind, Kind::number);
  EXPECT_EQ(cells[4].format_code, "");
}

// However many places a document declares it cannot read, the notes stay few and are counted;
// and a long reading asks often whether to go on.
TEST(NumbersReader, KeepsItsNotesBoundedAndChecksForAStopOften) {
  std::vector<std::string> rows;
  const std::vector<std::string> unknown(50, cell_record(42, 0, ""));
  for (std::uint32_t row = 0; row < 200; ++row) rows.push_back(row_info(row, unknown));
  const auto many = made_document({.rows = 200, .columns = 50, .row_infos = rows});
  const auto noted = read_made(many);
  EXPECT_EQ(noted.skipped.size(), NumbersDocument::skipped_note_limit);
  EXPECT_EQ(noted.skipped_count, 200u * 50u);
  struct Stopped {};
  int checks = 0;
  TempDir dir;
  write_package(dir / "made.numbers", many);
  EXPECT_THROW(NumbersReader::read_file(dir / "made.numbers",
                                        [&] {
                                          if (++checks == 2) throw Stopped{};
                                        }),
               Stopped);
  EXPECT_EQ(checks, 2);
}

}  // namespace
}  // namespace brivane
