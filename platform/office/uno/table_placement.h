#pragma once
// TablePlacement: where a table of a Numbers sheet stands on the spreadsheet's sheet, the one
// layout both ways in use (a spreadsheet built from our reading, and the office's import once
// reconciled with it). A sheet's only table stands at A1; where a sheet holds several, they stand
// one below the other in the source's order, each under a row with its name in column A, with an
// empty row after each. A table takes the rows and columns its values and merged ranges reach
// from its top left corner: an empty table takes none (on a sheet of several, its name row and
// the empty row after it).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/iwork/numbers_document.h"

namespace brivane {

struct TablePlacement {
  std::uint32_t name_row = 0;  // only when the sheet names its tables
  std::uint32_t top = 0;
  std::uint32_t rows = 0;  // rows that hold values or merges
  std::uint32_t columns = 0;

  // What a spreadsheet holds at most.
  static constexpr std::uint64_t max_rows = 1'048'576;
  static constexpr std::uint64_t max_columns = 16'384;

  // The rows and columns the table's values and merges reach, its top at row 0.
  static TablePlacement extent(const NumbersTable& table);
  // Each table of the sheet, in order; throws Error when they do not fit a sheet.
  static std::vector<TablePlacement> of_sheet(const NumbersSheet& sheet);
  // The same for tables of these extents (rows and columns from a top at row 0), in order.
  static std::vector<TablePlacement> stacked(const std::vector<TablePlacement>& extents);
  // Whether a sheet of this many tables heads each with a row that names it.
  static bool names_tables(std::size_t tables) { return tables > 1; }
  static bool names_tables(const NumbersSheet& sheet) { return names_tables(sheet.tables.size()); }
};

}  // namespace brivane
