#pragma once
// ScriptFailure: what a scriptable application throws when a command fails. It carries the error
// number, the short message and how much of the script the failure takes down with it.

#include <cstdint>
#include <string>

#include "platform/runtime/error.h"

namespace brivane {

class ScriptFailure : public Error {
 public:
  // line: only this command failed; the script goes on with its next line.
  // document: the open document is gone; the lines up to its "close" are skipped.
  // block: the application cannot go on; nothing more of its tell block runs, and the script
  //   goes on with the next block.
  // script: nothing more of the script runs.
  enum class Scope { line, document, block, script };

  ScriptFailure(std::int64_t number, const std::string& brief_message, Scope scope = Scope::line)
      : Error(brief_message), number_(number), scope_(scope) {}

  std::int64_t number() const { return number_; }
  std::string brief_message() const { return what(); }
  Scope scope() const { return scope_; }

 private:
  std::int64_t number_;
  Scope scope_;
};

}  // namespace brivane
