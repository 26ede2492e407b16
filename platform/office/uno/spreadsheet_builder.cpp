#include "platform/office/uno/spreadsheet_builder.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/util/XMergeable.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/iwork/number_format.h"
#include "platform/office/uno/cell_blocks.h"
#include "platform/office/uno/cell_formats.h"
#include "platform/office/uno/table_placement.h"
#include "platform/office/uno/uno_text.h"
#include "platform/office/uno/viewless_document.h"
#include "platform/runtime/error.h"

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace brivane {

namespace {

constexpr double seconds_per_day = 86400;
// Day 0 of the spreadsheet's dates is 1899-12-30; the document's seconds count from 2001-01-01.
constexpr double days_to_2001 = 36892;

using Kind = NumbersCell::Kind;

// The formula that gives each error the spreadsheet knows, by the text it shows.
const std::map<std::string, std::string>& error_formulas() {
  static const std::map<std::string, std::string> formulas{
      {"#DIV/0!", "=1/0"},   {"#N/A", "=NA()"},   {"#REF!", "=#REF!"},  {"#VALUE!", "=\"a\"+1"},
      {"#NAME?", "=#NAME?"}, {"#NUM!", "=#NUM!"}, {"#NULL!", "=#NULL!"}};
  return formulas;
}

// A sheet name the spreadsheet takes, changed as little as needed: its reserved characters
// become "_", apostrophes at either end go, and a name left empty becomes "Sheet N".
std::string acceptable_sheet_name(const std::string& wanted, std::size_t index) {
  std::string name;
  for (const char c : wanted)
    name += std::string("[]*?:/\\").find(c) == std::string::npos ? c : '_';
  const auto first = name.find_first_not_of('\'');
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && name.back() == '\'') name.pop_back();
  return name.empty() ? "Sheet " + std::to_string(index + 1) : name;
}

// A name for a sheet on its way to its own: no document's sheet is named so.
OUString passing_sheet_name(std::size_t index) {
  static const auto run = [] {
    std::random_device random;
    return std::to_string(random()) + std::to_string(random());
  }();
  return text("~brivane " + run + " " + std::to_string(index));
}

class Filler {
 public:
  Filler(const Reference<css::lang::XComponent>& document, FormatsBefore before)
      : before_(before), formats_(document) {}

  // The values of the sheet's tables, and their names where the sheet names them.
  static void fill_values(const Reference<css::sheet::XSpreadsheet>& sheet,
                          const NumbersSheet& source) {
    const Reference<css::table::XCellRange> cells(sheet, UNO_QUERY_THROW);
    const auto places = TablePlacement::of_sheet(source);
    for (std::size_t i = 0; i < source.tables.size(); ++i) {
      if (TablePlacement::names_tables(source)) {
        set_cell_values(cells, places[i].name_row, 0, {{Any(text(source.tables[i].name))}});
      }
      fill_values(cells, source.tables[i], places[i]);
    }
  }

  // Each cell that has a number format in our reading gets it.
  void set_formats(const NumbersDocument& model) {
    for (std::size_t index = 0; index < model.sheets.size(); ++index) {
      const auto& source = model.sheets[index];
      const auto places = TablePlacement::of_sheet(source);
      for (std::size_t i = 0; i < source.tables.size(); ++i) {
        for (const auto& cell : source.tables[i].cells) {
          if (const auto key = key_for(cell)) {
            formats_.add(static_cast<sal_Int16>(index),
                         static_cast<sal_Int32>(places[i].top + cell.row),
                         static_cast<sal_Int32>(cell.column), *key);
          }
        }
      }
    }
    formats_.set();
  }

  // The sheet's merged ranges, to be merged by merge().
  void add_merges(const Reference<css::sheet::XSpreadsheet>& sheet, const NumbersSheet& source) {
    const Reference<css::table::XCellRange> cells(sheet, UNO_QUERY_THROW);
    const auto places = TablePlacement::of_sheet(source);
    for (std::size_t i = 0; i < source.tables.size(); ++i) {
      for (const auto& merge : source.tables[i].merges) {
        // A range of one cell or none merges nothing.
        if (std::uint64_t{merge.rows} * merge.columns < 2) continue;
        merges_.push_back(
            cell_range(cells, places[i].top + merge.row, merge.column, merge.rows, merge.columns));
      }
    }
  }

  // Merged only once the columns are fitted: a column's best width leaves out the text of a
  // merged cell, which the merged columns would then cut.
  void merge() {
    for (const auto& cells : merges_) {
      Reference<css::util::XMergeable>(cells, UNO_QUERY_THROW)->merge(true);
    }
    merges_.clear();
  }

 private:
  // The table's rows a block at a time; blocks without a value are passed over, so a table that
  // declares a million rows and fills three costs three rows, and one without a value costs
  // nothing. A cell without a value gets an empty text, which leaves it empty (see
  // empty_cell_value). Error cells get their formula afterwards, one by one: documents hold few.
  static void fill_values(const Reference<css::table::XCellRange>& cells, const NumbersTable& table,
                          const TablePlacement& place) {
    if (table.cells.empty()) return;
    const auto rows_per_block = rows_per_call(place.columns);
    std::vector<const NumbersCell*> errors;
    auto cell = table.cells.begin();
    while (cell != table.cells.end()) {
      const auto first = cell->row - cell->row % rows_per_block;
      const auto count = std::min(rows_per_block, place.rows - first);
      std::vector<std::vector<Any>> block(count,
                                          std::vector<Any>(place.columns, empty_cell_value()));
      for (; cell != table.cells.end() && cell->row < first + count; ++cell) {
        if (cell->kind == Kind::error) {
          errors.push_back(&*cell);
        } else {
          block[cell->row - first][cell->column] = cell_value(*cell);
        }
      }
      set_cell_values(cells, place.top + first, 0, block);
    }
    for (const auto* error : errors) {
      cells
          ->getCellByPosition(static_cast<sal_Int32>(error->column),
                              static_cast<sal_Int32>(place.top + error->row))
          ->setFormula(error_formula(error->text));
    }
  }

  // The key of the cell's format: the document's own code where the office takes it, else the
  // kind's; none where the cell holds that format already.
  std::optional<sal_Int32> key_for(const NumbersCell& cell) {
    if (!cell.format_code.empty()) {
      if (const auto own = formats_.key(cell.format_code)) return own;
    }
    const auto code = default_format_code(cell);
    if (before_ == FormatsBefore::standard && code == standard_format_code) return std::nullopt;
    return formats_.key(code);
  }

  FormatsBefore before_;
  CellFormats formats_;
  std::vector<Reference<css::table::XCellRange>> merges_;
};

}  // namespace

