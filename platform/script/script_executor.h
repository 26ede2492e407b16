#pragma once
// ScriptExecutor: runs one automation script synchronously and hands back every error it met, in
// order; an empty list means the script succeeded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brivane {

struct ScriptErrorRecord {
  std::string message;           // the full message
  std::string brief_message;     // a short message
  std::int64_t number = 0;       // see ScriptErrorNumber
  std::string app_name;          // the application the failing line addressed
  std::size_t range_offset = 0;  // the failing line within the script text (bytes)
  std::size_t range_length = 0;
};

class ScriptExecutor {
 public:
  virtual ~ScriptExecutor() = default;
  virtual std::vector<ScriptErrorRecord> run(const std::string& script) = 0;
};

}  // namespace brivane
