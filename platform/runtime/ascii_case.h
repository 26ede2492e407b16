#pragma once
// ASCII-only lower-casing for names, extensions and keys. std::tolower follows the process's
// locale, which the application sets from the desktop; these texts must compare the same
// everywhere and keep every byte outside A-Z as it is.

#include <string>
#include <string_view>

namespace brivane {

inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace brivane
