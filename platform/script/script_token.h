#pragma once
// ScriptToken: a word or a string literal of one script line.

#include <cstddef>
#include <string>

namespace brivane {

struct ScriptToken {
  enum class Kind { word, string };

  Kind kind = Kind::word;
  std::string text;        // a word as written; a string decoded
  std::size_t offset = 0;  // the token's bytes in the script, quotes included
  std::size_t length = 0;
};

}  // namespace brivane
