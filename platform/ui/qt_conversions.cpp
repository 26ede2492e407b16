/*
 * Builds Qt colours and fonts from the platform layer's own, reading the application's palette and
 * default font at each call, so a result reflects the settings of that moment and does not follow
 * later changes.
 */
#include "platform/ui/qt_conversions.h"

#include <QApplication>
#include <QPalette>

namespace brivane {

namespace {

// The colour group is named explicitly, so the result doesn't depend on which window is active.
// The role none yields an invalid QColor.
QColor palette_color(Color::SystemRole role) {
  const QPalette palette = QApplication::palette();
  switch (role) {
    case Color::SystemRole::control_text:
      return palette.color(QPalette::Active, QPalette::WindowText);
    case Color::SystemRole::disabled_control_text:
      return palette.color(QPalette::Disabled, QPalette::WindowText);
    case Color::SystemRole::secondary_label:
      return palette.color(QPalette::Active, QPalette::PlaceholderText);
    case Color::SystemRole::text:
      return palette.color(QPalette::Active, QPalette::Text);
    case Color::SystemRole::text_background:
      return palette.color(QPalette::Active, QPalette::Base);
    case Color::SystemRole::window_background:
      return palette.color(QPalette::Active, QPalette::Window);
    case Color::SystemRole::control_background:
      return palette.color(QPalette::Active, QPalette::Button);
    case Color::SystemRole::separator:
      return palette.color(QPalette::Active, QPalette::Mid);
    case Color::SystemRole::selected_content_background:
      return palette.color(QPalette::Active, QPalette::Highlight);
    case Color::SystemRole::link:
      return palette.color(QPalette::Active, QPalette::Link);
    case Color::SystemRole::none:
      break;
  }
  return QColor();
}

}  // namespace

QColor to_qcolor(const Color& color) {
  // System colours are resolved by role before their components are looked at.
  if (color.is_system()) return palette_color(color.role());
  return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                          static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

// Starts from the application font, so an empty family keeps the default one. The point size is
// used as a pixel size, rounded and held to at least 1 because Qt rejects smaller pixel sizes:
// 13.4 gives 13 and 0.3 gives 1.
QFont to_qfont(const Font& font) {
  QFont f = QApplication::font();
  if (!font.family().empty()) f.setFamily(QString::fromStdString(font.family()));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.point_size()))));
  f.setWeight(font.weight() == FontWeight::bold       ? QFont::Bold
              : font.weight() == FontWeight::semibold ? QFont::DemiBold
                                                      : QFont::Normal);
  return f;
}

}  // namespace brivane
