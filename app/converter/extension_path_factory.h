#pragma once
// ExtensionPathFactory: replaces the extension of a target path by that of the first type of one
// family that the path's type converts into, as the file-type table says. The table is read on the
// first conversion and kept. Subclasses name the family and the replacement.

#include <optional>
#include <string>

#include "app/converter/filetype_table.h"
#include "platform/runtime/object.h"

namespace brivane {

class ExtensionPathFactory : public Object {
 public:
  // The path with every match of the deciding entry's pattern replaced; unchanged when no entry
  // both matches the path and converts into a type of the family that has a suffix.
  std::string convert(const std::string& path);

 protected:
  virtual bool is_of_kind(const Filetype& type) const = 0;
  virtual std::string kind_lookup_name() const = 0;
  // The text put in place of a match, given the suffix of the target type found.
  virtual std::string replacement(const std::string& suffix) const { return "." + suffix; }

  const FiletypeTable& conversion_table();
  // The first type of names whose family test holds, looked up in the table; nullptr when none.
  // Throws for a name the table does not hold.
  FiletypeRef kind_filetype(const List& names);
  // The suffix of the family's type that type converts into; nullopt when there is none or it
  // has no suffix.
  std::optional<std::string> target_filetype(const Filetype& type);

 private:
  std::shared_ptr<const FiletypeTable> conversion_table_;
};

}  // namespace brivane
