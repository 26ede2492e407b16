#include "platform/ui/font.h"

#include "platform/runtime/text_forms.h"

namespace brivane {

Font::Font(std::string family, double size, bool bold)
    : family_(std::move(family)), size_(size), bold_(bold) {}

std::shared_ptr<Font> Font::system_font(double size) {
  return std::make_shared<Font>("", size, false);
}

std::shared_ptr<Font> Font::bold_system_font(double size) {
  return std::make_shared<Font>("", size, true);
}

std::shared_ptr<Font> Font::label_font(double size) {
  return system_font(size);
}

std::shared_ptr<Font> Font::named(const std::string& family, double size) {
  return std::make_shared<Font>(family, size, false);
}

std::string Font::to_s() const {
  return "Font(" + (family_.empty() ? std::string("system") : family_) + ", " +
         geometry_number_text(size_) + (bold_ ? ", bold)" : ")");
}

}  // namespace brivane
