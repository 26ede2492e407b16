/*
 * Draws a border with an optional title around one content view, or a single separator line. The
 * geometry is a chain: title_height gives the strip kept free at the top, border_rect takes the
 * space below it, and content_rect shrinks that by the border and the margins. Setters that feed
 * this chain end in changed, which lays out the content view again, asks for a redraw and
 * invalidates the intrinsic size. Setters for colours, corner radius and transparency only ask for
 * a redraw.
 */
#include "platform/ui/box.h"

#include "platform/runtime/text_forms.h"
#include "platform/ui/graphics_context.h"

namespace brivane {

const SelectorTable& Box::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"title", [](Object& self, const Value&) { return Value(static_cast<Box&>(self).title()); }},
       {"set_title:",
        [](Object& self, const Value& v) {
          static_cast<Box&>(self).set_title(brivane::to_s(v));
          return Value();
        }},
       {"content_view",
        [](Object& self, const Value&) { return Value(static_cast<Box&>(self).content_view()); }}});
  return table;
}

Box::Box(Type type) : type_(type), title_font_(Font::system_font(Font::small_system_font_size)) {
  // A separator starts with no content view; the other types start with an empty one, so callers
  // can add subviews to it at once.
  if (type_ != Type::separator) set_content_view(std::make_shared<View>());
}

std::shared_ptr<Box> Box::separator() {
  return std::make_shared<Box>(Type::separator);
}

void Box::changed() {
  layout();
  set_needs_display();
  invalidate_intrinsic_content_size();
}

void Box::set_box_type(Type type) {
  type_ = type;
  changed();
}

void Box::set_title(std::string title) {
  title_ = std::move(title);
  changed();
}

void Box::set_title_position(TitlePosition position) {
  title_position_ = position;
  changed();
}

void Box::set_title_font(std::shared_ptr<Font> font) {
  // A null font falls back to the small system font, because title_height and draw dereference
  // title_font_ without a check.
  title_font_ = font ? std::move(font) : Font::system_font(Font::small_system_font_size);
  changed();
}

void Box::set_content_view(std::shared_ptr<View> view) {
  // Setting the same view again must stop here, or it would be removed and added back.
  if (view == content_view_) return;
  if (content_view_) content_view_->remove_from_superview();
  content_view_ = std::move(view);
  if (content_view_) {
    add_subview(content_view_);
    layout();
  }
}

void Box::set_content_view_margins(Size margins) {
  margins_ = margins;
  changed();
}

void Box::set_border_color(std::shared_ptr<Color> color) {
  border_color_ = std::move(color);
  set_needs_display();
}

void Box::set_fill_color(std::shared_ptr<Color> color) {
  fill_color_ = std::move(color);
  set_needs_display();
}

void Box::set_border_width(double width) {
  border_width_ = width;
  changed();
}

void Box::set_corner_radius(double radius) {
  corner_radius_ = radius;
  set_needs_display();
}

void Box::set_transparent(bool flag) {
  transparent_ = flag;
  set_needs_display();
}

double Box::title_height() const {
  // Zero means both that no title is drawn and that the border starts at the top of the bounds.
  if (type_ == Type::separator || title_position_ == TitlePosition::no_title || title_.empty()) {
    return 0;
  }
  return GraphicsContext::text_size(title_, *title_font_).height + 2;
}

Rect Box::border_rect() const {
  const Rect b = bounds();
  const double top = title_height();
  // A stroke is centred on its path, so half the border width on each side keeps it inside the
  // bounds. With bounds of 100 by 60, a title height of 16 and a border width of 2, the result is
  // x 1, y 17, width 98, height 42.
  const double inset = border_width_ / 2;
  return Rect(inset, top + inset, b.size.width - 2 * inset, b.size.height - top - 2 * inset);
}

Rect Box::content_rect() const {
  const Rect border = border_rect();
  // border_rect runs along the middle of the stroke, so the other half of the border still has to
  // come off each side. Continuing that example with margins of 5 gives x 7, y 23, width 86,
  // height 30. The size stops at zero when the box is too small for its border and margins.
  const double edge = type_ == Type::separator ? 0 : border_width_;
  return Rect(border.min_x() + edge / 2 + margins_.width,
              border.min_y() + edge / 2 + margins_.height,
              std::max(0.0, border.size.width - edge - 2 * margins_.width),
              std::max(0.0, border.size.height - edge - 2 * margins_.height));
}

Size Box::intrinsic_content_size() const {
  if (type_ == Type::separator) {
    const Size size = frame().size;
    // Only a box taller than wide is vertical; a square or still unsized one counts as horizontal,
    // the same test as in draw.
    if (size.height > size.width) return Size{1, no_intrinsic_metric};
    return Size{no_intrinsic_metric, 1};
  }
  return View::intrinsic_content_size();
}

void Box::layout() {
  // The superview check leaves the view's frame alone once it sits in some other view.
  if (content_view_ && content_view_->superview() == this) content_view_->set_frame(content_rect());
}

void Box::will_remove_subview(View& subview) {
  // When the departing subview is the content view, the box gives up its own reference too, so
  // content_view() stops returning it.
  if (content_view_.get() == &subview) content_view_.reset();
}

void Box::draw(GraphicsContext& context, const Rect&) {
  if (transparent_) return;
  const Rect b = bounds();
  if (type_ == Type::separator) {
    context.set_stroke_color(*Color::separator());
    context.set_line_width(1);
    if (b.size.height > b.size.width)
      context.stroke_line({b.mid_x(), 0}, {b.mid_x(), b.max_y()});
    else
      context.stroke_line({0, b.mid_y()}, {b.max_x(), b.mid_y()});
    return;
  }
  if (title_height() > 0) {
    context.draw_text(title_, Rect(2, 0, b.size.width - 4, title_height()), *title_font_,
                      *Color::control_text());
  }
  const Rect border = border_rect();
  // The fill comes before the border so that the stroke stays visible on top of it. Fill and
  // border colours count only for the custom type; other types are stroked in the separator
  // colour.
  if (type_ == Type::custom && fill_color_) {
    context.set_fill_color(*fill_color_);
    context.fill_rounded_rect(border, corner_radius_);
  }
  if (border_width_ > 0) {
    context.set_stroke_color(type_ == Type::custom && border_color_ ? *border_color_
                                                                    : *Color::separator());
    context.set_line_width(border_width_);
    context.stroke_rounded_rect(border, corner_radius_);
  }
}

}  // namespace brivane
