#pragma once
// build_spreadsheet: a new spreadsheet in the office made from the tables our own reader found in
// a Numbers document, for documents whose tables the office's import cannot read. Each sheet of
// the source becomes a sheet of the same name; a sheet's tables stand one below the other, each
// under a row with its name when the sheet holds more than one, with an empty row between them.
// Values are set a block of rows at a time, never cell by cell; dates, durations, booleans,
// percentages and currency amounts get a number format that shows them as such. UNO types: for
// the office layer's own sources only.

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XComponent.hpp>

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

}  // namespace brivane
