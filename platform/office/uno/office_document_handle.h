#pragma once
// OfficeDocument::Handle: the office's side of a loaded document. UNO types: for the office
// layer's own sources only.

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/lang/XComponent.hpp>

#include <string>

#include "platform/office/uno/office_document.h"

namespace brivane {

struct OfficeDocument::Handle {
  com::sun::star::uno::Reference<com::sun::star::lang::XComponent> component;
  // A document loaded without a view keeps what loading it again takes (see viewless_document.h).
  bool has_view = true;
  std::string service;
  com::sun::star::uno::Sequence<com::sun::star::beans::PropertyValue> load_arguments;
};

}  // namespace brivane
