// Draws the assistant's page images and the application icon at twice their size in points.
// Run once when the pictures change; the PNGs are committed under resources/images/:
//   g++ -std=c++20 -fPIC scripts/draw-images.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw
//   QT_QPA_PLATFORM=offscreen /tmp/draw resources/images
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor paper(255, 255, 255);
const QColor edge(120, 132, 148);
const QColor lines(176, 186, 198);
const QColor blue(40, 110, 210);
const QColor green(46, 160, 67);

QImage canvas(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A sheet of paper with a folded corner and a few text lines, in the rectangle.
void sheet(QPainter& p, QRectF r, QColor accent) {
  const double fold = r.width() * 0.28;
  QPainterPath outline;
  outline.moveTo(r.left(), r.top());
  outline.lineTo(r.right() - fold, r.top());
  outline.lineTo(r.right(), r.top() + fold);
  outline.lineTo(r.right(), r.bottom());
  outline.lineTo(r.left(), r.bottom());
  outline.closeSubpath();
  p.setPen(QPen(edge, r.width() * 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(paper);
  p.drawPath(outline);
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  p.setBrush(QColor(226, 231, 238));
  p.drawPath(corner);
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.14,
                           r.width() * 0.38, r.height() * 0.1),
                    4, 4);
  p.setBrush(lines);
  for (int i = 0; i < 5; ++i) {
    const double y = r.top() + r.height() * (0.36 + i * 0.11);
    const double w = r.width() * (i == 4 ? 0.45 : 0.7);
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, y, w, r.height() * 0.045), 3, 3);
  }
}

// An arrow pointing right, centred on c.
void arrow(QPainter& p, QPointF c, double length, QColor colour) {
  p.setPen(QPen(colour, length * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(c.x() - length / 2, c.y()), QPointF(c.x() + length / 2, c.y()));
  p.drawLine(QPointF(c.x() + length / 2, c.y()), QPointF(c.x() + length / 6, c.y() - length / 3));
  p.drawLine(QPointF(c.x() + length / 2, c.y()), QPointF(c.x() + length / 6, c.y() + length / 3));
}

// Two sheets with an arrow from the first to the second: a document being converted.
QImage operation(int size) {
  QImage image = canvas(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  sheet(p, QRectF(s * 0.06, s * 0.16, s * 0.4, s * 0.52), QColor(230, 126, 34));
  sheet(p, QRectF(s * 0.54, s * 0.32, s * 0.4, s * 0.52), blue);
  arrow(p, QPointF(s * 0.27, s * 0.82), s * 0.24, blue);
  return image;
}

// A sheet with a round green tick badge: the run is over.
QImage complete(int size) {
  QImage image = canvas(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  sheet(p, QRectF(s * 0.18, s * 0.08, s * 0.5, s * 0.66), blue);
  const QRectF badge(s * 0.5, s * 0.52, s * 0.42, s * 0.42);
  p.setPen(QPen(paper, s * 0.03));
  p.setBrush(green);
  p.drawEllipse(badge);
  p.setPen(QPen(paper, s * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(badge.left() + badge.width() * 0.27, badge.top() + badge.height() * 0.53);
  tick.lineTo(badge.left() + badge.width() * 0.44, badge.top() + badge.height() * 0.7);
  tick.lineTo(badge.left() + badge.width() * 0.74, badge.top() + badge.height() * 0.34);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  return image;
}

// The application icon: a sheet and an arrow on a blue rounded square.
QImage application(int size) {
  QImage image = canvas(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(blue);
  p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.2, s * 0.2);
  sheet(p, QRectF(s * 0.22, s * 0.16, s * 0.42, s * 0.56), QColor(230, 126, 34));
  arrow(p, QPointF(s * 0.68, s * 0.78), s * 0.3, paper);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString out = argc > 1 ? argv[1] : ".";
  bool ok = operation(256).save(out + "/brivane_operation_icon@2x.png");
  ok = complete(256).save(out + "/brivane_complete_icon@2x.png") && ok;
  ok = application(256).save(out + "/brivane_icon@2x.png") && ok;
  return ok ? 0 : 1;
}
