#pragma once
// ScriptLexer: splits one line of a script into words and string literals. A string literal is
// decoded as the exact inverse of the quoted form in which the converter writes texts: '\"' and
// '\\', the letter escapes \a \b \t \n \v \f \r \e, "\xHH" per byte (either case) and "\#" for
// "#". Anything else throws ScriptSyntaxError with the range of the offending text.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/script/script_token.h"

namespace brivane {

class ScriptLexer {
 public:
  explicit ScriptLexer(std::string_view script) : script_(script) {}

  // The tokens of script[begin, end); end is the line's end, its line feed excluded.
  std::vector<ScriptToken> tokens(std::size_t begin, std::size_t end) const;

 private:
  ScriptToken word(std::size_t& pos, std::size_t end) const;
  ScriptToken string_literal(std::size_t& pos, std::size_t end) const;
  char escaped_character(std::size_t& pos, std::size_t end) const;

  std::string_view script_;
};

}  // namespace brivane
