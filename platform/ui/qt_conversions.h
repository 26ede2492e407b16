/*
 * Small inline conversions of text and rectangles, along with the declarations of the colour and
 * font ones; text crosses as UTF-8 in both directions.
 */
#pragma once
// Conversions between the platform layer's types and Qt's, for the sources of platform/ui only.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace brivane {

// The length is passed along, so the view needs no terminating zero.
inline QString to_qstring(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string from_qstring(const QString& text) {
  return text.toUtf8().toStdString();
}

// Origin and size are rounded separately, so the right edge may differ from the rounded exact
// edge: x 0.4 with width 10.4 gives 0 and 10, though the edge lies at 10.8.
inline QRect to_qrect(const Rect& r) {
  return QRect(static_cast<int>(std::lround(r.origin.x)), static_cast<int>(std::lround(r.origin.y)),
               static_cast<int>(std::lround(r.size.width)),
               static_cast<int>(std::lround(r.size.height)));
}
inline QRectF to_qrectf(const Rect& r) {
  return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height);
}
// Uses width() and height(), because QRect's right() and bottom() lie one pixel inside the real
// edge.
inline Rect from_qrect(const QRect& r) {
  return Rect(r.x(), r.y(), r.width(), r.height());
}
inline Rect from_qrectf(const QRectF& r) {
  return Rect(r.x(), r.y(), r.width(), r.height());
}

QColor to_qcolor(const Color& color);
QFont to_qfont(const Font& font);

}  // namespace brivane
