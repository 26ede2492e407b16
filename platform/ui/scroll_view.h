#pragma once
// ScrollView: shows a part of a larger document view through a clip area, with scroll bars, and
// keeps the document view's header (a table's column titles) above the clip area, scrolled
// sideways with the document.
//
// The document view is a subview of the scroll view (its superview is the scroll view) whose
// widget lives in the clip area. A document that implements ScrollDocument is sized by the
// scroll view and told which part of it shows, so it can build only what is seen.

#include <memory>

#include "platform/ui/view.h"

namespace brivane {

class ScrollView;

// What a document view may tell its scroll view and hear from it.
class ScrollDocument {
 public:
  virtual ~ScrollDocument() = default;
  // The size the document takes when the clip area has the given size.
  virtual Size document_size_for_clip_size(Size clip) = 0;
  // The part of the document's bounds that shows now (after a scroll or a resize).
  virtual void visible_rect_did_change(const Rect& visible) = 0;
  // A view shown above the clip area, scrolled sideways with the document; nullptr for none.
  virtual std::shared_ptr<View> scroll_header_view() { return nullptr; }
  // Tells the scroll view that the document's size or header changed.
  void document_did_change();
  ScrollView* enclosing_scroll_view() const { return scroll_view_; }

 private:
  friend class ScrollView;
  ScrollView* scroll_view_ = nullptr;
};

class ScrollView : public View {
  BRIVANE_OBJECT(ScrollView)
 public:
  ScrollView();
  explicit ScrollView(const Rect& frame);
  ~ScrollView() override;

  const std::shared_ptr<View>& document_view() const { return document_view_; }
  // Replaces the document view (the former one leaves the scroll view); nullptr removes it.
  void set_document_view(std::shared_ptr<View> view);

  // Whether the scroll bar is shown when the document is larger than the clip area (off by
  // default, as on the platform). Hidden scroll bars still let the wheel scroll.
  bool has_vertical_scroller() const { return has_vertical_scroller_; }
  void set_has_vertical_scroller(bool flag);
  bool has_horizontal_scroller() const { return has_horizontal_scroller_; }
  void set_has_horizontal_scroller(bool flag);

  // The size of the clip area.
  Size content_size() const;
  // The part of the document view's bounds that shows.
  Rect document_visible_rect() const;
  // Scrolls so that the point of the document is at the clip area's top-left corner (as far
  // as the document allows).
  void scroll_to_point(Point point);
  // Scrolls as little as needed for the rectangle of the document to show.
  void scroll_rect_to_visible(const Rect& rect);

  // Sizes the document and the header for the clip area and tells the document what shows.
  void tile();

 protected:
  void layout() override;

 private:
  class Face;
  Face* scroll_face() const;
  void place_header();
  void apply_scroller_policies();

  std::shared_ptr<View> document_view_;
  std::shared_ptr<View> header_view_;
  bool has_vertical_scroller_ = false;
  bool has_horizontal_scroller_ = false;
  bool tiling_ = false;
};

}  // namespace brivane
