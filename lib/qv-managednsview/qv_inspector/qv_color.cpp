/*
 * Inspector text takes the same color as the text of controls.
 */
#include "lib/qv-managednsview/qv_inspector/qv_color.h"

namespace brivane {

std::shared_ptr<Color> QVColor::inspector_text_color() {
  return Color::control_text();
}

}  // namespace brivane
