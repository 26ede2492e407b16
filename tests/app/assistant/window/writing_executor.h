#pragma once
// A stand-in for the office behind the scripts: it reads each script as the office does (open a
// document, export or save it to targets, close it), writes every export target as a small file,
// and tells its listener each time it is done with a document. A document whose name holds
// "Damaged", and every iWork save, fails with an error record instead of an output.

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/script/script_executor.h"

namespace brivane::test {

class WritingExecutor : public ScriptExecutor {
 public:
  std::vector<ScriptErrorRecord> run(const std::string& script) override {
    scripts.push_back(script);
    std::vector<ScriptErrorRecord> errors;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < script.size();) {
      const std::size_t end = script.find('\n', at);
      lines.push_back(script.substr(at, end - at));
      at = end == std::string::npos ? script.size() : end + 1;
    }
    std::size_t total = 0;
    for (const auto& line : lines) total += line.starts_with("  open ");
    std::size_t finished = 0;
    std::string document;
    for (const auto& line : lines) {
      if (line.starts_with("  open ")) {
        document = quoted(line);
      } else if (line.starts_with("  export ") || line.starts_with("  save ")) {
        if (document.find("Damaged") != std::string::npos || line.starts_with("  save ")) {
          ScriptErrorRecord error;
          error.message = "cannot convert " + document;
          error.brief_message = error.message;
          error.number = -1708;
          errors.push_back(error);
        } else {
          std::ofstream(quoted(line)) << "converted";
        }
      } else if (line.starts_with("  close ")) {
        tell_document_finished(document, ++finished, total);
        if (on_document) on_document(document, finished, total);
      }
    }
    return errors;
  }

  // Called after the listener has heard of a finished document.
  std::function<void(const std::string&, std::size_t, std::size_t)> on_document;
  std::vector<std::string> scripts;

 private:
  // The first quoted path of a script line, unescaped.
  static std::string quoted(const std::string& line) {
    std::string out;
    std::size_t i = line.find('"') + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      out += line[i];
    }
    return out;
  }
};

}  // namespace brivane::test
