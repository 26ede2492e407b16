#pragma once
// document_shows_content: whether a document the office loaded shows any content: a spreadsheet
// a cell that is not empty, a text document visible text or an object (a table, a frame, a
// picture, a drawing), a presentation a shape on a slide. Asked of iWork documents, which the
// office may read as empty when it does not understand their storage. UNO types: for the office
// layer's own sources only.

#include <com/sun/star/lang/XComponent.hpp>

#include <cstddef>

#include "platform/script/application_family.h"

namespace brivane {

// Throws what the office's calls throw.
bool document_shows_content(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document,
    ApplicationFamily family);

// The cells of a spreadsheet that hold a value, text or formula, over all its sheets; 0 for a
// document of another family.
std::size_t filled_cell_count(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

}  // namespace brivane
