#pragma once
// ImageView: shows an image, scaled and aligned within its bounds. Its value is the image.

#include <memory>

#include "platform/ui/control.h"
#include "platform/ui/image.h"

namespace brivane {

class ImageView : public Control {
  BRIVANE_OBJECT(ImageView)
 public:
  // The platform's scalings and alignments (their numbers).
  enum class Scaling {
    proportionally_down = 0,
    axes_independently = 1,
    none = 2,
    proportionally_up_or_down = 3
  };
  enum class Alignment {
    center = 0,
    top = 1,
    top_left = 2,
    top_right = 3,
    left = 4,
    bottom = 5,
    bottom_left = 6,
    bottom_right = 7,
    right = 8
  };

  ImageView();
  explicit ImageView(const Rect& frame);

  std::shared_ptr<Image> image() const { return image_; }
  void set_image(std::shared_ptr<Image> image);
  Scaling image_scaling() const { return scaling_; }
  void set_image_scaling(Scaling scaling);
  Alignment image_alignment() const { return alignment_; }
  void set_image_alignment(Alignment alignment);

  // Where the image is drawn in the bounds.
  Rect image_rect() const;

  Value object_value() const override;
  // An image object shows it; anything else clears the view.
  void set_object_value(const Value& value) override;
  // The image's size, none without an image.
  Size intrinsic_content_size() const override;

 protected:
  void draw(GraphicsContext& context, const Rect& dirty) override;

 private:
  std::shared_ptr<Image> image_;
  Scaling scaling_ = Scaling::proportionally_down;
  Alignment alignment_ = Alignment::center;
};

}  // namespace brivane
