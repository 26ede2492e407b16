#include "platform/office/uno/import_reconciler.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCalculatable.hpp>
#include <com/sun/star/sheet/XCellRangeMovement.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/table/CellRangeAddress.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/util/XMergeable.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/office/uno/cell_blocks.h"
#include "platform/office/uno/imported_sheets.h"
#include "platform/office/uno/spreadsheet_builder.h"
#include "platform/office/uno/table_placement.h"
#include "platform/office/uno/uno_text.h"
#include "platform/runtime/error.h"

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace brivane {

namespace {

using Kind = NumbersCell::Kind;

// Rounds of recalculation in which formulas that no longer give the stored value lose their
// place to it; in the last, should it be reached, every formula left anywhere gives way.
constexpr int formula_rounds = 4;

std::vector<const NumbersTable*> tables_of(const NumbersDocument& model) {
  std::vector<const NumbersTable*> tables;
  for (const auto& sheet : model.sheets) {
    for (const auto& table : sheet.tables) tables.push_back(&table);
  }
  return tables;
}

// Each table of a sheet with more than one moved from A1 of its own imported sheet (the sheet's
// first table stays on its own, which becomes the sheet) to its place; the other sheets, emptied,
// are removed; a sheet without tables is added where the source has it.
void lay_out(const Reference<css::sheet::XSpreadsheets>& sheets, const NumbersDocument& model) {
  const Reference<css::sheet::XCellRangeMovement> movement(sheet_at(sheets, 0), UNO_QUERY_THROW);
  std::vector<bool> is_host;
  for (const auto& source : model.sheets) {
    const auto host = static_cast<sal_Int16>(is_host.size());
    const auto places = TablePlacement::of_sheet(source);
    for (std::size_t i = 0; i < source.tables.size(); ++i) {
      is_host.push_back(i == 0);
      const auto& place = places[i];
      if (place.rows == 0 || place.columns == 0 || place.top == 0) continue;
      // From the table's own sheet: the moves come before any sheet goes, so indexes hold.
      const auto from = static_cast<sal_Int16>(host + i);
      const css::table::CellRangeAddress source_range{from, 0, 0,
                                                      static_cast<sal_Int32>(place.columns) - 1,
                                                      static_cast<sal_Int32>(place.rows) - 1};
      movement->moveRange({host, 0, static_cast<sal_Int32>(place.top)}, source_range);
    }
  }
  for (auto index = is_host.size(); index-- > 0;) {
    if (!is_host[index]) sheets->removeByName(text(name_of(sheet_at(sheets, index))));
  }
  for (std::size_t j = 0; j < model.sheets.size(); ++j) {
    if (model.sheets[j].tables.empty()) {
      sheets->insertNewByName(text("~brivane empty " + std::to_string(j)),
                              static_cast<sal_Int16>(j));
    }
  }
}

bool near(double found, double expected) {
  return std::abs(found - expected) <= 1e-9 * std::max(std::abs(found), std::abs(expected));
}

// Whether the office's value of a cell is what our reading holds there (nullptr: nothing).
bool agrees(const NumbersCell* expected, const Any& found) {
  OUString found_text;
  double found_number = 0;
  if (!expected) return (found >>= found_text) && found_text.isEmpty();
  switch (expected->kind) {
    case Kind::text:
      return (found >>= found_text) && found_text == text(expected->text);
    case Kind::error:
      // The data array holds nothing for a cell that shows an error, whichever error it is:
      // the caller compares the texts.
      return !found.hasValue();
    case Kind::date:
    case Kind::duration:
      // To the millisecond, as the builder writes them.
      return (found >>= found_number) &&
             std::abs(found_number - spreadsheet_value(*expected)) * 86400 < 1e-3;
    default:
      return (found >>= found_number) && near(found_number, spreadsheet_value(*expected));
  }
}

// One output sheet: what our reading holds on it, cell by cell, and how its cells stand.
class SheetValues {
 public:
  SheetValues(Reference<css::sheet::XSpreadsheet> sheet, const NumbersSheet& source)
      : sheet_(std::move(sheet)), cells_(sheet_, UNO_QUERY_THROW) {
    expect(source);
    const auto held = content_size(sheet_);
    size_.rows = std::max(size_.rows, held.rows);
    size_.columns = std::max(size_.columns, held.columns);
    state_.assign(std::size_t{size_.rows} * size_.columns, 0);
    if (!is_empty()) mark_formulas();
  }
  // Its expectations point into it.
  SheetValues(const SheetValues&) = delete;
  SheetValues& operator=(const SheetValues&) = delete;

  bool is_empty() const { return size_.rows == 0 || size_.columns == 0; }

  // Gives every cell that is not a formula the stored value where the office's differs.
  void set_constants() {
    compare();
    write([&](std::size_t at) { return (state_[at] & (differs | formula)) == differs; });
  }

  // Gives every formula that does not give the stored value the stored value instead, or every
  // formula at all; how many were replaced.
  std::size_t set_formulas(bool all) {
    if (!has_formulas_) return 0;
    compare();
    std::size_t replaced = 0;
    write([&](std::size_t at) {
      const bool replace = (state_[at] & formula) && (all || (state_[at] & differs));
      if (replace) ++replaced;
      return replace;
    });
    has_formulas_ = false;
    for (auto& state : state_) {
      if (all || (state & differs)) state &= static_cast<std::uint8_t>(~formula);
      has_formulas_ = has_formulas_ || (state & formula);
    }
    return replaced;
  }

 private:
  enum : std::uint8_t { formula = 1, differs = 2, shows_text = 4 };

  struct Expected {
    std::uint32_t row;
    std::uint32_t column;
    const NumbersCell* cell;
  };

  void expect(const NumbersSheet& source) {
    const auto places = TablePlacement::of_sheet(source);
    names_.reserve(source.tables.size());
    for (std::size_t i = 0; i < source.tables.size(); ++i) {
      const auto& table = source.tables[i];
      const auto& place = places[i];
      if (TablePlacement::names_tables(source)) {
        auto& name = names_.emplace_back();
        name.kind = Kind::text;
        name.text = table.name;
        if (!name.text.empty()) expected_.push_back({place.name_row, 0, &name});
        size_.columns = std::max<std::uint32_t>(size_.columns, 1);
        size_.rows = std::max(size_.rows, place.name_row + 1);
      }
      for (const auto& cell : table.cells) {
        expected_.push_back({place.top + cell.row, cell.column, &cell});
      }
      size_.rows = std::max(size_.rows, place.top + place.rows);
      size_.columns = std::max(size_.columns, place.columns);
    }
    // In order of rows, then columns, as the tables stand one below the other.
    row_starts_.assign(std::size_t{size_.rows} + 1, expected_.size());
    for (auto at = expected_.size(); at-- > 0;) row_starts_[expected_[at].row] = at;
    for (auto row = size_.rows; row-- > 0;) {
      row_starts_[row] = std::min(row_starts_[row], row_starts_[row + 1]);
    }
  }

  const NumbersCell* expected_at(std::uint32_t row, std::uint32_t column) const {
    if (row + std::size_t{1} >= row_starts_.size()) return nullptr;
    const auto begin = expected_.begin() + static_cast<std::ptrdiff_t>(row_starts_[row]);
    const auto end = expected_.begin() + static_cast<std::ptrdiff_t>(row_starts_[row + 1]);
    const auto found = std::lower_bound(
        begin, end, column, [](const Expected& e, std::uint32_t c) { return e.column < c; });
    return found != end && found->column == column ? found->cell : nullptr;
  }

  Reference<css::table::XCellRange> area(std::uint32_t row, std::uint32_t rows) const {
    return cell_range(cells_, row, 0, rows, size_.columns);
  }

  void mark_formulas() {
    const auto ranges =
        Reference<css::sheet::XCellRangesQuery>(area(0, size_.rows), UNO_QUERY_THROW)
            ->queryContentCells(css::sheet::CellFlags::FORMULA)
            ->getRangeAddresses();
    for (const auto& range : ranges) {
      for (auto row = range.StartRow; row <= range.EndRow; ++row) {
        for (auto column = range.StartColumn; column <= range.EndColumn; ++column) {
          state_[index(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column))] |=
              formula;
          has_formulas_ = true;
        }
      }
    }
  }

  std::size_t index(std::uint32_t row, std::uint32_t column) const {
    return std::size_t{row} * size_.columns + column;
  }

  // Which cells differ from our reading, and which show a text, a block of rows at a time.
  void compare() {
    read_cell_blocks(cells_, 0, 0, size_.rows, size_.columns,
                     [&](std::uint32_t first, const CellBlock& block) {
                       for (sal_Int32 r = 0; r < block.getLength(); ++r) {
                         compare_row(first + static_cast<std::uint32_t>(r), block[r]);
                       }
                     });
  }

  void compare_row(std::uint32_t row, const css::uno::Sequence<Any>& data) {
    for (std::uint32_t c = 0; c < size_.columns; ++c) {
      const auto& found = data[static_cast<sal_Int32>(c)];
      auto& state = state_[index(row, c)];
      state &= formula;
      const auto* expected = expected_at(row, c);
      if (!agrees(expected, found) ||
          (expected && expected->kind == Kind::error && !shows(row, c, *expected))) {
        state |= differs;
      }
      OUString shown;
      if ((found >>= shown) && !shown.isEmpty()) state |= shows_text;
    }
  }

  // Whether the cell shows the error the spreadsheet shows for the stored one ("#NAME?" is not
  // "#DIV/0!"); any error, where the document does not say which it stores. A call per cell:
  // documents hold few errors.
  bool shows(std::uint32_t row, std::uint32_t column, const NumbersCell& error) const {
    return error.text.empty() || shown_text(cells_, row, column) == shown_error(error.text);
  }

  // The stored values of the cells chosen, each row's in runs, and rows of the same runs in one
  // call: a run reaches over cells that may take their stored value once more without losing
  // anything (no formula, no text, which may carry formatting of its own), never over others.
  // Error cells take their formula one by one: documents hold few.
  template <class Chosen>
  void write(Chosen chosen) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs, open;
    std::uint32_t open_from = 0;
    const auto flush = [&](std::uint32_t end_row) {
      for (const auto& [first, last] : open) write_block(open_from, end_row, first, last);
      open.clear();
    };
    for (std::uint32_t row = 0; row < size_.rows; ++row) {
      runs.clear();
      std::int64_t run_first = -1, run_last = -1;
      for (std::uint32_t column = 0; column < size_.columns; ++column) {
        const auto at = index(row, column);
        const auto* expected = expected_at(row, column);
        const bool is_error = expected && expected->kind == Kind::error;
        const bool is_chosen = chosen(at);
        if (is_chosen && is_error) {
          cells_->getCellByPosition(static_cast<sal_Int32>(column), static_cast<sal_Int32>(row))
              ->setFormula(error_formula(expected->text));
        }
        if (is_chosen && !is_error) {
          if (run_first < 0) run_first = column;
          run_last = column;
        } else if (is_error || (state_[at] & (formula | shows_text))) {
          if (run_first >= 0) runs.emplace_back(run_first, run_last);
          run_first = -1;
        }
      }
      if (run_first >= 0) runs.emplace_back(run_first, run_last);
      if (runs != open) {
        flush(row);
        open = runs;
        open_from = row;
      }
    }
    flush(size_.rows);
  }

  void write_block(std::uint32_t first_row, std::uint32_t end_row, std::uint32_t first_column,
                   std::uint32_t last_column) {
    const auto columns = last_column - first_column + 1;
    const auto rows_per_block = rows_per_call(columns);
    for (auto row = first_row; row < end_row; row += rows_per_block) {
      const auto count = std::min(rows_per_block, end_row - row);
      std::vector<std::vector<Any>> values(count, std::vector<Any>(columns, empty_cell_value()));
      for (std::uint32_t r = 0; r < count; ++r) {
        for (std::uint32_t c = 0; c < columns; ++c) {
          const auto* expected = expected_at(row + r, first_column + c);
          if (expected) values[r][c] = cell_value(*expected);
        }
      }
      set_cell_values(cells_, row, first_column, values);
    }
  }

  Reference<css::sheet::XSpreadsheet> sheet_;
  Reference<css::table::XCellRange> cells_;
  std::vector<NumbersCell> names_;  // the name rows' texts
  std::vector<Expected> expected_;
  std::vector<std::size_t> row_starts_;  // expected_'s first entry of each row
  ContentSize size_;
  std::vector<std::uint8_t> state_;  // by row, then column
  bool has_formulas_ = false;
};

}  // namespace

