#pragma once
// Cell values read from the office a block of rows at a time: enough cells a call to make few
// calls, few enough that one call's values stay a few megabytes, however wide the range. The
// builder hands values over in blocks of the same size. UNO types: for the office layer's own
// sources only.

#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>

#include <cstdint>
#include <functional>

namespace brivane {

inline constexpr std::uint64_t cells_per_call = 1u << 16;

// Rows of so many columns in one call: at least one.
std::uint32_t rows_per_call(std::uint32_t columns);

// The values of the range at row, column, rows by columns, a block of rows at a time: each
// block's rows handed to take with the index of its first row within the range. Nothing for an
// empty range. Throws what the office's calls throw.
using CellBlock =
    com::sun::star::uno::Sequence<com::sun::star::uno::Sequence<com::sun::star::uno::Any>>;
void read_cell_blocks(
    const com::sun::star::uno::Reference<com::sun::star::table::XCellRange>& cells,
    std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
    const std::function<void(std::uint32_t first, const CellBlock& block)>& take);

}  // namespace brivane
