#pragma once
// The attributes, relations and axes a layout constraint is written in. The numbers are the ones
// the constraint dump prints, so they stay fixed.

#include <string_view>

namespace brivane {

enum class LayoutAttribute {
  not_an_attribute = 0,
  left = 1,
  right = 2,
  top = 3,
  bottom = 4,
  leading = 5,
  trailing = 6,
  width = 7,
  height = 8,
  center_x = 9,
  center_y = 10,
  last_baseline = 11,
  first_baseline = 12,
};

enum class LayoutRelation { less_than_or_equal = -1, equal = 0, greater_than_or_equal = 1 };

enum class LayoutAxis { horizontal = 0, vertical = 1 };

// "leading", "centerX", "lastBaseline": the names the constraint descriptions use.
std::string_view attribute_name(LayoutAttribute attribute);
// "<=", "==", ">=".
std::string_view relation_symbol(LayoutRelation relation);

bool is_size_attribute(LayoutAttribute attribute);
// Leading and trailing follow the reading direction; every other attribute is absolute.
bool is_directional_attribute(LayoutAttribute attribute);
LayoutAxis axis_of(LayoutAttribute attribute);

}  // namespace brivane
