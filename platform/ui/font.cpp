#include "platform/ui/font.h"

#include "platform/runtime/text_forms.h"

namespace brivane {

Font::Font(std::string family, double size, bool bold)
    : Font(std::move(family), size, bold ? FontWeight::bold : FontWeight::regular) {}

Font::Font(std::string family, double size, FontWeight weight)
    : family_(std::move(family)), size_(size), weight_(weight) {}

std::shared_ptr<Font> Font::system_font(double size) {
  return std::make_shared<Font>("", size, false);
}

std::shared_ptr<Font> Font::bold_system_font(double size) {
  return std::make_shared<Font>("", size, true);
}

std::shared_ptr<Font> Font::system_font_of_weight(double size, FontWeight weight) {
  return std::make_shared<Font>("", size, weight);
}

std::shared_ptr<Font> Font::label_font(double size) {
  return system_font(size);
}

std::shared_ptr<Font> Font::named(const std::string& family, double size) {
  return std::make_shared<Font>(family, size, false);
}

std::string Font::to_s() const {
  return "Font(" + (family_.empty() ? std::string("system") : family_) + ", " +
         geometry_number_text(size_) +
         (weight_ == FontWeight::bold       ? ", bold)"
          : weight_ == FontWeight::semibold ? ", semibold)"
                                            : ")");
}

}  // namespace brivane
