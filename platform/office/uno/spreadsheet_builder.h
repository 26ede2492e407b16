#pragma once
// build_spreadsheet: a new spreadsheet in the office made from the tables our own reader found in
// a Numbers document, for documents whose tables the office's import cannot read. Each sheet of
// the source becomes a sheet of the same name; its tables stand as TablePlacement lays them out.
// Values are set a block of rows at a time, never cell by cell; dates, durations, booleans,
// percentages and currency amounts get a number format that shows them as such. The pieces the
// reconciled import shares with it (see import_reconciler.h) are here too. UNO types: for the
// office layer's own sources only.

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/iwork/numbers_document.h"

namespace brivane {

// Throws what the office's calls throw, and Error when the tables do not fit a spreadsheet. The
// document is closed again when filling it fails.
com::sun::star::uno::Reference<com::sun::star::lang::XComponent> build_spreadsheet(
    const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>& desktop,
    const NumbersDocument& model);

// Every used column of every sheet of a spreadsheet as wide as its contents, so that a PDF shows
// each value in full rather than cut off or as "###". Throws what the office's calls throw.
void fit_columns(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);
// The same, and their rows as high as their contents.
void fit_rows_and_columns(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

// A cell's value in the spreadsheet: numbers, currency amounts and percentages as they are,
// booleans as 1 and 0, dates as days from 1899-12-30, durations as days.
double spreadsheet_value(const NumbersCell& cell);
// The formula that gives an error cell the error the document shows; "#N/A" where the document
// names one the spreadsheet does not know, or does not say which. shown_error: the text the cell
// then shows.
rtl::OUString error_formula(const std::string& error);
std::string shown_error(const std::string& error);
// What a cell range's data array takes for a cell of text or number (not for an error cell: see
// error_formula); and for a cell left empty, an empty text: an empty value (a void) would make it
// a "#N/A" error, and such errors next to long texts bring the office down.
com::sun::star::uno::Any cell_value(const NumbersCell& cell);
com::sun::star::uno::Any empty_cell_value();
// The block of cells at row, column as many rows and columns large as the values, set in one
// call; every row of values as long as the first.
void set_cell_values(const com::sun::star::uno::Reference<com::sun::star::table::XCellRange>& cells,
                     std::uint32_t row, std::uint32_t column,
                     const std::vector<std::vector<com::sun::star::uno::Any>>& values);
com::sun::star::uno::Reference<com::sun::star::table::XCellRange> cell_range(
    const com::sun::star::uno::Reference<com::sun::star::table::XCellRange>& cells,
    std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns);

// Names the document's sheets as the model's, in order. A name the spreadsheet refuses is changed
// as little as needed (its reserved characters []*?:/\ become "_", apostrophes at either end go,
// an empty name becomes "Sheet N"); a name an earlier sheet took (the spreadsheet tells names
// apart regardless of case) gets " 2", " 3"…. Sheets beyond the model's are named as empty names
// are. Throws what the office's calls throw.
void name_sheets(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
                 const NumbersDocument& model);

// The formats a spreadsheet's cells hold before they are finished: the standard one (a new
// spreadsheet) or any (an import, which gives cells formats of its own).
enum class FormatsBefore { standard, any };

// What a spreadsheet that holds the model's values, laid out by TablePlacement, still lacks:
// each cell the number format our reading gives it, its rows and columns fitted to the values,
// then the model's merged ranges merged. Throws what the office's calls throw.
void finish_tables(const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
                   const NumbersDocument& model, FormatsBefore before);

}  // namespace brivane
