/*
 * Maps attributes and relations to their printed text and sorts attributes into sizes, directional
 * ones and axes, which the constraint checks and the solver rely on. The functions keep no state,
 * and the names are views of string literals, so they stay valid for the whole run.
 */
#include "platform/layout/layout_attribute.h"

namespace brivane {

std::string_view attribute_name(LayoutAttribute attribute) {
  // With no default label, a compiler can warn when a new enumerator has no name here. A value
  // outside the enumeration gets the last return.
  switch (attribute) {
    case LayoutAttribute::left:
      return "left";
    case LayoutAttribute::right:
      return "right";
    case LayoutAttribute::top:
      return "top";
    case LayoutAttribute::bottom:
      return "bottom";
    case LayoutAttribute::leading:
      return "leading";
    case LayoutAttribute::trailing:
      return "trailing";
    case LayoutAttribute::width:
      return "width";
    case LayoutAttribute::height:
      return "height";
    case LayoutAttribute::center_x:
      return "centerX";
    case LayoutAttribute::center_y:
      return "centerY";
    case LayoutAttribute::last_baseline:
      return "lastBaseline";
    case LayoutAttribute::first_baseline:
      return "firstBaseline";
    case LayoutAttribute::not_an_attribute:
      break;
  }
  return "notAnAttribute";
}

std::string_view relation_symbol(LayoutRelation relation) {
  switch (relation) {
    case LayoutRelation::less_than_or_equal:
      return "<=";
    case LayoutRelation::greater_than_or_equal:
      return ">=";
    case LayoutRelation::equal:
      // Equality shares the final return with values outside the enumeration.
      break;
  }
  return "==";
}

bool is_size_attribute(LayoutAttribute attribute) {
  return attribute == LayoutAttribute::width || attribute == LayoutAttribute::height;
}

bool is_directional_attribute(LayoutAttribute attribute) {
  return attribute == LayoutAttribute::leading || attribute == LayoutAttribute::trailing;
}

LayoutAxis axis_of(LayoutAttribute attribute) {
  switch (attribute) {
    case LayoutAttribute::top:
    case LayoutAttribute::bottom:
    case LayoutAttribute::height:
    case LayoutAttribute::center_y:
    case LayoutAttribute::last_baseline:
    case LayoutAttribute::first_baseline:
      return LayoutAxis::vertical;
    // not_an_attribute lands here too and counts as horizontal, so callers must rule it out first,
    // as check_pairing does.
    default:
      return LayoutAxis::horizontal;
  }
}

}  // namespace brivane