namespace {

// The office measures a column's best width on the screen's pixel grid, which for some font sizes
// (its default 10 points among them) comes out narrower than the text a PDF prints: a long number
// then no longer fits its column and prints as "###" (at 10 points from about 37 characters on).
// Columns 2 per cent wider printed every number of up to 120 characters in sizes from 7 to 24
// points; each fitted column gets 3.
constexpr double printed_width_share = 1.03;

void widen_for_print(const Reference<css::table::XTableColumns>& fitted) {
  for (sal_Int32 i = 0; i < fitted->getCount(); ++i) {
    const Reference<css::beans::XPropertySet> column(fitted->getByIndex(i), UNO_QUERY_THROW);
    sal_Int32 width = 0;
    column->getPropertyValue("Width") >>= width;
    column->setPropertyValue("Width",
                             Any(static_cast<sal_Int32>(std::ceil(width * printed_width_share))));
  }
}

// The used columns of every sheet as wide as their contents show in print; and their rows as
// high, where asked.
void fit(const Reference<css::lang::XComponent>& document, bool rows_too) {
  const Reference<css::container::XIndexAccess> sheets(
      Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(),
      UNO_QUERY_THROW);
  for (sal_Int32 i = 0; i < sheets->getCount(); ++i) {
    const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(i), UNO_QUERY_THROW);
    const auto cursor = sheet->createCursor();
    Reference<css::sheet::XUsedAreaCursor>(cursor, UNO_QUERY_THROW)->gotoEndOfUsedArea(false);
    const auto used =
        Reference<css::sheet::XCellRangeAddressable>(cursor, UNO_QUERY_THROW)->getRangeAddress();
    const Reference<css::table::XColumnRowRange> area(
        sheet->getCellRangeByPosition(0, 0, used.EndColumn, used.EndRow), UNO_QUERY_THROW);
    Reference<css::beans::XPropertySet>(area->getColumns(), UNO_QUERY_THROW)
        ->setPropertyValue("OptimalWidth", Any(true));
    widen_for_print(area->getColumns());
    if (rows_too) {
      Reference<css::beans::XPropertySet>(area->getRows(), UNO_QUERY_THROW)
          ->setPropertyValue("OptimalHeight", Any(true));
    }
  }
}

}  // namespace

void fit_columns(const Reference<css::lang::XComponent>& document) {
  fit(document, false);
}

void fit_rows_and_columns(const Reference<css::lang::XComponent>& document) {
  fit(document, true);
}

double spreadsheet_value(const NumbersCell& cell) {
  switch (cell.kind) {
    case Kind::date:
      return cell.number / seconds_per_day + days_to_2001;
    case Kind::duration:
      return cell.number / seconds_per_day;
    default:
      return cell.number;
  }
}

OUString error_formula(const std::string& error) {
  return text(error_formulas().at(shown_error(error)));
}

std::string shown_error(const std::string& error) {
  return error_formulas().contains(error) ? error : "#N/A";
}

Any cell_value(const NumbersCell& cell) {
  return cell.kind == Kind::text ? Any(text(cell.text)) : Any(spreadsheet_value(cell));
}

Any empty_cell_value() {
  return Any(OUString());
}

