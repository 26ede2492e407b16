#pragma once
// FiletypeTable: the file-type table, entries in file order, found by name. Every search goes
// through the entries in order and stops at the first that fits.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/converter/filetype.h"

namespace brivane {

class FiletypeTable {
 public:
  // Adds an entry at the end; an entry with a name already present replaces it in its place.
  void add(FiletypeRef type);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<FiletypeRef>& entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  // The entry of that name, or nullptr.
  FiletypeRef find(std::string_view name) const;
  // The first entry whose pattern matches path, or nullptr.
  FiletypeRef first_match(std::string_view path) const;
  // The first entry whose pattern matches path; throws the table's "Unable to find" error.
  FiletypeRef filetype_for_path(const std::string& path) const;

 private:
  std::vector<FiletypeRef> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

using ConversionTable = std::shared_ptr<const FiletypeTable>;

}  // namespace brivane
