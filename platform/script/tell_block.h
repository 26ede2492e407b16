#pragma once
// TellBlock: "tell application …" up to its "end tell", with the commands between.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/script/script_statement.h"

namespace brivane {

struct TellBlock {
  std::string application;  // the decoded application text
  std::size_t offset = 0;   // the "tell" line, without its line feed
  std::size_t length = 0;
  std::vector<ScriptStatement> statements;
};

}  // namespace brivane
