#pragma once
// The office's import of a Numbers '09 document, arranged into the document's own sheets. The
// import makes a sheet of each table, named after the table, in the document's order, each table
// from A1; and after a sheet's tables, a sheet "<sheet>_Graphics" of what else it read of that
// sheet (text boxes, lines, notes) when it read any. Our reading of the document's XML (see
// numbers09_document.h) names the sheets and their tables, and says how many rows and columns each
// table has.
//
// import_matches_sheets09 says whether the import stands for that reading beyond doubt: each
// table's sheet where and as named as expected, holding nothing outside the table's rows and
// columns and no drawing; a graphics sheet only where the sheet holds drawings, and holding no
// cell. Only then does arrange_sheets09 move each table (with moveRange, so that references follow
// it) onto one sheet per source sheet as TablePlacement lays tables out, a table taking the rows
// and columns it declares, as Numbers shows it; a sheet's drawings stay on it, set beside its
// tables; a sheet without anything becomes an empty sheet; the sheets take the source's names by
// the same rule as sheets of newer documents. A reference to a whole column or row of a table
// (which the import writes for the table's column or row) is bounded to the table first, so that
// it still means that table's column once tables share a sheet. Every cell keeps the value the
// import gave it: a formula that gives another once the tables are moved (it counts rows of the
// sheet, or refers to what moved away) gives way to that value. A cell whose number format our
// reading knows shows its value in it; the others keep the import's. UNO types: for the office
// layer's own sources only.

#include <com/sun/star/lang/XComponent.hpp>

#include "platform/iwork/numbers09_document.h"

namespace brivane {

// Throws what the office's calls throw.
bool import_matches_sheets09(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
    const Numbers09Document& model);

// Only for an import that import_matches_sheets09 accepts. Throws what the office's calls throw;
// the document is then half done and is to be closed.
void arrange_sheets09(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
    const Numbers09Document& model);

}  // namespace brivane
