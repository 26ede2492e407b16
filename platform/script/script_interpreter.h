#pragma once
// ScriptInterpreter: runs a script of the converter's language against the applications a
// registry makes. A failing line never stops the others unless it has to:
// - a failing save or export records its error and the block goes on with its next line;
// - a failing open records its error and skips the rest of its open … close lines;
// - a failure that loses the open document (the application crashed or hung) skips the same way;
// - an application text that names nothing records its error and skips its block;
// - a failing activate or a failure that leaves the application unusable ends its block, and
//   the script goes on with the next block;
// - a syntax error ends the script before anything runs;
// - a stop of the run (RunStop) ends the script before its next line, with one error saying so.
// Every error is handed back in order. Error records carry the application's name and the range
// of the failing command's text on its line; a syntax error carries the range of the offending
// text and no application.

#include <string>
#include <vector>

#include "platform/script/script_application_registry.h"
#include "platform/script/script_executor.h"
#include "platform/script/script_failure.h"
#include "platform/script/tell_block.h"

namespace brivane {

class ScriptInterpreter : public ScriptExecutor {
 public:
  explicit ScriptInterpreter(ScriptApplicationRegistry& registry) : registry_(registry) {}

  std::vector<ScriptErrorRecord> run(const std::string& script) override;

 private:
  // false when the script must end.
  bool run_block(const TellBlock& block, std::vector<ScriptErrorRecord>& errors);

  ScriptApplicationRegistry& registry_;
};

}  // namespace brivane
