/*
 * Shows a document view inside a QScrollArea and keeps its size, its header and its notion of the
 * visible part in step. Scroll bar moves, resizes of the area, layout passes and document changes
 * all lead to tile(), which fits the header, sizes the document, places the header and finally
 * reports the visible rectangle. A flag stops tile() from re-entering itself through the Qt events
 * it causes. Document and header widgets are only lent to the Qt area, so they are detached before
 * it can delete them.
 */
#include "platform/ui/scroll_view.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "platform/ui/event_entry.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

// The clip area and scroll bars. The document's widget is sized by the scroll view, not by Qt,
// and the header sits in the margin above the clip area.
class ScrollView::Face : public QScrollArea {
 public:
  explicit Face(ScrollView* owner) : owner_(owner) {
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    // The document takes the keyboard; the clip area around it is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { retile(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { retile(); });
  }
  // After this, scroll and resize events no longer reach the ScrollView, which may be half
  // destroyed.
  void forget_owner() { owner_ = nullptr; }
  void set_header_height(int height) { setViewportMargins(0, height, 0, 0); }
  // The strip the top margin leaves free above the viewport: with a margin of 24 the viewport
  // starts 24 lower, and the strip covers those 24 pixels at the viewport's width.
  QRect header_area() const {
    const QRect clip = viewport()->geometry();
    return QRect(clip.left(), clip.top() - viewportMargins().top(), clip.width(),
                 viewportMargins().top());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    retile();
  }

 private:
  void retile() {
    if (!owner_) return;
    ScrollView* view = owner_;
    run_event_entry("ScrollView tile", [view] { view->tile(); });
  }

  ScrollView* owner_;
};

// Does nothing while the document is in no scroll view.
void ScrollDocument::document_did_change() {
  if (scroll_view_) scroll_view_->tile();
}

const SelectorTable& ScrollView::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"document_view",
        [](Object& self, const Value&) {
          return Value(static_cast<ScrollView&>(self).document_view());
        }},
       {"set_document_view:", [](Object& self, const Value& view) {
          static_cast<ScrollView&>(self).set_document_view(view.shared_as<View>());
          return Value();
        }}});
  return table;
}

ScrollView::ScrollView() : ScrollView(Rect()) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
  set_face(new Face(this));
  apply_scroller_policies();
}

ScrollView::~ScrollView() {
  if (Face* face = scroll_face()) {
    // Comes first, so that no event raised by the teardown below calls tile() on this object.
    face->forget_owner();
    // The document's widget belongs to its view, not to the clip area.
    face->takeWidget();
  }
  // The document may be shared and outlive the scroll view, so its back pointer is cleared.
  if (auto* doc = dynamic_cast<ScrollDocument*>(document_view_.get())) doc->scroll_view_ = nullptr;
  // A Qt parent deletes its children; unparenting keeps the header's widget alive for its view.
  if (header_view_ && header_view_->widget()) header_view_->widget()->setParent(nullptr);
}

ScrollView::Face* ScrollView::scroll_face() const {
  return static_cast<Face*>(face());
}

// The former document is detached completely before the new one goes in: widget, back pointer,
// then superview. document_view_ is already empty when the old view is removed, so a tile() during
// that removal returns at once. The header belonged to the former document, so it goes too, and
// tile() fetches the new one.
void ScrollView::set_document_view(std::shared_ptr<View> view) {
  if (view == document_view_) return;
  Face* face = scroll_face();
  if (document_view_) {
    face->takeWidget();
    if (auto* doc = dynamic_cast<ScrollDocument*>(document_view_.get()))
      doc->scroll_view_ = nullptr;
    auto old = std::move(document_view_);
    document_view_.reset();
    // The old view may have been moved to another superview meanwhile; then it is left there.
    if (old->superview() == this) old->remove_from_superview();
  }
  if (header_view_) {
    header_view_->widget()->setParent(nullptr);
    header_view_.reset();
  }
  if (!view) {
    face->set_header_height(0);
    return;
  }
  document_view_ = view;
  add_subview(view);
  // QScrollArea takes ownership of the widget here, which is why takeWidget() must precede any
  // release of the view. A reparented widget is hidden until shown.
  face->setWidget(view->widget());
  view->widget()->show();
  if (auto* doc = dynamic_cast<ScrollDocument*>(view.get())) doc->scroll_view_ = this;
  tile();
}

