#pragma once
// has_visible_text: whether UTF-8 text holds anything a reader would see: a character other than
// white space, line and paragraph breaks, and the placeholders of objects and fields.

#include <string_view>

namespace brivane {

bool has_visible_text(std::string_view utf8);

}  // namespace brivane
