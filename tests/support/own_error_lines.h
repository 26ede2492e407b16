#pragma once
// The error output of a brivane process without the warnings Qt itself may print while the
// process ends: under load, Qt's D-Bus thread can still read a message after Qt's registry of
// D-Bus types is gone, and says so ("Trying to construct an instance of an invalid type…").
// Tests compare what Brivane writes; those lines are not Brivane's.

#include <sstream>
#include <string>

namespace brivane {

inline std::string own_error_lines(const std::string& err) {
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Trying to construct an instance of an invalid type", 0) == 0) continue;
    kept += line + "\n";
  }
  if (!err.empty() && err.back() != '\n' && !kept.empty()) kept.pop_back();
  return kept;
}

}  // namespace brivane
