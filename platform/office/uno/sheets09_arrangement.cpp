#include "platform/office/uno/sheets09_arrangement.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/ComplexReference.hpp>
#include <com/sun/star/sheet/FormulaToken.hpp>
#include <com/sun/star/sheet/ReferenceFlags.hpp>
#include <com/sun/star/sheet/XCellRangeFormula.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XFormulaTokens.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/office/uno/cell_blocks.h"
#include "platform/office/uno/cell_formats.h"
#include "platform/office/uno/imported_sheets.h"
#include "platform/office/uno/spreadsheet_builder.h"
#include "platform/office/uno/table_placement.h"
#include "platform/office/uno/uno_text.h"
#include "platform/runtime/error.h"

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace brivane {

namespace {

// Rounds in which cells whose value the moves changed get it back: a formula given its value
// back may change what others give.
constexpr int value_rounds = 4;
constexpr double imported_precision = 1e-6;

// Where the import's sheets stand for one source sheet, and where its arranged sheet stands.
struct SheetPlan {
  std::size_t first_table = 0;          // the index of its first table's sheet
  std::optional<std::size_t> graphics;  // the index of its graphics sheet
  // A graphics sheet holding cells stays a sheet of its own, after the arranged one.
  bool graphics_apart = false;
  std::vector<TablePlacement> places;  // of its tables, on the arranged sheet
  // What each table's imported sheet holds: its values are read over no more.
  std::vector<ContentSize> held;
  std::size_t index = 0;  // of the arranged sheet, once arranged

  // The imported sheet that becomes the arranged one; none for a sheet of nothing.
  std::optional<std::size_t> host(std::size_t tables) const {
    if (graphics && !graphics_apart) return graphics;
    if (tables > 0) return first_table;
    return std::nullopt;
  }
};

Reference<css::drawing::XDrawPage> drawing_of(const Reference<css::sheet::XSpreadsheet>& sheet) {
  // A sheet's drawing page is handed out by this interface only; the office marks it deprecated
  // without a successor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return Reference<css::drawing::XDrawPageSupplier>(sheet, UNO_QUERY_THROW)->getDrawPage();
#pragma GCC diagnostic pop
}

bool has_drawings(const Reference<css::sheet::XSpreadsheet>& sheet) {
  return drawing_of(sheet)->getCount() > 0;
}

std::optional<std::vector<SheetPlan>> plan(const Reference<css::sheet::XSpreadsheets>& sheets,
                                           const Numbers09Document& model) {
  const auto count = sheet_count(sheets);
  std::vector<SheetPlan> plans;
  std::size_t next = 0;
  std::size_t arranged = 0;
  for (const auto& source : model.sheets) {
    auto& plan = plans.emplace_back();
    plan.first_table = next;
    std::vector<TablePlacement> extents;
    for (const auto& table : source.tables) {
      if (next == count) return std::nullopt;
      const auto sheet = sheet_at(sheets, next++);
      const auto held = content_size(sheet);
      if (!is_named_after(name_of(sheet), table.name) || held.rows > table.rows ||
          held.columns > table.columns || has_drawings(sheet)) {
        return std::nullopt;
      }
      plan.held.push_back(held);
      auto& extent = extents.emplace_back();
      extent.rows = table.rows;
      extent.columns = table.columns;
    }
    if (source.has_drawings && next < count &&
        is_named_after(name_of(sheet_at(sheets, next)), source.name + "_Graphics")) {
      plan.graphics_apart = content_size(sheet_at(sheets, next)).rows > 0;
      plan.graphics = next++;
    }
    try {
      plan.places = TablePlacement::stacked(extents);
    } catch (const Error&) {
      return std::nullopt;
    }
    plan.index = arranged;
    arranged += plan.graphics_apart ? 2 : 1;
  }
  if (next != count) return std::nullopt;
  return plans;
}

// The table each imported table sheet holds, by the sheet's index.
using TableSheets = std::map<sal_Int32, const Numbers09Table*>;

sal_Int32 sheet_of(const css::sheet::SingleReference& reference, sal_Int32 formula_sheet) {
  return (reference.Flags & css::sheet::ReferenceFlags::SHEET_RELATIVE)
             ? formula_sheet + reference.RelativeSheet
             : reference.Sheet;
}

// The first and last of a table's rows (or columns) a reference to all of them means: those
// between its headers and footers; all where there are none between.
std::pair<sal_Int32, sal_Int32> body(std::uint32_t count, std::uint32_t headers,
                                     std::uint32_t footers) {
  if (std::uint64_t{headers} + footers >= count) return {0, static_cast<sal_Int32>(count) - 1};
  return {static_cast<sal_Int32>(headers), static_cast<sal_Int32>(count - footers) - 1};
}

// A reference to a whole column or row of a table's sheet made one to the body of the table's
// column or row, as the document means it.
bool bound(css::sheet::ComplexReference& reference, sal_Int32 formula_sheet,
           const TableSheets& tables) {
  auto& first = reference.Reference1;
  auto& last = reference.Reference2;
  const auto sheet = sheet_of(first, formula_sheet);
  const auto found = tables.find(sheet);
  if (found == tables.end() || sheet_of(last, formula_sheet) != sheet) return false;
  const auto& table = *found->second;
  const auto relative = first.Flags | last.Flags;
  bool bounded = false;
  if (!(relative & css::sheet::ReferenceFlags::ROW_RELATIVE) && first.Row == 0 &&
      last.Row == static_cast<sal_Int32>(TablePlacement::max_rows - 1) && table.rows > 0) {
    std::tie(first.Row, last.Row) = body(table.rows, table.header_rows, table.footer_rows);
    bounded = true;
  }
  if (!(relative & css::sheet::ReferenceFlags::COLUMN_RELATIVE) && first.Column == 0 &&
      last.Column == static_cast<sal_Int32>(TablePlacement::max_columns - 1) && table.columns > 0) {
    std::tie(first.Column, last.Column) = body(table.columns, table.header_columns, 0);
    bounded = true;
  }
  return bounded;
}

// In every formula of the import, wherever it stands. Only a formula that names a range can
// hold such a reference: the others are passed over on their text, a range of cells at a time.
void bound_whole_references(const Reference<css::sheet::XSpreadsheets>& sheets,
                            const TableSheets& tables) {
  const auto count = sheet_count(sheets);
  for (std::size_t index = 0; index < count; ++index) {
    const auto sheet = sheet_at(sheets, index);
    const auto ranges = Reference<css::sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW)
                            ->queryContentCells(css::sheet::CellFlags::FORMULA)
                            ->getRangeAddresses();
    for (const auto& range : ranges) {
      const auto texts = Reference<css::sheet::XCellRangeFormula>(
                             sheet->getCellRangeByPosition(range.StartColumn, range.StartRow,
                                                           range.EndColumn, range.EndRow),
                             UNO_QUERY_THROW)
                             ->getFormulaArray();
      for (sal_Int32 r = 0; r < texts.getLength(); ++r) {
        for (sal_Int32 c = 0; c < texts[r].getLength(); ++c) {
          if (texts[r][c].indexOf(':') < 0) continue;
          const Reference<css::sheet::XFormulaTokens> formula(
              sheet->getCellByPosition(range.StartColumn + c, range.StartRow + r), UNO_QUERY_THROW);
          auto tokens = formula->getTokens();
          bool bounded = false;
          auto* token_array = tokens.getArray();
          for (sal_Int32 t = 0; t < tokens.getLength(); ++t) {
            css::sheet::ComplexReference reference;
            if ((token_array[t].Data >>= reference) &&
                bound(reference, static_cast<sal_Int32>(index), tables)) {
              token_array[t].Data <<= reference;
              bounded = true;
            }
          }
          if (bounded) formula->setTokens(tokens);
        }
      }
    }
  }
}

// A table's values as the import gave them, to be given back where moving it changed them. Only
// the cells the import filled are read: the rest of the table is empty, and stays so.
class TableValues {
 public:
  // held: what the table's imported sheet holds, which the plan found within the table.
  TableValues(const Reference<css::sheet::XSpreadsheet>& sheet, std::uint32_t top,
              const ContentSize& held)
      : top_(top), rows_(held.rows), columns_(held.columns) {
    const Reference<css::table::XCellRange> cells(sheet, UNO_QUERY_THROW);
    values_ = data(cells, 0);
    // The data holds nothing for a cell that shows an error: which one it shows is asked apart.
    for (std::size_t r = 0; r < values_.size(); ++r) {
      for (sal_Int32 c = 0; c < values_[r].getLength(); ++c) {
        if (values_[r][c].hasValue()) continue;
        errors_.emplace(std::make_pair(r, c), shown_text(cells, static_cast<std::uint32_t>(r),
                                                         static_cast<std::uint32_t>(c)));
      }
    }
  }

  // Gives each cell of the table, now at its place on the sheet, the value it had; how many
  // needed it.
  std::size_t give_back(const Reference<css::sheet::XSpreadsheet>& sheet) const {
    if (values_.empty()) return 0;
    const Reference<css::table::XCellRange> cells(sheet, UNO_QUERY_THROW);
    const auto now = data(cells, top_);
    std::size_t given = 0;
    for (std::size_t r = 0; r < values_.size(); ++r) {
      for (sal_Int32 c = 0; c < values_[r].getLength(); ++c) {
        const auto& value = values_[r][c];
        const auto row = top_ + static_cast<std::uint32_t>(r);
        // Either error reads as nothing: a cell that showed "#DIV/0!" and now shows "#REF!"
        // changed all the same.
        if (value.hasValue() || now[r][c].hasValue()
                ? same(value, now[r][c])
                : shown_text(cells, row, static_cast<std::uint32_t>(c)) == errors_.at({r, c})) {
          continue;
        }
        if (value.hasValue()) {
          set_cell_values(cells, row, static_cast<std::uint32_t>(c), {{value}});
        } else {
          cells->getCellByPosition(c, static_cast<sal_Int32>(row))
              ->setFormula(error_formula(errors_.at({r, c})));
        }
        ++given;
      }
    }
    return given;
  }

 private:
  // The table's cells from row top of the sheet, row by row.
  std::vector<Sequence<Any>> data(const Reference<css::table::XCellRange>& cells,
                                  std::uint32_t top) const {
    std::vector<Sequence<Any>> rows;
    rows.reserve(rows_);
    read_cell_blocks(cells, top, 0, rows_, columns_, [&](std::uint32_t, const CellBlock& block) {
      rows.insert(rows.end(), block.begin(), block.end());
    });
    return rows;
  }

  // The import hands over a formula's value to six decimal places (15.666667 for 47/3): a
  // formula that gives it to within them still gives it.
  static bool same(const Any& before, const Any& now) {
    double a = 0, b = 0;
    if ((before >>= a) && (now >>= b)) {
      return std::abs(a - b) <= std::max(imported_precision, 1e-12 * std::abs(a));
    }
    return before == now;
  }

  std::uint32_t top_;
  std::uint32_t rows_;
  std::uint32_t columns_;
  std::vector<Sequence<Any>> values_;  // by row
  std::map<std::pair<std::size_t, sal_Int32>, std::string> errors_;
};

// Each table from A1 of its own sheet to its place on the sheet that becomes its source sheet's.
void move_tables(const Reference<css::sheet::XSpreadsheets>& sheets,
                 const std::vector<SheetPlan>& plans, const Numbers09Document& model) {
  const Reference<css::sheet::XCellRangeMovement> movement(sheet_at(sheets, 0), UNO_QUERY_THROW);
  for (std::size_t j = 0; j < plans.size(); ++j) {
    const auto& plan = plans[j];
    const auto host = plan.host(model.sheets[j].tables.size());
    for (std::size_t i = 0; i < plan.places.size(); ++i) {
      const auto& place = plan.places[i];
      const auto from = plan.first_table + i;
      if (place.rows == 0 || place.columns == 0 || (from == host && place.top == 0)) continue;
      movement->moveRange(
          {static_cast<sal_Int16>(*host), 0, static_cast<sal_Int32>(place.top)},
          {static_cast<sal_Int16>(from), 0, 0, static_cast<sal_Int32>(place.columns) - 1,
           static_cast<sal_Int32>(place.rows) - 1});
    }
  }
}

// The imported sheets emptied by the moves go; a sheet for each source sheet of nothing comes.
// Afterwards each source sheet's arranged sheet stands at its plan's index.
void keep_arranged(const Reference<css::sheet::XSpreadsheets>& sheets,
                   const std::vector<SheetPlan>& plans, const Numbers09Document& model) {
  std::vector<bool> is_kept(sheet_count(sheets), false);
  for (std::size_t j = 0; j < plans.size(); ++j) {
    if (const auto host = plans[j].host(model.sheets[j].tables.size())) is_kept[*host] = true;
    if (plans[j].graphics_apart) is_kept[*plans[j].graphics] = true;
  }
  for (auto index = is_kept.size(); index-- > 0;) {
    if (!is_kept[index]) sheets->removeByName(text(name_of(sheet_at(sheets, index))));
  }
  for (std::size_t j = 0; j < plans.size(); ++j) {
    if (!plans[j].host(model.sheets[j].tables.size())) {
      sheets->insertNewByName(text("~brivane sheet " + std::to_string(j)),
                              static_cast<sal_Int16>(plans[j].index));
    }
  }
}

// A sheet's drawings, kept as they stand to one another, set from the top of the column after
// the one beside its tables, and anchored there, so that fitting the tables' columns moves them
// along.
void set_beside_tables(const Reference<css::sheet::XSpreadsheet>& sheet, std::uint32_t column) {
  const auto page = drawing_of(sheet);
  std::vector<Reference<css::drawing::XShape>> shapes;
  auto left = std::numeric_limits<sal_Int32>::max();
  auto top = std::numeric_limits<sal_Int32>::max();
  for (sal_Int32 i = 0; i < page->getCount(); ++i) {
    const auto& shape = shapes.emplace_back(page->getByIndex(i), UNO_QUERY_THROW);
    const auto at = shape->getPosition();
    left = std::min(left, at.X);
    top = std::min(top, at.Y);
  }
  if (shapes.empty()) return;
  const auto anchor = sheet->getCellByPosition(static_cast<sal_Int32>(column), 0);
  css::awt::Point corner;
  Reference<css::beans::XPropertySet>(anchor, UNO_QUERY_THROW)->getPropertyValue("Position") >>=
      corner;
  for (const auto& shape : shapes) {
    auto at = shape->getPosition();
    at.X += corner.X - left;
    at.Y += corner.Y - top;
    // Anchored first: the anchoring sets the shape at its cell, and the position then says
    // where it stands from there.
    Reference<css::beans::XPropertySet>(shape, UNO_QUERY_THROW)
        ->setPropertyValue("Anchor", Any(anchor));
    shape->setPosition(at);
  }
}

// Each cell whose format our reading knows takes it, where its table now stands; the others keep
// the import's.
void set_formats(const Reference<css::lang::XComponent>& document,
                 const std::vector<SheetPlan>& plans, const Numbers09Document& model) {
  CellFormats formats(document);
  for (std::size_t j = 0; j < plans.size(); ++j) {
    const auto& tables = model.sheets[j].tables;
    for (std::size_t i = 0; i < tables.size(); ++i) {
      const auto& place = plans[j].places[i];
      for (const auto& format : *tables[i].formats) {
        const auto key = format.code.empty() ? std::nullopt : formats.key(format.code);
        if (!key) continue;
        for (const auto& cell : format.cells) {
          formats.add(static_cast<sal_Int16>(plans[j].index),
                      static_cast<sal_Int32>(place.top + cell.row),
                      static_cast<sal_Int32>(cell.column), *key);
        }
      }
    }
  }
  formats.set();
}

}  // namespace

