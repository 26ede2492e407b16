#pragma once
// The office's import of a Numbers document, made to hold exactly what our own complete reading
// of it holds. The import is kept for what our reading does not carry (formulas, cell styles), but
// it recalculates formulas whose functions it does not know into errors, makes a sheet of each
// table named after the table, and loses merged ranges: our reading decides values and layout.
//
// The import makes one sheet per table, in the document's order, each table from A1.
// import_matches_tables says whether that holds for a document beyond doubt; only then does
// reconcile_import move each table onto its source sheet as TablePlacement lays it out (the moves
// keep formula references pointing at the same cells), name the sheets as the source, give every
// cell whose value differs from the stored one the stored value (an error by its text: "#NAME?"
// is not "#DIV/0!"), and finish the sheets as a built spreadsheet is finished: our number
// formats, fitted rows and columns, exactly the source's merged ranges. Formulas go in rounds of
// recalculation: each round, a formula that no longer gives the stored value gives way to it,
// which may change what others give; when three rounds have not settled it, the fourth replaces
// every formula left in the document by its stored value, those that give it included. So a
// formula stays only where it gives the stored value, and where formulas keep changing each
// other's results none stays. Values are read and written a block at a time. UNO types: for the
// office layer's own sources only.

#include <com/sun/star/lang/XComponent.hpp>

#include "platform/iwork/numbers_document.h"

namespace brivane {

// Whether the imported spreadsheet holds one sheet per table of the model, in order, each named
// after its table (the import adds "_1", "_2"… to names taken), and nothing outside its table's
// rows and columns; false too for tables that do not fit a sheet. Throws what the office's calls
// throw.
bool import_matches_tables(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
    const NumbersDocument& model);

// Only for an import that import_matches_tables accepts. Throws what the office's calls throw;
// the document is then half done and is to be closed.
void reconcile_import(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
    const NumbersDocument& model);

}  // namespace brivane
