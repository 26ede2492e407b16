/*
 * Keeps entries in a vector for ordered search and maps each name to its position for lookup.
 * Nothing is removed, so positions stay valid, and a replaced entry keeps its rank in the search.
 */
#include "app/converter/filetype_table.h"

#include "platform/runtime/error.h"

namespace brivane {

void FiletypeTable::add(FiletypeRef type) {
  const std::string name = type->filetype();
  if (auto it = index_.find(name); it != index_.end()) {
    entries_[it->second] = std::move(type);
    return;
  }
  // Taken before push_back, the size is the new entry's index.
  index_.emplace(name, entries_.size());
  entries_.push_back(std::move(type));
}

FiletypeRef FiletypeTable::find(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : entries_[it->second];
}

FiletypeRef FiletypeTable::first_match(std::string_view path) const {
  for (const auto& type : entries_)
    if (type->is_filetype(path)) return type;
  return nullptr;
}

FiletypeRef FiletypeTable::filetype_for_path(const std::string& path) const {
  if (auto type = first_match(path)) return type;
  throw Error(Filetype::kNoMatchMessage + path, Error::Kind::not_found);
}

}  // namespace brivane
