// The reader of Numbers tables: the sample documents as their own CSV lists them, in every form a
// package takes, and documents made up here for every kind of cell and for input that lies.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "iwa_writer.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/numbers_reader.h"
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
};

std::string made_document(const MadeTable& made) {
  const auto twice = [&](const std::string& once) {
    return made.repeat_references ? once + once : once;
  };
  std::string tile;
  for (const auto& row : made.row_infos) tile += field(5, row);
  const auto store =
      field(3, twice(field(1, field(1, std::uint64_t{made.tile_id}) + reference(2, 5))) +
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
           entry(2, field(6, field(1, std::uint64_t{258}) + field(2, std::uint64_t{1})))},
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
    int places;
    std::string currency;
  };
  const std::vector<Expected> expected{
      {Kind::number, 73.2, "", -1, ""},     {Kind::text, 0, "Pear", -1, ""},
      {Kind::currency, 12.5, "", 2, "EUR"}, {Kind::percent, -0.25, "", 1, ""},
      {Kind::date, 86400, "", -1, ""},      {Kind::boolean, 1, "", -1, ""},
      {Kind::duration, 3600, "", -1, ""},   {Kind::text, 0, "Line one\nLine two", -1, ""},
      {Kind::number, 5, "", -1, ""},
  };
  ASSERT_EQ(table.cells.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& cell = table.cells[i];
    EXPECT_EQ(cell.row, 1u);
    EXPECT_EQ(cell.column, i);
    EXPECT_EQ(cell.kind, expected[i].kind) << i;
    EXPECT_DOUBLE_EQ(cell.number, expected[i].number) << i;
    EXPECT_EQ(cell.text, expected[i].text) << i;
    EXPECT_EQ(cell.decimal_places, expected[i].places) << i;
    EXPECT_EQ(cell.currency_code, expected[i].currency) << i;
  }
  ASSERT_EQ(table.merges.size(), 1u);
  EXPECT_EQ(table.merges[0].row, 1u);
  EXPECT_EQ(table.merges[0].columns, 2u);
  EXPECT_EQ(document.skipped,
            (std::vector<std::string>{"sheet 1, table 1: row 2, column 11: a cell of kind 42"}));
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

}  // namespace
}  // namespace brivane
