#include "platform/office/uno/viewless_document.h"

#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextFieldsSupplier.hpp>
#include <com/sun/star/uno/RuntimeException.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <map>
#include <vector>

namespace css = com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace brivane {

namespace {

rtl::OUString text(const std::string& utf8) {
  return rtl::OUString(utf8.data(), static_cast<sal_Int32>(utf8.size()), RTL_TEXTENCODING_UTF8);
}

// The filter of the document service's own OpenDocument format.
std::string own_format_filter(const std::string& service) {
  static const std::map<std::string, std::string> filters{
      {"com.sun.star.text.TextDocument", "writer8"},
      {"com.sun.star.sheet.SpreadsheetDocument", "calc8"},
      {"com.sun.star.presentation.PresentationDocument", "impress8"},
      {"com.sun.star.drawing.DrawingDocument", "draw8"}};
  const auto found = filters.find(service);
  if (found == filters.end()) {
    throw css::uno::RuntimeException(text("no format of its own for " + service));
  }
  return found->second;
}

void remove_comments(const Reference<css::lang::XComponent>& document) {
  Reference<css::text::XTextFieldsSupplier> supplier(document, UNO_QUERY);
  if (!supplier.is()) return;
  std::vector<Reference<css::text::XTextContent>> comments;
  const auto fields = supplier->getTextFields()->createEnumeration();
  while (fields->hasMoreElements()) {
    Reference<css::lang::XServiceInfo> field(fields->nextElement(), UNO_QUERY);
    if (field.is() && field->supportsService("com.sun.star.text.textfield.Annotation")) {
      comments.emplace_back(field, UNO_QUERY);
    }
  }
  for (const auto& comment : comments) {
    if (comment.is()) comment->getAnchor()->getText()->removeTextContent(comment);
  }
}

}  // namespace

void close_component(const Reference<css::lang::XComponent>& document) {
  if (Reference<css::util::XCloseable> closeable{document, UNO_QUERY}; closeable.is()) {
    try {
      closeable->close(true);
      return;
    } catch (const css::util::CloseVetoException&) {
      // Someone holds the document; taking it down is what closing must do here.
    }
  }
  document->dispose();
}

OfficeDocument::Handle load_without_view(
    const Reference<css::uno::XComponentContext>& context, const std::string& service,
    const css::uno::Sequence<css::beans::PropertyValue>& arguments) {
  OfficeDocument::Handle handle;
  handle.has_view = false;
  handle.service = service;
  handle.load_arguments = arguments;
  Reference<css::lang::XComponent> component(
      context->getServiceManager()->createInstanceWithContext(text(service), context),
      UNO_QUERY_THROW);
  try {
    Reference<css::frame::XLoadable>(component, UNO_QUERY_THROW)->load(arguments);
  } catch (const css::uno::RuntimeException&) {
    close_component(component);
    throw;
  } catch (const css::uno::Exception&) {
    // The file could not be read, as a view load answers with no document.
    close_component(component);
    return handle;
  }
  handle.component = component;
  return handle;
}

bool filter_needs_view(const std::string& filter) {
  static const std::string pdf = "_pdf_Export";
  return filter.size() >= pdf.size() &&
         filter.compare(filter.size() - pdf.size(), pdf.size(), pdf) == 0;
}

void store_through_view(const Reference<css::uno::XComponentContext>& context,
                        const Reference<css::frame::XDesktop2>& desktop,
                        const OfficeDocument::Handle& document, const std::string& url,
                        const css::uno::Sequence<css::beans::PropertyValue>& store_arguments,
                        const std::string& copy_url) {
  const auto filter = own_format_filter(document.service);
  css::uno::Sequence<css::beans::PropertyValue> copy_arguments(2);
  copy_arguments[0].Name = "FilterName";
  copy_arguments[0].Value <<= text(filter);
  copy_arguments[1].Name = "Overwrite";
  copy_arguments[1].Value <<= true;
  Reference<css::frame::XStorable>(document.component, UNO_QUERY_THROW)
      ->storeToURL(text(copy_url), copy_arguments);
  // Read back as the document was loaded, but from the copy and in its format.
  auto arguments = document.load_arguments;
  for (auto& argument : arguments) {
    if (argument.Name == "URL") argument.Value <<= text(copy_url);
    if (argument.Name == "FilterName") argument.Value <<= text(filter);
  }
  const auto copy = load_without_view(context, document.service, arguments);
  if (!copy.component.is())
    throw css::uno::RuntimeException("the document could not be read again");
  try {
    remove_comments(copy.component);
    css::uno::Sequence<css::beans::PropertyValue> view_arguments(2);
    view_arguments[0].Name = "Model";
    view_arguments[0].Value <<= Reference<css::frame::XModel>(copy.component, UNO_QUERY_THROW);
    view_arguments[1].Name = "Hidden";
    view_arguments[1].Value <<= true;
    desktop->loadComponentFromURL("private:object", "_blank", 0, view_arguments);
    Reference<css::frame::XStorable>(copy.component, UNO_QUERY_THROW)
        ->storeToURL(text(url), store_arguments);
  } catch (...) {
    close_component(copy.component);
    throw;
  }
  close_component(copy.component);
}

}  // namespace brivane
