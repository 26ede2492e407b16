#pragma once
// LayoutError: a refused visual format or an illegal constraint. Like the platform's exceptions it
// carries a short name and a reason; the layer above prints both.

#include <string>

#include "platform/runtime/error.h"

namespace brivane {

class LayoutError : public Error {
 public:
  LayoutError(std::string name, std::string reason);

  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

  // The reason of a refused format: the message, the format, and a caret under the character at
  // `position` (one past the end when the format ended too early).
  static std::string format_reason(const std::string& message, const std::string& format,
                                   std::size_t position);

 private:
  std::string name_;
  std::string reason_;
};

}  // namespace brivane
