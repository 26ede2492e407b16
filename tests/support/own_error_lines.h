#pragma once
// The lines a brivane process writes on its error output itself: each begins with "brivane: ",
// or is the hint that follows a usage error. Whatever else appears there is not Brivane's: Qt
// warns when XDG_RUNTIME_DIR is not set, and under load its D-Bus thread can still read a
// message after Qt's registry of D-Bus types is gone while the process ends. Tests compare
// Brivane's lines only.

#include <sstream>
#include <string>

namespace brivane {

inline std::string own_error_lines(const std::string& err) {
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("brivane: ") || line.starts_with("Try 'brivane --help'"))
      kept += line + "\n";
  }
  return kept;
}

}  // namespace brivane
