#pragma once
// QVColor: the toolkit's colours for inspector panels. They follow the desktop's palette, so a
// light or dark theme reaches the panels without code of their own.

#include <memory>

#include "platform/ui/color.h"

namespace brivane {

class QVColor {
 public:
  // The text of section titles and labels in an inspector.
  static std::shared_ptr<Color> inspector_text_color();
};

}  // namespace brivane
