/*
 * Represents a colour either as fixed RGBA components or as a system role. The component getters
 * of a role convert through to_qcolor on each call instead of reading the stored numbers, while a
 * fixed colour returns exactly what it was given. Equality and the text form follow the same
 * split, so both depend on the role alone for system colours.
 */
#include "platform/ui/color.h"

#include <QColor>

#include "platform/runtime/text_forms.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

namespace {

// The switch has no default, so compilers that warn about unhandled enumerators point out a new
// role without a name here.
const char* role_name(Color::SystemRole role) {
  switch (role) {
    case Color::SystemRole::control_text:
      return "control_text";
    case Color::SystemRole::disabled_control_text:
      return "disabled_control_text";
    case Color::SystemRole::secondary_label:
      return "secondary_label";
    case Color::SystemRole::text:
      return "text";
    case Color::SystemRole::text_background:
      return "text_background";
    case Color::SystemRole::window_background:
      return "window_background";
    case Color::SystemRole::control_background:
      return "control_background";
    case Color::SystemRole::separator:
      return "separator";
    case Color::SystemRole::selected_content_background:
      return "selected_content_background";
    case Color::SystemRole::link:
      return "link";
    case Color::SystemRole::none:
      break;
  }
  return "";
}

}  // namespace

Color::Color(SystemRole role, double red, double green, double blue, double alpha)
    : role_(role), red_(red), green_(green), blue_(blue), alpha_(alpha) {}

std::shared_ptr<Color> Color::rgb(double red, double green, double blue, double alpha) {
  return std::make_shared<Color>(SystemRole::none, red, green, blue, alpha);
}

std::shared_ptr<Color> Color::white(double white, double alpha) {
  // Equal components make a grey: white(0.5) is the same as rgb(0.5, 0.5, 0.5).
  return rgb(white, white, white, alpha);
}

std::shared_ptr<Color> Color::system(SystemRole role) {
  // The black stored here is only a filler that the getters skip for a real role. With
  // SystemRole::none it would count, giving a fixed opaque black.
  return std::make_shared<Color>(role, 0, 0, 0, 1);
}

double Color::red() const {
  return is_system() ? to_qcolor(*this).redF() : red_;
}
double Color::green() const {
  return is_system() ? to_qcolor(*this).greenF() : green_;
}
double Color::blue() const {
  return is_system() ? to_qcolor(*this).blueF() : blue_;
}
double Color::alpha() const {
  return is_system() ? to_qcolor(*this).alphaF() : alpha_;
}

bool Color::is_equal(const Color& other) const {
  // If either side is a system colour, only the roles are compared. A system colour therefore
  // differs from a fixed one even when both look the same in the current palette.
  if (is_system() || other.is_system()) return role_ == other.role_;
  return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
         alpha_ == other.alpha_;
}

std::string Color::to_s() const {
  // A role prints by name, as in "Color(link)", so its text does not change with the theme.
  if (is_system()) return std::string("Color(") + role_name(role_) + ")";
  return "Color(" + geometry_number_text(red_) + ", " + geometry_number_text(green_) + ", " +
         geometry_number_text(blue_) + ", " + geometry_number_text(alpha_) + ")";
}

}  // namespace brivane
