#pragma once
// ScriptSyntaxError: the script text is not in the converter's script language. It names the
// offending text by its byte range in the script.

#include <cstddef>
#include <string>

#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {

class ScriptSyntaxError : public ScriptFailure {
 public:
  ScriptSyntaxError(const std::string& message, std::size_t offset, std::size_t length)
      : ScriptFailure(script_error_syntax, message, Scope::script),
        offset_(offset),
        length_(length) {}

  std::size_t offset() const { return offset_; }
  std::size_t length() const { return length_; }

 private:
  std::size_t offset_;
  std::size_t length_;
};

}  // namespace brivane
