#include "platform/office/uno/table_placement.h"

#include <algorithm>
#include <string>

#include "platform/runtime/error.h"

namespace brivane {

TablePlacement TablePlacement::extent(const NumbersTable& table) {
  // Counted in 64 bits: a made-up table may claim places no table holds.
  std::uint64_t rows = 0, columns = 0;
  for (const auto& cell : table.cells) {
    rows = std::max<std::uint64_t>(rows, std::uint64_t{cell.row} + 1);
    columns = std::max<std::uint64_t>(columns, std::uint64_t{cell.column} + 1);
  }
  for (const auto& merge : table.merges) {
    if (merge.rows == 0 || merge.columns == 0) continue;  // merges nothing
    rows = std::max(rows, std::uint64_t{merge.row} + merge.rows);
    columns = std::max(columns, std::uint64_t{merge.column} + merge.columns);
  }
  TablePlacement placement;
  // Past what a sheet holds only as far as of_sheet needs to refuse it.
  placement.rows = static_cast<std::uint32_t>(std::min(rows, max_rows + 1));
  placement.columns = static_cast<std::uint32_t>(std::min(columns, max_columns + 1));
  return placement;
}

std::vector<TablePlacement> TablePlacement::of_sheet(const NumbersSheet& sheet) {
  std::vector<TablePlacement> extents;
  extents.reserve(sheet.tables.size());
  for (const auto& table : sheet.tables) extents.push_back(extent(table));
  return stacked(extents);
}

std::vector<TablePlacement> TablePlacement::stacked(const std::vector<TablePlacement>& extents) {
  std::vector<TablePlacement> result;
  result.reserve(extents.size());
  const bool named = names_tables(extents.size());
  std::uint64_t next = 0;
  for (auto placement : extents) {
    placement.name_row = static_cast<std::uint32_t>(next);
    if (named) ++next;
    placement.top = static_cast<std::uint32_t>(next);
    next += placement.rows;
    if (next > max_rows || placement.columns > max_columns) {
      throw Error("its tables are larger than a spreadsheet can hold (" + std::to_string(max_rows) +
                  " rows, " + std::to_string(max_columns) + " columns)");
    }
    ++next;  // an empty row before the next table
    result.push_back(placement);
  }
  return result;
}

}  // namespace brivane