void ScrollView::set_has_vertical_scroller(bool flag) {
  has_vertical_scroller_ = flag;
  apply_scroller_policies();
}

void ScrollView::set_has_horizontal_scroller(bool flag) {
  has_horizontal_scroller_ = flag;
  apply_scroller_policies();
}

void ScrollView::apply_scroller_policies() {
  Face* face = scroll_face();
  face->setVerticalScrollBarPolicy(has_vertical_scroller_ ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
  face->setHorizontalScrollBarPolicy(has_horizontal_scroller_ ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
}

Size ScrollView::content_size() const {
  const QSize clip = scroll_face()->viewport()->size();
  return Size{static_cast<double>(clip.width()), static_cast<double>(clip.height())};
}

// Scroll bar values serve as document coordinates. The size is the clip area's, so the rectangle
// can reach past a document smaller than that.
Rect ScrollView::document_visible_rect() const {
  const Face* face = scroll_face();
  const Size clip = content_size();
  return Rect(face->horizontalScrollBar()->value(), face->verticalScrollBar()->value(), clip.width,
              clip.height);
}

// The scroll bars clamp the values to their ranges, and a changed value triggers tile() through
// valueChanged.
void ScrollView::scroll_to_point(Point point) {
  Face* face = scroll_face();
  face->horizontalScrollBar()->setValue(static_cast<int>(std::lround(point.x)));
  face->verticalScrollBar()->setValue(static_cast<int>(std::lround(point.y)));
}

// The far edge is handled first and the near edge last, so the top left wins when the rectangle
// doesn't fit. With 100 to 300 showing, a rectangle from 350 to 400 scrolls to 200; one from 350
// to 700 first asks for 500, then settles at 350.
void ScrollView::scroll_rect_to_visible(const Rect& rect) {
  const Rect shown = document_visible_rect();
  Point to = shown.origin;
  if (rect.max_y() > shown.max_y()) to.y = rect.max_y() - shown.size.height;
  if (rect.min_y() < to.y) to.y = rect.min_y();
  if (rect.max_x() > shown.max_x()) to.x = rect.max_x() - shown.size.width;
  if (rect.min_x() < to.x) to.x = rect.min_x();
  scroll_to_point(to);
}

void ScrollView::layout() {
  tile();
}

void ScrollView::tile() {
  // Sizing the document scrolls the clip area, which asks for tiling again.
  if (tiling_ || !document_view_) return;
  tiling_ = true;
  // Clears the flag on every way out, exceptions included; a flag left set would stop all later
  // tiling.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{tiling_};

  Face* face = scroll_face();
  auto* doc = dynamic_cast<ScrollDocument*>(document_view_.get());
  auto header = doc ? doc->scroll_header_view() : nullptr;
  if (header != header_view_) {
    if (header_view_) header_view_->widget()->setParent(nullptr);
    header_view_ = header;
    if (header_view_) {
      // The parent is the area itself rather than its viewport, so Qt doesn't scroll the header
      // along with the document.
      header_view_->widget()->setParent(face);
      header_view_->widget()->show();
    }
  }
  // Set before the document is measured, because the margin shrinks the clip area that
  // content_size() returns. Rounding up keeps a fractional header from being cut: 23.2 gives 24.
  face->set_header_height(
      header_view_ ? static_cast<int>(std::ceil(header_view_->frame().size.height)) : 0);
  // A document that is no ScrollDocument keeps its own size and is told nothing.
  if (doc) {
    const Size size = doc->document_size_for_clip_size(content_size());
    if (size != document_view_->frame().size) document_view_->set_frame(Rect(Point{}, size));
  }
  place_header();
  // Read last, since resizing the document can change the scroll bars' ranges and values.
  if (doc) doc->visible_rect_did_change(document_visible_rect());
}

// The header is at least as wide as the document, so it still covers the strip when scrolled
// sideways: at a scroll value of 120 its x lies 120 left of the area. Relies on tile() having
// checked document_view_.
void ScrollView::place_header() {
  if (!header_view_) return;
  const QRect area = scroll_face()->header_area();
  const double width = std::max<double>(area.width(), document_view_->frame().size.width);
  const double x = area.left() - scroll_face()->horizontalScrollBar()->value();
  header_view_->set_frame(Rect(x, area.top(), width, area.height()));
  header_view_->widget()->raise();
}

}  // namespace brivane
