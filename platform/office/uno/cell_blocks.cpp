#include "platform/office/uno/cell_blocks.h"

#include <com/sun/star/sheet/XCellRangeData.hpp>

#include <algorithm>

#include "platform/office/uno/spreadsheet_builder.h"

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace brivane {

std::uint32_t rows_per_call(std::uint32_t columns) {
  return static_cast<std::uint32_t>(
      std::max<std::uint64_t>(1, cells_per_call / std::max<std::uint32_t>(columns, 1)));
}

void read_cell_blocks(
    const Reference<css::table::XCellRange>& cells, std::uint32_t row, std::uint32_t column,
    std::uint32_t rows, std::uint32_t columns,
    const std::function<void(std::uint32_t first, const CellBlock& block)>& take) {
  if (rows == 0 || columns == 0) return;
  const auto per_call = rows_per_call(columns);
  for (std::uint32_t first = 0; first < rows; first += per_call) {
    const auto count = std::min(per_call, rows - first);
    take(first, Reference<css::sheet::XCellRangeData>(
                    cell_range(cells, row + first, column, count, columns), UNO_QUERY_THROW)
                    ->getDataArray());
  }
}

}  // namespace brivane
