#pragma once
// ConvertibilityOracle: what the file list asks whether a file can be converted. The application
// delegate installs itself (answering through its current conversion controller) at start-up;
// tests install a fake. The file list holds no converter of its own, so a restart that makes a
// new converter is followed without any notice.

#include <string>

namespace brivane {

class ConvertibilityOracle {
 public:
  virtual ~ConvertibilityOracle() = default;
  // True when the file-type table has an entry with conversion formats whose pattern matches
  // somewhere in path.
  virtual bool is_convertible_file(const std::string& path) = 0;

  // The oracle in use, or nullptr when none is installed. The caller keeps the oracle alive
  // while it is installed; installing nullptr removes it.
  static ConvertibilityOracle* installed();
  static void install(ConvertibilityOracle* oracle);
};

}  // namespace brivane
