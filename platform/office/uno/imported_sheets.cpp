/*
 * Asks an imported spreadsheet about itself through the office's generic interfaces: the document
 * is queried for its sheet collection, the collection for access by index, and a sheet for its
 * name, filled ranges or cell text. The functions keep no state, so an answer holds only until the
 * document is changed. An object without the wanted interface makes UNO_QUERY_THROW throw, and
 * that UNO exception is left to the caller.
 */
#include "platform/office/uno/imported_sheets.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <algorithm>

#include "platform/office/uno/uno_text.h"

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace brivane {

Reference<css::sheet::XSpreadsheets> sheets_of(const Reference<css::lang::XComponent>& document) {
  return Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets();
}

std::size_t sheet_count(const Reference<css::sheet::XSpreadsheets>& sheets) {
  return static_cast<std::size_t>(
      Reference<css::container::XIndexAccess>(sheets, UNO_QUERY_THROW)->getCount());
}

Reference<css::sheet::XSpreadsheet> sheet_at(const Reference<css::sheet::XSpreadsheets>& sheets,
                                             std::size_t index) {
  return Reference<css::sheet::XSpreadsheet>(
      Reference<css::container::XIndexAccess>(sheets, UNO_QUERY_THROW)
          ->getByIndex(static_cast<sal_Int32>(index)),
      UNO_QUERY_THROW);
}

std::string name_of(const Reference<css::sheet::XSpreadsheet>& sheet) {
  return utf8(Reference<css::container::XNamed>(sheet, UNO_QUERY_THROW)->getName());
}

ContentSize content_size(const Reference<css::sheet::XSpreadsheet>& sheet) {
  // Cells that carry only formatting or a note match none of these flags, so they do not widen the
  // result.
  constexpr auto content = css::sheet::CellFlags::VALUE | css::sheet::CellFlags::DATETIME |
                           css::sheet::CellFlags::STRING | css::sheet::CellFlags::FORMULA;
  ContentSize size;
  const auto ranges = Reference<css::sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW)
                          ->queryContentCells(content)
                          ->getRangeAddresses();
  for (const auto& range : ranges) {
    // End positions count from 0, hence the + 1: ranges A1:B3 and D2 end at row 2, column 1 and at
    // row 1, column 3, which gives 3 rows and 4 columns. A sheet without content has no ranges and
    // stays at 0 by 0.
    size.rows = std::max(size.rows, static_cast<std::uint32_t>(range.EndRow) + 1);
    size.columns = std::max(size.columns, static_cast<std::uint32_t>(range.EndColumn) + 1);
  }
  return size;
}

std::string shown_text(const Reference<css::table::XCellRange>& cells, std::uint32_t row,
                       std::uint32_t column) {
  return utf8(
      Reference<css::text::XTextRange>(
          cells->getCellByPosition(static_cast<sal_Int32>(column), static_cast<sal_Int32>(row)),
          UNO_QUERY_THROW)
          ->getString());
}

bool is_named_after(const std::string& sheet, const std::string& name) {
  if (sheet == name) return true;
  // At least one character must follow the underscore, and the loop below wants digits: for "Table
  // 1", "Table 1_2" passes, while "Table 1_" and "Table 10" do not.
  if (sheet.size() <= name.size() + 1 || sheet.compare(0, name.size(), name) != 0 ||
      sheet[name.size()] != '_') {
    return false;
  }
  return std::all_of(sheet.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1, sheet.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace brivane
