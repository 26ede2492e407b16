#include "platform/ui/graphics_context.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "platform/ui/qt_conversions.h"

namespace brivane {

GraphicsContext::GraphicsContext(QPainter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setBrush(Qt::NoBrush);
}

void GraphicsContext::set_fill_color(const Color& color) {
  painter_.setBrush(to_qcolor(color));
}

void GraphicsContext::set_stroke_color(const Color& color) {
  QPen pen = painter_.pen();
  pen.setColor(to_qcolor(color));
  painter_.setPen(pen);
}

void GraphicsContext::set_line_width(double width) {
  QPen pen = painter_.pen();
  pen.setWidthF(width);
  painter_.setPen(pen);
}

void GraphicsContext::set_line_dash(const std::vector<double>& pattern) {
  QPen pen = painter_.pen();
  if (pattern.empty()) {
    pen.setStyle(Qt::SolidLine);
  } else {
    // Qt measures dashes in line widths.
    const double width = pen.widthF() > 0 ? pen.widthF() : 1.0;
    QList<qreal> dashes;
    for (double d : pattern) dashes.append(d / width);
    if (dashes.size() % 2 == 1) dashes.append(dashes.back());
    pen.setDashPattern(dashes);
  }
  painter_.setPen(pen);
}

void GraphicsContext::fill_rect(const Rect& rect) {
  painter_.fillRect(to_qrectf(rect), painter_.brush());
}

void GraphicsContext::stroke_rect(const Rect& rect) {
  painter_.save();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(to_qrectf(rect));
  painter_.restore();
}

void GraphicsContext::fill_rounded_rect(const Rect& rect, double radius) {
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.drawRoundedRect(to_qrectf(rect), radius, radius);
  painter_.restore();
}

void GraphicsContext::stroke_rounded_rect(const Rect& rect, double radius) {
  painter_.save();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRoundedRect(to_qrectf(rect), radius, radius);
  painter_.restore();
}

void GraphicsContext::fill_ellipse(const Rect& rect) {
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.drawEllipse(to_qrectf(rect));
  painter_.restore();
}

void GraphicsContext::stroke_ellipse(const Rect& rect) {
  painter_.save();
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(to_qrectf(rect));
  painter_.restore();
}

void GraphicsContext::stroke_line(Point from, Point to) {
  painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void GraphicsContext::draw_text(std::string_view text, const Rect& rect, const Font& font,
                                const Color& color, TextAlignment alignment) {
  painter_.save();
  painter_.setFont(to_qfont(font));
  painter_.setPen(to_qcolor(color));
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (alignment == TextAlignment::right) horizontal = Qt::AlignRight;
  if (alignment == TextAlignment::center) horizontal = Qt::AlignHCenter;
  painter_.drawText(to_qrectf(rect), static_cast<int>(horizontal | Qt::AlignVCenter),
                    to_qstring(text));
  painter_.restore();
}

void GraphicsContext::draw_image(const Image& image, const Rect& rect, double opacity) {
  if (!image.is_valid()) return;
  painter_.save();
  painter_.setOpacity(opacity);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.drawImage(to_qrectf(rect), image.qimage());
  painter_.restore();
}

Size GraphicsContext::text_size(std::string_view text, const Font& font) {
  QFontMetricsF metrics(to_qfont(font));
  return Size{metrics.horizontalAdvance(to_qstring(text)), metrics.height()};
}

}  // namespace brivane
