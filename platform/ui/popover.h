#pragma once
// Popover: a small transient window that shows a content view beside a rectangle of another
// view, on a preferred edge of it. A click outside closes it, as popups do.

#include <memory>

#include "platform/runtime/object.h"
#include "platform/ui/geometry.h"

class QWidget;

namespace brivane {

class View;

// The edges of a rectangle, by the platform's numbers.
enum class RectEdge { min_x = 0, min_y = 1, max_x = 2, max_y = 3 };

class Popover : public Object {
  BRIVANE_OBJECT(Popover)
 public:
  Popover();
  ~Popover() override;

  // The view shown inside; the popover takes the content's frame size as its own.
  std::shared_ptr<View> content_view() const { return content_; }
  void set_content_view(std::shared_ptr<View> view);

  // Opens (or moves) the popover against rect, given in the bounds of positioning_view, on the
  // preferred edge: max_x puts it to the right of rect, vertically centred on it.
  void show_relative_to_rect(const Rect& rect, View& positioning_view, RectEdge edge);
  void close();
  bool is_shown() const;
  // Where the popover's window stands, in screen coordinates.
  Rect screen_frame() const;

 private:
  std::shared_ptr<View> content_;
  QWidget* window_;
};

}  // namespace brivane
