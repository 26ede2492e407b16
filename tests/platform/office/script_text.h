#pragma once
// Script text as the converter writes it, for the tests.

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/text_forms.h"

namespace brivane::testing {

struct Target {
  std::string path;
  std::string format;  // the words after "as"; "iWork" writes a save line
};

inline std::string document_lines(const std::string& source, const std::vector<Target>& targets) {
  std::string text = "  open POSIX file " + quoted_form(source) + "\n";
  for (const auto& target : targets) {
    if (target.format == "iWork") {
      text += "  save document 1 in POSIX file " + quoted_form(target.path) + "\n";
    } else {
      text += "  export document 1 to POSIX file " + quoted_form(target.path) + " as " +
              target.format + "\n";
    }
  }
  return text + "  close document 1\n";
}

inline std::string tell_block(const std::string& application, const std::string& body,
                              bool quit = true) {
  return "tell application " + quoted_form(application) + "\n  activate\n" + body +
         (quit ? "quit \n" : "") + "end tell\n";
}

}  // namespace brivane::testing
