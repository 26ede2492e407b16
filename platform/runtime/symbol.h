#pragma once
// Symbol: an interned name (a name key such as :var_title). Two symbols with the same letters are
// the same symbol; a symbol is never equal to a text.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brivane {

class Symbol {
 public:
  explicit Symbol(std::string_view name);
  const std::string& name() const { return *name_; }
  bool operator==(const Symbol& other) const { return name_ == other.name_; }
  std::size_t hash() const { return std::hash<const void*>{}(name_); }

 private:
  const std::string* name_;  // owned by the intern table, lives for the whole process
};

inline Symbol operator""_sym(const char* s, std::size_t n) {
  return Symbol(std::string_view(s, n));
}

}  // namespace brivane