bool import_matches_tables(const Reference<css::lang::XComponent>& document,
                           const NumbersDocument& model) {
  // Tables too large for a sheet are no reconcile's to lay out: the builder refuses them.
  try {
    for (const auto& sheet : model.sheets) TablePlacement::of_sheet(sheet);
  } catch (const Error&) {
    return false;
  }
  const auto sheets = sheets_of(document);
  const auto tables = tables_of(model);
  if (static_cast<std::size_t>(
          Reference<css::container::XIndexAccess>(sheets, UNO_QUERY_THROW)->getCount()) !=
      tables.size()) {
    return false;
  }
  for (std::size_t k = 0; k < tables.size(); ++k) {
    const auto& table = *tables[k];
    const auto sheet = sheet_at(sheets, k);
    if (!is_named_after(name_of(sheet), table.name)) return false;
    const auto ours = TablePlacement::extent(table);
    const auto held = content_size(sheet);
    if (held.rows > std::max(table.rows, ours.rows) ||
        held.columns > std::max(table.columns, ours.columns)) {
      return false;
    }
  }
  return true;
}

void reconcile_import(const Reference<css::lang::XComponent>& document,
                      const NumbersDocument& model) {
  // As the builder fills: without undo records, row heights fitted once at the end.
  const Reference<css::beans::XPropertySet> settings(document, UNO_QUERY_THROW);
  settings->setPropertyValue("IsUndoEnabled", Any(false));
  settings->setPropertyValue("IsAdjustHeightEnabled", Any(false));
  const auto sheets = sheets_of(document);
  const auto count = static_cast<std::size_t>(
      Reference<css::container::XIndexAccess>(sheets, UNO_QUERY_THROW)->getCount());
  // No merge of the import's stays: the source's are merged again once the values are in.
  for (std::size_t i = 0; i < count; ++i) {
    Reference<css::util::XMergeable>(sheet_at(sheets, i), UNO_QUERY_THROW)->merge(false);
  }
  lay_out(sheets, model);
  // Every formula as it computes now, not as the import left it.
  const Reference<css::sheet::XCalculatable> calculation(document, UNO_QUERY_THROW);
  calculation->calculateAll();
  std::vector<std::unique_ptr<SheetValues>> values;
  for (std::size_t j = 0; j < model.sheets.size(); ++j) {
    values.push_back(std::make_unique<SheetValues>(sheet_at(sheets, j), model.sheets[j]));
  }
  for (auto& sheet : values) sheet->set_constants();
  // A formula replaced by its value may change what others give, on any sheet: rounds until none
  // does.
  for (int round = 1;; ++round) {
    calculation->calculate();
    std::size_t replaced = 0;
    for (auto& sheet : values) replaced += sheet->set_formulas(round == formula_rounds);
    if (replaced == 0 || round == formula_rounds) break;
  }
  name_sheets(document, model);
  // Every cell takes its format from our reading: the import's own may show the value otherwise.
  finish_tables(document, model, FormatsBefore::any);
}

}  // namespace brivane
