#pragma once
// Color: a colour that views draw with. System colours follow the application's palette at the
// moment they are used, so a theme change reaches them; other colours are fixed RGBA values.
// Colours are objects so that view-configuration records can carry them.

#include <memory>
#include <string>

#include "platform/runtime/object.h"

namespace brivane {

class Color : public Object {
  BRIVANE_CLASS_NAME(Color)
 public:
  // The palette roles behind the system colours.
  enum class SystemRole {
    none,
    control_text,
    disabled_control_text,
    secondary_label,
    text,
    text_background,
    window_background,
    control_background,
    separator,
    selected_content_background,
    link,
  };

  // Components from 0 to 1.
  static std::shared_ptr<Color> rgb(double red, double green, double blue, double alpha = 1.0);
  static std::shared_ptr<Color> white(double white, double alpha = 1.0);
  static std::shared_ptr<Color> system(SystemRole role);

  static std::shared_ptr<Color> control_text() { return system(SystemRole::control_text); }
  static std::shared_ptr<Color> disabled_control_text() {
    return system(SystemRole::disabled_control_text);
  }
  static std::shared_ptr<Color> secondary_label() { return system(SystemRole::secondary_label); }
  static std::shared_ptr<Color> window_background() {
    return system(SystemRole::window_background);
  }
  static std::shared_ptr<Color> control_background() {
    return system(SystemRole::control_background);
  }
  static std::shared_ptr<Color> separator() { return system(SystemRole::separator); }
  static std::shared_ptr<Color> selected_content_background() {
    return system(SystemRole::selected_content_background);
  }
  static std::shared_ptr<Color> black() { return rgb(0, 0, 0); }
  static std::shared_ptr<Color> clear() { return rgb(0, 0, 0, 0); }

  Color(SystemRole role, double red, double green, double blue, double alpha);

  SystemRole role() const { return role_; }
  bool is_system() const { return role_ != SystemRole::none; }
  // For a system colour, the components it has in the current palette.
  double red() const;
  double green() const;
  double blue() const;
  double alpha() const;

  bool is_equal(const Color& other) const;
  std::string to_s() const override;

 private:
  SystemRole role_;
  double red_, green_, blue_, alpha_;
};

}  // namespace brivane
