#pragma once
// The office's other way to read a file: the document model alone, without a frame or a view.
// Writer builds the margin windows of a document's comments as soon as its main loop turns with a
// view open, from interface descriptions that the office's headless packages do not ship, and
// aborts; the command-line conversion never lets the loop turn between loading and storing, and
// over UNO it always does. Without a view nothing of that is built, and formats written from the
// model (Office, OpenDocument) come out whole. A PDF is rendered from pages, which takes a view:
// it is made from a copy whose comments are taken out first (a PDF shows no comments). The copy
// is the document as it stands, written in its own OpenDocument format and read back: the file
// it was loaded from may be gone by then, and would not hold what was done to the document since
// (a reconcile, fitted columns). UNO types: for the office layer's own sources only.

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <string>

#include "platform/office/uno/office_document_handle.h"

namespace brivane {

// Throws what the office's calls throw; the handle's component is empty when the file could not
// be read.
OfficeDocument::Handle load_without_view(
    const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& context,
    const std::string& service,
    const com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>& arguments);

// Closes a document, or takes it down when something vetoes closing it.
void close_component(
    const com::sun::star::uno::Reference<com::sun::star::lang::XComponent>& document);

// Whether storing with this filter renders pages, which a document without a view cannot do.
bool filter_needs_view(const std::string& filter);

// Stores a document loaded without a view through a viewed copy, as described above, kept at
// copy_url while it is needed (the caller removes what is left there).
void store_through_view(
    const com::sun::star::uno::Reference<com::sun::star::uno::XComponentContext>& context,
    const com::sun::star::uno::Reference<com::sun::star::frame::XDesktop2>& desktop,
    const OfficeDocument::Handle& document, const std::string& url,
    const com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue>& store_arguments,
    const std::string& copy_url);

}  // namespace brivane
