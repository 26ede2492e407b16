#pragma once
// Pasteboard: the desktop's clipboard. Files go on it as file managers put them: their paths as
// text, one a line, for text fields and terminals, and their URIs (text/uri-list) for programs
// that take files.

#include <string>
#include <vector>

namespace brivane {

class Pasteboard {
 public:
  static void write_file_paths(const std::vector<std::string>& paths);
};

}  // namespace brivane
