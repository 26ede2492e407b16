#pragma once
// ScriptStatement: one command line inside a "tell" block.

#include <cstddef>
#include <string>

namespace brivane {

struct ScriptStatement {
  enum class Kind { activate, open, save, export_document, close, quit };

  Kind kind = Kind::activate;
  std::string path;        // open, save, export: the decoded POSIX path
  std::string format;      // export: the words after "as", single-spaced; empty when none
  std::size_t offset = 0;  // the whole line, without its line feed
  std::size_t length = 0;
};

}  // namespace brivane
