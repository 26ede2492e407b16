/*
 * Joins name and reason into the base error's message and keeps both for separate reading.
 */
#include "platform/layout/layout_error.h"

namespace brivane {

LayoutError::LayoutError(std::string name, std::string reason)
    : Error(name + ": " + reason, Kind::argument),
      name_(std::move(name)),
      reason_(std::move(reason)) {}

std::string LayoutError::format_reason(const std::string& message, const std::string& format,
                                       std::size_t position) {
  // Position 3 gives three spaces, so the caret stands under the fourth character.
  return message + "\n" + format + "\n" + std::string(position, ' ') + "^";
}

}  // namespace brivane
