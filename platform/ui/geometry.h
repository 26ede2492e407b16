#pragma once
// Geometry of views and windows. Coordinates grow rightwards and downwards (as Qt draws), with
// the origin at the top-left corner of the superview (for frames), of the view itself (for
// bounds) or of the screen (for window frames). Values are doubles; Qt places widgets on whole
// pixels, so a frame is shown rounded while the exact value given is kept for reading back.

#include <cmath>

#include "platform/runtime/value.h"

#include "platform/layout/layout_geometry.h"
#include "platform/layout/layout_priority.h"

namespace brivane {

struct Point {
  double x = 0;
  double y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point o, Size s) : origin(o), size(s) {}
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

  double min_x() const { return origin.x; }
  double min_y() const { return origin.y; }
  double max_x() const { return origin.x + size.width; }
  double max_y() const { return origin.y + size.height; }
  double mid_x() const { return origin.x + size.width / 2; }
  double mid_y() const { return origin.y + size.height / 2; }
  bool is_empty() const { return size.width <= 0 || size.height <= 0; }
  bool contains(Point p) const {
    return p.x >= min_x() && p.x < max_x() && p.y >= min_y() && p.y < max_y();
  }
  Rect inset(double dx, double dy) const {
    return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
  }
  bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// The platform's numbers: horizontal 0, vertical 1.
enum class Orientation { horizontal = 0, vertical = 1 };

// no_intrinsic_metric and the layout priorities are the layout engine's own, so that views and
// constraints can be used together.

// Records carry frames as a pair of pairs [[x, y], [width, height]]. Throws TypeError for any
// other shape.
Rect rect_from_value(const Value& value);
Value value_from_rect(const Rect& rect);
// A pair [a, b] of numbers; throws TypeError for any other shape.
Point point_from_value(const Value& value);
Value value_from_point(const Point& point);

}  // namespace brivane
