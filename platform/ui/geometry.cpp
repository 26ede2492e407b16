#include "platform/ui/geometry.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

Point point_from_value(const Value& value) {
  if (!value.is_list() || value.as_list()->size() != 2 || !(*value.as_list())[0].is_number() ||
      !(*value.as_list())[1].is_number()) {
    throw TypeError("expected a pair of numbers, got " + inspect(value));
  }
  const List& pair = *value.as_list();
  return Point{pair[0].as_double(), pair[1].as_double()};
}

Value value_from_point(const Point& point) {
  return make_list({point.x, point.y});
}

Rect rect_from_value(const Value& value) {
  if (!value.is_list() || value.as_list()->size() != 2) {
    throw TypeError("expected a frame [[x, y], [width, height]], got " + inspect(value));
  }
  const List& pair = *value.as_list();
  try {
    Point origin = point_from_value(pair[0]);
    Point size = point_from_value(pair[1]);
    return Rect(origin, Size{size.x, size.y});
  } catch (const TypeError&) {
    throw TypeError("expected a frame [[x, y], [width, height]], got " + inspect(value));
  }
}

Value value_from_rect(const Rect& rect) {
  return make_list({value_from_point(rect.origin), make_list({rect.size.width, rect.size.height})});
}

}  // namespace brivane
