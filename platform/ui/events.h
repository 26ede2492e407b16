#pragma once
// What views are told about mouse clicks and drags.

#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace brivane {

// Modifier keys held during an event, as bit flags.
namespace modifier_flags {
inline constexpr unsigned shift = 1u << 17;
inline constexpr unsigned control = 1u << 18;
inline constexpr unsigned option = 1u << 19;
inline constexpr unsigned command = 1u << 20;
}  // namespace modifier_flags

struct MouseEvent {
  Point location;  // in the receiving view's bounds
  int click_count = 1;
  unsigned modifiers = 0;
  bool is_right_button = false;
};

// What a drop may do with the dragged items, as bit flags (the platform's numbers).
namespace drag_operation {
inline constexpr unsigned none = 0;
inline constexpr unsigned copy = 1;
inline constexpr unsigned link = 2;
inline constexpr unsigned generic = 4;
inline constexpr unsigned move = 16;
}  // namespace drag_operation

struct DraggingInfo {
  std::vector<std::string> file_names;  // absolute paths of dragged local files and folders
  Point location;                       // in the receiving view's bounds
  unsigned source_operation_mask = drag_operation::copy;
};

}  // namespace brivane
