#pragma once
// IworkToPdfPathFactory: gives a target path the extension of the first PDF type that the path's
// type converts into (whatever the family of the type itself).

#include "app/converter/extension_path_factory.h"

namespace brivane {

class IworkToPdfPathFactory : public ExtensionPathFactory {
  BRIVANE_CLASS_NAME(IworkToPdfPathFactory)

 protected:
  bool is_of_kind(const Filetype& type) const override { return type.is_pdf_filetype(); }
  std::string kind_lookup_name() const override { return "pdf_filetype"; }
  // Always ".pdf": the type found must have a suffix, but its value is not used.
  std::string replacement(const std::string&) const override { return ".pdf"; }
};

}  // namespace brivane