void set_cell_values(const Reference<css::table::XCellRange>& cells, std::uint32_t row,
                     std::uint32_t column, const std::vector<std::vector<Any>>& values) {
  if (values.empty() || values.front().empty()) return;
  Sequence<Sequence<Any>> data(static_cast<sal_Int32>(values.size()));
  auto* rows = data.getArray();
  for (std::size_t r = 0; r < values.size(); ++r) {
    rows[r] = Sequence<Any>(values[r].data(), static_cast<sal_Int32>(values[r].size()));
  }
  Reference<css::sheet::XCellRangeData>(
      cell_range(cells, row, column, static_cast<std::uint32_t>(values.size()),
                 static_cast<std::uint32_t>(values.front().size())),
      UNO_QUERY_THROW)
      ->setDataArray(data);
}

Reference<css::table::XCellRange> cell_range(const Reference<css::table::XCellRange>& cells,
                                             std::uint32_t row, std::uint32_t column,
                                             std::uint32_t rows, std::uint32_t columns) {
  return cells->getCellRangeByPosition(static_cast<sal_Int32>(column), static_cast<sal_Int32>(row),
                                       static_cast<sal_Int32>(column + columns - 1),
                                       static_cast<sal_Int32>(row + rows - 1));
}

void name_sheets(const Reference<css::lang::XComponent>& document, const NumbersDocument& model) {
  const auto sheets =
      Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets();
  const Reference<css::container::XIndexAccess> list(sheets, UNO_QUERY_THROW);
  const auto named = [&](sal_Int32 i) {
    return Reference<css::container::XNamed>(list->getByIndex(i), UNO_QUERY_THROW);
  };
  // Each sheet on its way to its own name passes a name no other has, so that no sheet holds a
  // name another is to take.
  for (sal_Int32 i = 0; i < list->getCount(); ++i) {
    named(i)->setName(passing_sheet_name(static_cast<std::size_t>(i)));
  }
  for (sal_Int32 i = 0; i < list->getCount(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    const auto wanted =
        acceptable_sheet_name(index < model.sheets.size() ? model.sheets[index].name : "", index);
    // The spreadsheet tells names apart as it does (regardless of case): a name an earlier
    // sheet took is kept apart by a number.
    auto name = text(wanted);
    for (int n = 2; sheets->hasByName(name); ++n) name = text(wanted + " " + std::to_string(n));
    named(i)->setName(name);
  }
}

void finish_tables(const Reference<css::lang::XComponent>& document, const NumbersDocument& model,
                   FormatsBefore before) {
  const Reference<css::container::XIndexAccess> sheets(
      Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets(),
      UNO_QUERY_THROW);
  Filler filler(document, before);
  filler.set_formats(model);
  for (std::size_t i = 0; i < model.sheets.size(); ++i) {
    const Reference<css::sheet::XSpreadsheet> sheet(sheets->getByIndex(static_cast<sal_Int32>(i)),
                                                    UNO_QUERY_THROW);
    filler.add_merges(sheet, model.sheets[i]);
  }
  Reference<css::beans::XPropertySet>(document, UNO_QUERY_THROW)
      ->setPropertyValue("IsAdjustHeightEnabled", Any(true));
  fit(document, true);
  filler.merge();
}

Reference<css::lang::XComponent> build_spreadsheet(const Reference<css::frame::XDesktop2>& desktop,
                                                   const NumbersDocument& model) {
  // Checked before the office is asked for anything.
  for (const auto& sheet : model.sheets) TablePlacement::of_sheet(sheet);
  Sequence<css::beans::PropertyValue> arguments(1);
  arguments[0].Name = "Hidden";
  arguments[0].Value <<= true;
  const auto document =
      desktop->loadComponentFromURL("private:factory/scalc", "_blank", 0, arguments);
  try {
    // Filled without undo records, and with row heights fitted once at the end rather than
    // after every call: both cost time in proportion to what the sheet already holds.
    const Reference<css::beans::XPropertySet> settings(document, UNO_QUERY_THROW);
    settings->setPropertyValue("IsUndoEnabled", Any(false));
    settings->setPropertyValue("IsAdjustHeightEnabled", Any(false));
    const auto sheets =
        Reference<css::sheet::XSpreadsheetDocument>(document, UNO_QUERY_THROW)->getSheets();
    const Reference<css::container::XIndexAccess> existing(sheets, UNO_QUERY_THROW);
    // The new document's own first sheet stands for the first; the others are added after it
    // (a spreadsheet has a sheet at least).
    for (std::size_t i = 1; i < model.sheets.size(); ++i) {
      sheets->insertNewByName(passing_sheet_name(i), static_cast<sal_Int16>(i));
    }
    for (std::size_t i = 0; i < model.sheets.size(); ++i) {
      Filler::fill_values(Reference<css::sheet::XSpreadsheet>(
                              existing->getByIndex(static_cast<sal_Int32>(i)), UNO_QUERY_THROW),
                          model.sheets[i]);
    }
    name_sheets(document, model);
    finish_tables(document, model, FormatsBefore::standard);
  } catch (...) {
    close_component(document);
    throw;
  }
  return document;
}

}  // namespace brivane