bool import_matches_sheets09(const Reference<css::lang::XComponent>& document,
                             const Numbers09Document& model) {
  return plan(sheets_of(document), model).has_value();
}

void arrange_sheets09(const Reference<css::lang::XComponent>& document,
                      const Numbers09Document& model) {
  const auto sheets = sheets_of(document);
  const auto plans = plan(sheets, model);
  if (!plans) {
    throw css::uno::RuntimeException("the import does not stand for the document's sheets");
  }
  Reference<css::beans::XPropertySet>(document, UNO_QUERY_THROW)
      ->setPropertyValue("IsUndoEnabled", Any(false));
  // The names the sheets take, in order: a graphics sheet kept apart keeps the import's.
  NumbersDocument names;
  TableSheets table_sheets;
  std::vector<std::vector<TableValues>> values(plans->size());
  for (std::size_t j = 0; j < plans->size(); ++j) {
    const auto& plan = (*plans)[j];
    names.sheets.push_back({model.sheets[j].name, {}});
    if (plan.graphics_apart) {
      names.sheets.push_back({name_of(sheet_at(sheets, *plan.graphics)), {}});
    }
    for (std::size_t i = 0; i < plan.places.size(); ++i) {
      const auto index = plan.first_table + i;
      table_sheets.emplace(static_cast<sal_Int32>(index), &model.sheets[j].tables[i]);
      values[j].emplace_back(sheet_at(sheets, index), plan.places[i].top, plan.held[i]);
    }
  }
  bound_whole_references(sheets, table_sheets);
  move_tables(sheets, *plans, model);
  keep_arranged(sheets, *plans, model);
  for (std::size_t j = 0; j < plans->size(); ++j) {
    const auto& tables = model.sheets[j].tables;
    if (!TablePlacement::names_tables(tables.size())) continue;
    const Reference<css::table::XCellRange> cells(sheet_at(sheets, (*plans)[j].index),
                                                  UNO_QUERY_THROW);
    for (std::size_t i = 0; i < tables.size(); ++i) {
      set_cell_values(cells, (*plans)[j].places[i].name_row, 0, {{Any(text(tables[i].name))}});
    }
  }
  for (int round = 1; round <= value_rounds; ++round) {
    std::size_t given = 0;
    for (std::size_t j = 0; j < plans->size(); ++j) {
      const auto sheet = sheet_at(sheets, (*plans)[j].index);
      for (const auto& table : values[j]) given += table.give_back(sheet);
    }
    if (given == 0) break;
  }
  // Formatted before the columns are fitted to what their cells show.
  set_formats(document, *plans, model);
  // Fitted before the drawings are set beside the tables, whose widths they follow.
  fit_rows_and_columns(document);
  for (const auto& plan : *plans) {
    std::uint32_t columns = 0;
    for (const auto& place : plan.places) columns = std::max(columns, place.columns);
    if (plan.graphics && !plan.graphics_apart && columns > 0) {
      set_beside_tables(sheet_at(sheets, plan.index), columns + 1);
    }
  }
  name_sheets(document, names);
}

}  // namespace brivane
