#pragma once
// The sheets of a spreadsheet the office imported, as the code that arranges them asks about
// them: by index, by name, and how far their content reaches. UNO types: for the office layer's
// own sources only.

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace brivane {

com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheets> sheets_of(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);
std::size_t sheet_count(
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheets>& sheets);
com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet> sheet_at(
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheets>& sheets,
    std::size_t index);
std::string name_of(
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet);

struct ContentSize {
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
};
// The rows and columns from A1 that reach every cell of the sheet holding something.
ContentSize content_size(
    const com::sun::star::uno::Reference<com::sun::star::sheet::XSpreadsheet>& sheet);

// The text the cell at row, column of cells shows. For a cell that shows an error it is the one
// way to tell which: its value in a data array is empty, whichever error it is.
std::string shown_text(
    const com::sun::star::uno::Reference<com::sun::star::table::XCellRange>& cells,
    std::uint32_t row, std::uint32_t column);

// The import names a sheet after what it holds (a table), with "_1", "_2"… where an earlier sheet
// took the name.
bool is_named_after(const std::string& sheet, const std::string& name);

}  // namespace brivane
