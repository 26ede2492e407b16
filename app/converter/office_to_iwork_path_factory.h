#pragma once
// OfficeToIworkPathFactory: gives a target path the extension of the first iWork type that the
// path's type converts into (whatever the family of the type itself).

#include "app/converter/extension_path_factory.h"

namespace brivane {

class OfficeToIworkPathFactory : public ExtensionPathFactory {
  BRIVANE_CLASS_NAME(OfficeToIworkPathFactory)

 protected:
  bool is_of_kind(const Filetype& type) const override { return type.is_iwork_filetype(); }
  std::string kind_lookup_name() const override { return "iwork_filetype"; }
};

}  // namespace brivane
