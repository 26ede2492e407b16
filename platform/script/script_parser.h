#pragma once
// ScriptParser: reads a whole script of the converter's language into its "tell" blocks before
// anything runs, so a script with a syntax error runs nothing. The language, one command a line:
//
//   tell application "<text>"
//     activate
//     open POSIX file "<path>"
//     save document 1 in POSIX file "<path>"
//     export document 1 to POSIX file "<path>" as <words>
//     close document 1
//     quit
//   end tell
//
// Keywords are matched without regard to letter case; blanks are spaces and tabs; empty lines
// are allowed. Anything else throws ScriptSyntaxError.

#include <string_view>
#include <vector>

#include "platform/script/tell_block.h"

namespace brivane {

class ScriptParser {
 public:
  std::vector<TellBlock> parse(std::string_view script) const;
};

}  // namespace brivane
