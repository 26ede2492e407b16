#pragma once
// Error messages as one diagnostic line.

#include <algorithm>
#include <string>

namespace brivane {

// The text with its line breaks turned into blanks and the blanks at either end removed (the
// construction error of a file entry is framed by line breaks).
inline std::string one_line(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace brivane
