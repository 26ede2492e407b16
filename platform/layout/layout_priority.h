#pragma once
// Constraint priorities: 1000 must hold, anything from 1 to 999 is satisfied as well as it can be,
// higher priorities strictly before lower ones.

namespace brivane {

using LayoutPriority = double;

namespace layout_priority {
inline constexpr LayoutPriority required = 1000;
inline constexpr LayoutPriority default_high = 750;  // compression resistance
inline constexpr LayoutPriority drag_that_can_resize_window = 510;
inline constexpr LayoutPriority window_size_stay_put = 500;
inline constexpr LayoutPriority default_low = 250;  // content hugging
inline constexpr LayoutPriority fitting_size_compression = 50;

inline bool is_valid(LayoutPriority priority) {
  return priority >= 1 && priority <= required;
}
}  // namespace layout_priority

}  // namespace brivane
