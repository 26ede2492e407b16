#pragma once
// Box: a frame with an optional title around a content view, or a separator line. The content
// view is the box's only subview; it fills the box inside the border and the title, less the
// content margins.

#include <memory>
#include <string>

#include "platform/ui/color.h"
#include "platform/ui/font.h"
#include "platform/ui/view.h"

namespace brivane {

class Box : public View {
  BRIVANE_OBJECT(Box)
 public:
  // The platform's box types and title positions (their numbers).
  enum class Type { primary = 0, separator = 2, custom = 4 };
  enum class TitlePosition { no_title = 0, above_top = 1, at_top = 2 };

  explicit Box(Type type = Type::primary);
  // A horizontal separator line (vertical when the box is taller than wide).
  static std::shared_ptr<Box> separator();

  Type box_type() const { return type_; }
  void set_box_type(Type type);
  const std::string& title() const { return title_; }
  void set_title(std::string title);
  TitlePosition title_position() const { return title_position_; }
  void set_title_position(TitlePosition position);
  std::shared_ptr<Font> title_font() const { return title_font_; }
  void set_title_font(std::shared_ptr<Font> font);

  const std::shared_ptr<View>& content_view() const { return content_view_; }
  // Replaces the content view (nullptr leaves the box empty).
  void set_content_view(std::shared_ptr<View> view);
  Size content_view_margins() const { return margins_; }
  void set_content_view_margins(Size margins);

  // For the custom type.
  std::shared_ptr<Color> border_color() const { return border_color_; }
  void set_border_color(std::shared_ptr<Color> color);
  std::shared_ptr<Color> fill_color() const { return fill_color_; }
  void set_fill_color(std::shared_ptr<Color> color);
  double border_width() const { return border_width_; }
  void set_border_width(double width);
  double corner_radius() const { return corner_radius_; }
  void set_corner_radius(double radius);
  // A transparent box draws nothing of its own.
  bool is_transparent() const { return transparent_; }
  void set_transparent(bool flag);

  // Where the content view goes, in the box's bounds.
  Rect content_rect() const;
  // A separator is one point thick and as long as layout makes it.
  Size intrinsic_content_size() const override;

 protected:
  void draw(GraphicsContext& context, const Rect& dirty) override;
  void layout() override;
  void will_remove_subview(View& subview) override;

 private:
  double title_height() const;
  Rect border_rect() const;
  void changed();

  Type type_;
  std::string title_;
  TitlePosition title_position_ = TitlePosition::at_top;
  std::shared_ptr<Font> title_font_;
  std::shared_ptr<View> content_view_;
  Size margins_{5, 5};
  std::shared_ptr<Color> border_color_;
  std::shared_ptr<Color> fill_color_;
  double border_width_ = 1;
  double corner_radius_ = 4;
  bool transparent_ = false;
};

}  // namespace brivane
