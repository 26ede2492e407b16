#pragma once
// IworkToOfficePathFactory: gives a target path the extension of the first Office type that the
// path's type converts into (whatever the family of the type itself).

#include "app/converter/extension_path_factory.h"

namespace brivane {

class IworkToOfficePathFactory : public ExtensionPathFactory {
  BRIVANE_CLASS_NAME(IworkToOfficePathFactory)

 protected:
  bool is_of_kind(const Filetype& type) const override { return type.is_office_filetype(); }
  std::string kind_lookup_name() const override { return "office_filetype"; }
};

}  // namespace brivane
