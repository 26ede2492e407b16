#include "platform/ui/image.h"

#include <QImage>
#include <QImageReader>

#include "platform/ui/qt_conversions.h"

namespace brivane {

std::shared_ptr<Image> Image::from_file(const std::string& path) {
  QImageReader reader(to_qstring(path));
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  // Files named like "icon@2x.png" hold twice the pixels of their size in points.
  if (path.find("@2x.") != std::string::npos) image.setDevicePixelRatio(2.0);
  return std::make_shared<Image>(image);
}

Image::Image() : image_(std::make_unique<QImage>()) {}
Image::Image(const QImage& image) : image_(std::make_unique<QImage>(image)) {}
Image::~Image() = default;

bool Image::is_valid() const {
  return !image_->isNull();
}

Size Image::size() const {
  const double ratio = image_->devicePixelRatio() > 0 ? image_->devicePixelRatio() : 1.0;
  return Size{image_->width() / ratio, image_->height() / ratio};
}

bool Image::write_png(const std::string& path) const {
  return !image_->isNull() && image_->save(to_qstring(path), "PNG");
}

}  // namespace brivane
