#pragma once
// Font: the typeface and size of a control's text. Sizes are in points of 1/72 inch at the
// platform's usual 72 points per logical inch, so a 12-point font is 12 logical pixels high on
// screen, whatever the desktop's DPI setting says about Qt's own points.

#include <memory>
#include <string>

#include "platform/runtime/object.h"

namespace brivane {

// The strokes of a typeface, from the platform's named weights that Brivane uses.
enum class FontWeight { regular, semibold, bold };

class Font : public Object {
  BRIVANE_CLASS_NAME(Font)
 public:
  // The platform's standard sizes.
  static constexpr double system_font_size = 13;
  static constexpr double small_system_font_size = 11;
  static constexpr double label_font_size = 10;

  // The desktop's user-interface family at the given size.
  static std::shared_ptr<Font> system_font(double size = system_font_size);
  static std::shared_ptr<Font> bold_system_font(double size = system_font_size);
  static std::shared_ptr<Font> system_font_of_weight(double size, FontWeight weight);
  static std::shared_ptr<Font> label_font(double size = label_font_size);
  // A named family; an unknown family falls back to the system family when drawn.
  static std::shared_ptr<Font> named(const std::string& family, double size);

  Font(std::string family, double size, bool bold);
  Font(std::string family, double size, FontWeight weight);

  // Empty for the system family.
  const std::string& family() const { return family_; }
  double point_size() const { return size_; }
  bool is_bold() const { return weight_ == FontWeight::bold; }
  FontWeight weight() const { return weight_; }

  std::string to_s() const override;

 private:
  std::string family_;
  double size_;
  FontWeight weight_;
};

}  // namespace brivane
