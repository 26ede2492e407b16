#pragma once
// Sizes and rectangles of the layout engine, in points, origin at the top left of the container.

namespace brivane {

// An intrinsic size component that the item does not have.
inline constexpr double no_intrinsic_metric = -1;

struct LayoutSize {
  double width = 0;
  double height = 0;
  bool operator==(const LayoutSize&) const = default;
};

struct LayoutRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const LayoutRect&) const = default;
};

}  // namespace brivane
