#pragma once
// Image: a bitmap that image views, buttons and alerts show, read from a file or made by
// rendering a view.

#include <memory>
#include <string>

#include "platform/runtime/object.h"
#include "platform/ui/geometry.h"

class QImage;

namespace brivane {

class Image : public Object {
  BRIVANE_CLASS_NAME(Image)
 public:
  // The image in the file (PNG, JPEG, SVG ... as Qt's image readers know them); nullptr when
  // the file is missing or cannot be read.
  static std::shared_ptr<Image> from_file(const std::string& path);

  Image();
  explicit Image(const QImage& image);
  ~Image() override;

  bool is_valid() const;
  // Size in points (device pixels divided by the device pixel ratio).
  Size size() const;
  // Writes the image as a PNG file; false when it cannot be written.
  bool write_png(const std::string& path) const;

  const QImage& qimage() const { return *image_; }

 private:
  std::unique_ptr<QImage> image_;
};

}  // namespace brivane
