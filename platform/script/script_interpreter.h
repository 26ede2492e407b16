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
// text and no application. Each document the script opens is told finished once, when its lines
// are done or given up with its block; not when the script is stopped.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/script/block_documents.h"
#include "platform/script/script_application.h"
#include "platform/script/script_application_registry.h"
#include "platform/script/script_executor.h"
#include "platform/script/script_failure.h"
#include "platform/script/tell_block.h"

namespace brivane {

class ScriptInterpreter : public ScriptExecutor {
 public:
  // How a run of lines ends: the block goes on, the block ends, or the script ends.
  enum class Outcome { go_on, end_block, end_script };

  explicit ScriptInterpreter(ScriptApplicationRegistry& registry) : registry_(registry) {}

  std::vector<ScriptErrorRecord> run(const std::string& script) override;

  // Runs the statements [begin, end) of a block on the application, appending its errors. Safe
  // to call from several threads at once, each with an application of its own.
  static Outcome run_statements(ScriptApplication& application,
                                const std::vector<ScriptStatement>& statements,
                                BlockDocuments::Range range,
                                std::vector<ScriptErrorRecord>& errors);

 protected:
  // Called before the block's first line and after its last (also when it ends early): a
  // subclass that shares documents out may get ready meanwhile. Called on the thread that
  // called run().
  virtual void block_begins(const TellBlock& /*block*/, const BlockDocuments& /*documents*/) {}
  virtual void block_ended() {}
  // Runs the block's documents, one after another on the application; a subclass may share
  // them out. Called on the thread that called run().
  virtual Outcome run_documents(const TellBlock& block, const BlockDocuments& documents,
                                ScriptApplication& application,
                                std::vector<ScriptErrorRecord>& errors);
  // Tells the hook that the script is done with one more document.
  void document_finished(const std::string& path);
  // Tells every document of the block from the first not yet run on as given up.
  void documents_given_up(const BlockDocuments& documents, std::size_t first);

 private:
  // false when the script must end.
  bool run_block(const TellBlock& block, std::vector<ScriptErrorRecord>& errors);

  ScriptApplicationRegistry& registry_;
  std::size_t documents_finished_ = 0;
  std::size_t documents_total_ = 0;
};

}  // namespace brivane
