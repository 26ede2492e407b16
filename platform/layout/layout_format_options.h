#pragma once
// Options of a visual-format string: which attribute every view of the string shares (one bit per
// attribute, bit n for attribute number n) and in which direction a horizontal string reads.

#include <cstdint>

namespace brivane {

using LayoutFormatOptions = std::uint32_t;

namespace layout_format {
inline constexpr LayoutFormatOptions align_all_left = 1u << 1;
inline constexpr LayoutFormatOptions align_all_right = 1u << 2;
inline constexpr LayoutFormatOptions align_all_top = 1u << 3;
inline constexpr LayoutFormatOptions align_all_bottom = 1u << 4;
inline constexpr LayoutFormatOptions align_all_leading = 1u << 5;
inline constexpr LayoutFormatOptions align_all_trailing = 1u << 6;
inline constexpr LayoutFormatOptions align_all_center_x = 1u << 9;
inline constexpr LayoutFormatOptions align_all_center_y = 1u << 10;
inline constexpr LayoutFormatOptions align_all_last_baseline = 1u << 11;
inline constexpr LayoutFormatOptions align_all_baseline = align_all_last_baseline;
inline constexpr LayoutFormatOptions align_all_first_baseline = 1u << 12;
inline constexpr LayoutFormatOptions alignment_mask = 0xFFFF;

inline constexpr LayoutFormatOptions direction_leading_to_trailing = 0u << 16;
inline constexpr LayoutFormatOptions direction_left_to_right = 1u << 16;
inline constexpr LayoutFormatOptions direction_right_to_left = 2u << 16;
inline constexpr LayoutFormatOptions direction_mask = 3u << 16;
}  // namespace layout_format

}  // namespace brivane
