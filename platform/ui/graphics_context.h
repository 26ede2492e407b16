#pragma once
// GraphicsContext: what a view draws with inside its draw step. Coordinates are the view's
// bounds (origin at the top-left corner, y downwards).

#include <string_view>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

class QPainter;

namespace brivane {

enum class TextAlignment { left = 0, right = 1, center = 2, justified = 3, natural = 4 };

class GraphicsContext {
 public:
  explicit GraphicsContext(QPainter& painter);

  void set_fill_color(const Color& color);
  void set_stroke_color(const Color& color);
  void set_line_width(double width);
  // Lengths of dashes and gaps, alternating; empty for a solid line.
  void set_line_dash(const std::vector<double>& pattern);

  void fill_rect(const Rect& rect);
  void stroke_rect(const Rect& rect);
  void fill_rounded_rect(const Rect& rect, double radius);
  void stroke_rounded_rect(const Rect& rect, double radius);
  void fill_ellipse(const Rect& rect);
  void stroke_ellipse(const Rect& rect);
  void stroke_line(Point from, Point to);
  // Text on one line, vertically centred in rect, clipped to it.
  void draw_text(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                 TextAlignment alignment = TextAlignment::left);
  // The image scaled into rect.
  void draw_image(const Image& image, const Rect& rect, double opacity = 1.0);

  // The size a one-line text takes in the font.
  static Size text_size(std::string_view text, const Font& font);

  QPainter& painter() { return painter_; }

 private:
  QPainter& painter_;
};

}  // namespace brivane
