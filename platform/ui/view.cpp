/*
 * Implements a tree of views in which each view has a Qt widget of its own, and keeps the two
 * trees alike in parentage, stacking, geometry and visibility. A superview owns its subviews
 * through shared pointers, while the links back to it and to the window are plain pointers that
 * are cleared or updated on every move. Size changes run from set_frame or the widget into
 * widget_did_resize, which resizes the subviews, then the face, then calls layout(). A view may
 * carry a face, a Qt control filling its widget, which then takes over focus and accessibility.
 * Bindings are kept by name, at most one for each.
 */
#include "platform/ui/view.h"

#include <QAccessible>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/runtime/text_forms.h"
#include "platform/ui/binding.h"
#include "platform/ui/qt_conversions.h"
#include "platform/ui/view_widget.h"
#include "platform/ui/window.h"

namespace brivane {

namespace {

// Maps widgets to their views with plain pointers: the constructor adds the entry and the
// destructor removes it, so an entry never outlives its view. Being created on first use, the map
// is ready for whichever view comes first.
std::unordered_map<const QWidget*, View*>& widget_registry() {
  static std::unordered_map<const QWidget*, View*> registry;
  return registry;
}

int axis_index(Orientation axis) {
  return axis == Orientation::horizontal ? 0 : 1;
}

// One axis of the platform's autoresizing: the change of the superview's length is shared
// among the flexible parts (leading margin, length, trailing margin) in proportion to their
// current lengths, or evenly when they are all zero.
void autoresize_axis(double& position, double& length, double old_super, double new_super,
                     bool flexible_leading, bool flexible_length, bool flexible_trailing) {
  const double delta = new_super - old_super;
  if (delta == 0) return;
  // The three parts add up to the old length. With position 10, length 60 and a superview growing
  // from 100 to 145, the parts are 10, 60 and 30; if length and trailing margin are flexible, the
  // 45 is split 60 to 30, giving 10, 90 and 45.
  double parts[3] = {position, length, old_super - position - length};
  const bool flexible[3] = {flexible_leading, flexible_length, flexible_trailing};
  double total = 0;
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    if (!flexible[i]) continue;
    // A part can be negative when the view reaches beyond its superview; it counts as zero so that
    // it takes no share and does not distort the others.
    total += std::max(0.0, parts[i]);
    ++count;
  }
  // With nothing flexible the view keeps its position and length, and the trailing margin takes up
  // the change.
  if (count == 0) return;
  for (int i = 0; i < 3; ++i) {
    if (!flexible[i]) continue;
    // When the flexible parts are all zero there is no proportion to go by, so two of them take
    // half each; this also avoids dividing by zero.
    const double share = total > 0 ? std::max(0.0, parts[i]) / total : 1.0 / count;
    parts[i] += delta * share;
  }
  position = parts[0];
  // A shrinking superview can take more than the length has, which must not leave a negative size.
  length = std::max(0.0, parts[1]);
}

}  // namespace

const SelectorTable& View::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"superview",
        [](Object& self, const Value&) {
          // Ownership runs from superview to subview, so the superview is known here only by a
          // plain pointer and is passed on as borrowed.
          return Value::borrowed(static_cast<View&>(self).superview());
        }},
       {"subviews",
        [](Object& self, const Value&) {
          std::vector<Value> list;
          for (const auto& v : static_cast<View&>(self).subviews()) list.emplace_back(v);
          return Value(make_list(std::move(list)));
        }},
       {"window", [](Object& self,
                     const Value&) { return Value::borrowed(static_cast<View&>(self).window()); }},
       {"add_subview:",
        [](Object& self, const Value& view) {
          auto sub = view.shared_as<View>();
          // An argument that yields no view is refused before the tree is touched.
          if (!sub) throw TypeError("add_subview: expects a view");
          static_cast<View&>(self).add_subview(sub);
          return Value();
        }},
       {"remove_from_superview", brivane::action(&View::remove_from_superview)},
       {"frame", [](Object& self,
                    const Value&) { return value_from_rect(static_cast<View&>(self).frame()); }},
       {"set_frame:",
        [](Object& self, const Value& frame) {
          static_cast<View&>(self).set_frame(rect_from_value(frame));
          return Value();
        }},
       {"hidden", brivane::action(&View::is_hidden)},
       {"is_hidden", brivane::action(&View::is_hidden)},
       {"set_hidden:",
        [](Object& self, const Value& v) {
          static_cast<View&>(self).set_hidden(is_on(v));
          return Value();
        }},
       {"tool_tip", brivane::action(&View::tool_tip)},
       {"set_tool_tip:", brivane::action(&View::set_tool_tip)},
       {"accessibility_label", brivane::action(&View::accessibility_label)},
       {"set_accessibility_label:", brivane::action(&View::set_accessibility_label)},
       {"translates_autoresizing_mask_into_constraints",
        brivane::action(&View::translates_autoresizing_mask_into_constraints)},
       {"set_translates_autoresizing_mask_into_constraints:",
        [](Object& self, const Value& v) {
          static_cast<View&>(self).set_translates_autoresizing_mask_into_constraints(is_on(v));
          return Value();
        }},
       {"set_needs_display", brivane::action(&View::set_needs_display)}});
  return table;
}

View::View() : View(Rect()) {}

View::View(const Rect& frame) : frame_(frame) {
  widget_ = new ViewWidget(this);
  widget_registry()[widget_.data()] = this;
  widget_->setGeometry(to_qrect(frame));
  // The starting size counts as laid out, so the first real resize is shared out from this size
  // and not from an empty one.
  laid_out_size_ = frame.size;
}

View::~View() {
  // Bindings refer to this view, so they go first, while it is still whole.
  bindings_.clear();
  // Subviews that live on elsewhere take their widgets with them.
  for (auto& sub : subviews_) {
    sub->superview_ = nullptr;
    // Qt deletes child widgets together with their parent; without this a subview that someone
    // else still holds would lose its widget.
    if (sub->widget_) sub->widget_->setParent(nullptr);
  }
  // The list is emptied before the references are dropped, so code run by a dying subview sees no
  // half-destroyed entries here.
  auto subviews = std::move(subviews_);
  subviews.clear();
  if (superview_) {
    // Only reachable when someone handed the superview a pointer that did not own this view.
    std::erase_if(superview_->subviews_,
                  [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  }
  if (window_) window_->content_view_died(this);
  if (widget_) {
    // The entry goes before the widget does, so that view_for_widget cannot return a view that is
    // being destroyed.
    widget_registry().erase(widget_.data());
    // Cuts the widget's link back to this view before deletion, during which Qt may still send it
    // events.
    widget_->forget_owner();
    delete widget_.data();
  }
}

QWidget* View::widget() const {
  return widget_.data();
}

View* View::view_for_widget(const QWidget* widget) {
  const auto& registry = widget_registry();
  // Climbs from the given widget, which may be a face or something inside one, to the nearest
  // ancestor that belongs to a view.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    auto it = registry.find(w);
    if (it != registry.end()) return it->second;
  }
  return nullptr;
}

// ---- The view tree ----

void View::add_subview(std::shared_ptr<View> view) {
  insert_subview(std::move(view), subviews_.size());
}

void View::insert_subview(std::shared_ptr<View> view, std::size_t index) {
  if (!view) throw Error("add_subview: no view given", Error::Kind::argument);
  // Besides the view itself, an ancestor of this view is refused: adding it would close a loop,
  // and the walks up superview_ would never end.
  if (view.get() == this || is_descendant_of(*view)) {
    throw Error("add_subview: " + view->description() + " cannot be a subview of itself",
                Error::Kind::argument);
  }
  // A view already here is only reordered: it keeps its superview and window, so none of the move
  // hooks run.
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    const auto at = static_cast<std::size_t>(it - subviews_.begin());
    // The index counts positions before the removal, which shifts later ones down by one. In A, B,
    // C, moving A to index 2 becomes 1 after the removal and gives B, A, C: A lands in front of C,
    // as asked.
    if (index > at) --index;
    subviews_.erase(it);
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    // Later subviews lie on top, so the last is raised and any other goes directly beneath its
    // successor.
    if (index + 1 == subviews_.size())
      view->widget_->raise();
    else
      view->widget_->stackUnder(subviews_[index + 1]->widget_);
    did_change_value_for_key("subviews");
    return;
  }
  // Leaving the old superview runs its hooks and notices in full; the shared pointer held here
  // keeps the view alive in between.
  if (view->superview_) view->detach_from_superview();
  attach_subview(std::move(view), std::min(index, subviews_.size()));
}

void View::attach_subview(std::shared_ptr<View> view, std::size_t index) {
  View& sub = *view;
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  sub.superview_ = this;
  // Qt hides a widget when its parent changes and moves it to the new parent's origin, so
  // geometry, stacking and visibility are all set again below.
  sub.widget_->setParent(widget_);
  sub.widget_->setGeometry(to_qrect(sub.frame_));
  if (index + 1 < subviews_.size())
    sub.widget_->stackUnder(subviews_[index + 1]->widget_);
  else
    sub.widget_->raise();
  sub.widget_->setVisible(!sub.hidden_);
  // The hooks start only when list, superview link and widget agree, so they can safely look at
  // the tree. The superview hears first, then the view, then its whole subtree about the window,
  // and last the observers of both keys.
  did_add_subview(sub);
  sub.view_did_move_to_superview();
  sub.notify_moved_to_window();
  did_change_value_for_key("subviews");
  sub.did_change_value_for_key("superview");
}

void View::remove_from_superview() {
  if (!superview_) return;
  // The superview may hold the last reference: keep this view alive until the work is done.
  auto keep = weak_from_this().lock();
  detach_from_superview();
}

void View::detach_from_superview() {
  View* old = superview_;
  // Called while the view is still in place, so the hook can look at its position and its
  // superview.
  old->will_remove_subview(*this);
  auto it = std::find_if(old->subviews_.begin(), old->subviews_.end(),
                         [this](const std::shared_ptr<View>& v) { return v.get() == this; });
  // Holds the reference taken from the list until the function returns; erasing the entry could
  // otherwise destroy this view in the middle of its own method.
  std::shared_ptr<View> keep;
  if (it != old->subviews_.end()) {
    keep = *it;
    old->subviews_.erase(it);
  }
  superview_ = nullptr;
  if (widget_) widget_->setParent(nullptr);
  // The hooks run with superview_ already null, so window() no longer finds the old superview's
  // window.
  view_did_move_to_superview();
  notify_moved_to_window();
  old->did_change_value_for_key("subviews");
  did_change_value_for_key("superview");
}

bool View::is_descendant_of(const View& other) const {
  // Starts at the view itself, so a view counts as its own descendant.
  for (const View* v = this; v; v = v->superview_) {
    if (v == &other) return true;
  }
  return false;
}

Window* View::window() const {
  // The window is looked up at the root of the tree, so moving a subtree needs no update of the
  // views inside it.
  const View* root = this;
  while (root->superview_) root = root->superview_;
  return root->window_;
}

void View::set_window(Window* window) {
  window_ = window;
  notify_moved_to_window();
}

void View::notify_moved_to_window() {
  view_did_move_to_window();
  // Walks a copy, because a hook may add or remove subviews; the copied shared pointers also keep
  // each one alive until its turn.
  for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
    sub->notify_moved_to_window();
  }
}

// ---- Geometry ----

Rect View::frame() const {
  const QRect shown = widget_->geometry();
  // Widgets sit on whole pixels while frame_ may hold fractions. As long as the widget is where
  // frame_ put it, the exact value is returned, so a width of 100.4 is not lost; if something else
  // moved the widget, its real geometry counts.
  if (shown == to_qrect(frame_)) return frame_;
  return from_qrect(shown);
}

void View::set_frame(const Rect& frame) {
  frame_ = frame;
  widget_->setGeometry(to_qrect(frame));
  // Qt holds back the resize event of a widget that is not shown, so the layout is brought up to
  // date here. A resize event for the same size then does nothing, because widget_did_resize
  // compares sizes.
  widget_did_resize();
  did_change_value_for_key("frame");
}

void View::set_frame_origin(Point origin) {
  set_frame(Rect(origin, frame().size));
}

void View::set_frame_size(Size size) {
  set_frame(Rect(frame().origin, size));
}

Rect View::bounds() const {
  return Rect(bounds_origin_, frame().size);
}

void View::set_bounds(const Rect& bounds) {
  // Only the origin is stored apart; bounds and frame share one size, so changing the bounds' size
  // resizes the frame as well.
  bounds_origin_ = bounds.origin;
  set_frame_size(bounds.size);
}

void View::widget_did_resize() {
  const Size now = frame().size;
  if (now == laid_out_size_) return;
  const Size old = laid_out_size_;
  // Stored before the subviews are resized: resize_subviews_with_old_size reads it as the new
  // size, and a nested call with the same size returns at the test above.
  laid_out_size_ = now;
  resize_subviews_with_old_size(old);
  // The face takes its new size before layout() runs, since a subclass may fit its content to the
  // face, as TextField does when it shortens a label's text.
  if (face_) face_->setGeometry(widget_->rect());
  layout();
}

void View::resize_subviews_with_old_size(Size old_size) {
  const Size now = laid_out_size_;
  // Walks a copy, since set_frame runs layout code and notices that may change the list.
  for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
    const unsigned mask = sub->autoresizing_mask_;
    // Views placed by constraints, and those without any flexible part, keep their frames.
    if (!sub->translates_mask_ || mask == autoresizing::none) continue;
    Rect f = sub->frame();
    autoresize_axis(f.origin.x, f.size.width, old_size.width, now.width,
                    mask & autoresizing::min_x_margin, mask & autoresizing::width_sizable,
                    mask & autoresizing::max_x_margin);
    autoresize_axis(f.origin.y, f.size.height, old_size.height, now.height,
                    mask & autoresizing::min_y_margin, mask & autoresizing::height_sizable,
                    mask & autoresizing::max_y_margin);
    sub->set_frame(f);
  }
}

void View::set_translates_autoresizing_mask_into_constraints(bool flag) {
  // Observers are told only about a real change.
  if (translates_mask_ == flag) return;
  translates_mask_ = flag;
  did_change_value_for_key("translates_autoresizing_mask_into_constraints");
}

namespace {

// The controls inside root that Tab reaches, in the order they stand on screen.
std::vector<QWidget*> key_views_in_visual_order(QWidget* root) {
  struct Placed {
    QWidget* widget;
    QRect rect;
  };
  std::vector<Placed> placed;
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    // isVisibleTo asks whether the widget would show if root did, so the order can be worked out
    // before the window is on screen.
    if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(root)) continue;
    // A widget that hands its focus to another is left out and does not become a stop of its own.
    if (widget->focusProxy()) continue;
    placed.push_back({widget, QRect(widget->mapTo(root, QPoint(0, 0)), widget->size())});
  }
  // Sorting by vertical middle first puts the members of a row next to one another, which the
  // grouping below relies on.
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return a.rect.center().y() < b.rect.center().y();
  });
  // Controls whose middles lie within one another's height share a row.
  std::vector<QWidget*> ordered;
  for (std::size_t row = 0; row < placed.size();) {
    // Each candidate is measured against the first widget of the row, not its neighbour, so a
    // staircase of controls does not run together into one row. With heights of 20, middles at 10
    // and 18 share a row, since 8 is within 10; one at 30 starts the next.
    std::size_t end = row + 1;
    while (end < placed.size() &&
           std::abs(placed[end].rect.center().y() - placed[row].rect.center().y()) <=
               std::max(placed[row].rect.height(), placed[end].rect.height()) / 2)
      ++end;
    // Within a row the order is by left edge; widgets with the same left edge keep the order of
    // their middles.
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(row),
                     placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.rect.x() < b.rect.x(); });
    for (std::size_t i = row; i < end; ++i) ordered.push_back(placed[i].widget);
    row = end;
  }
  return ordered;
}

}  // namespace

void View::recalculate_key_view_loop() {
  const auto ordered = key_views_in_visual_order(widget_);
  // Links neighbours pair by pair; with fewer than two controls there is nothing to link.
  for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

bool View::focus_first_key_view(const View* except) {
  for (QWidget* widget : key_views_in_visual_order(widget_)) {
    if (!widget->isEnabled()) continue;
    // Passes over the controls inside the given view, so that focus can be moved out of it.
    if (except && except->widget_ && except->widget_->isAncestorOf(widget)) continue;
    // The Tab reason makes a control behave as if reached by the keyboard; a line edit, for one,
    // selects its text.
    widget->setFocus(Qt::TabFocusReason);
    return true;
  }
  return false;
}

Size View::intrinsic_content_size() const {
  // A plain view has no natural size on either axis; subclasses with content override this.
  return Size{no_intrinsic_metric, no_intrinsic_metric};
}

void View::invalidate_intrinsic_content_size() {
  // Tells both sides: updateGeometry reaches Qt's layouts, and the key notice reaches observers of
  // the size.
  widget_->updateGeometry();
  did_change_value_for_key("intrinsic_content_size");
}

LayoutPriority View::content_hugging_priority(Orientation axis) const {
  return hugging_[axis_index(axis)];
}

void View::set_content_hugging_priority(LayoutPriority priority, Orientation axis) {
  hugging_[axis_index(axis)] = priority;
  did_change_value_for_key("content_hugging_priority");
}

LayoutPriority View::content_compression_resistance_priority(Orientation axis) const {
  return compression_[axis_index(axis)];
}

void View::set_content_compression_resistance_priority(LayoutPriority priority, Orientation axis) {
  compression_[axis_index(axis)] = priority;
  did_change_value_for_key("content_compression_resistance_priority");
}

// ---- Appearance ----

void View::set_hidden(bool hidden) {
  hidden_ = hidden;
  // A widget without a parent is a window to Qt, and showing it would open one on the desktop. The
  // flag is kept, and attach_subview applies it when the view gets a superview.
  if (widget_->parentWidget()) widget_->setVisible(!hidden);
}

namespace {

// The texts a view may carry or not (tool tip, accessibility label and description): nil for
// none, any other value as its text form.
Value optional_text_value(const std::optional<std::string>& text) {
  return text ? Value(*text) : Value();
}

void set_optional_text(std::optional<std::string>& text, const Value& value) {
  // Nil takes the text away, while an empty text is still stored as one and so overrides a
  // default.
  if (value.is_nil())
    text.reset();
  else
    text = brivane::to_s(value);
}

}  // namespace

Value View::tool_tip() const {
  return optional_text_value(tool_tip_);
}

void View::set_tool_tip(const Value& text) {
  set_optional_text(tool_tip_, text);
  apply_tool_tip();
}

void View::apply_tool_tip() {
  const QString text = tool_tip_ ? to_qstring(*tool_tip_) : QString();
  widget_->setToolTip(text);
  // The face covers the widget, so the pointer usually rests on the face and the tip has to be
  // there as well.
  if (face_) face_->setToolTip(text);
}

Value View::accessibility_label() const {
  return optional_text_value(accessibility_label_);
}

void View::set_accessibility_label(const Value& text) {
  set_optional_text(accessibility_label_, text);
  apply_accessibility_label();
}

std::string View::accessible_name() const {
  // Asks Qt for the name a screen reader would get, which may come from the control itself and not
  // from a label set here. Qt may have no interface for the widget, and the name is then empty.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focus_widget());
  return iface ? from_qstring(iface->text(QAccessible::Name)) : "";
}

Value View::accessibility_description() const {
  return optional_text_value(accessibility_description_);
}

void View::set_accessibility_description(const Value& text) {
  set_optional_text(accessibility_description_, text);
  apply_accessibility_label();
}

void View::set_accessibility_role(AccessibilityRole role) {
  brivane::set_accessibility_role(*focus_widget(), role);
}

void View::apply_accessibility_label() {
  // A label set on the view wins over the name its content offers. Both texts go to the focus
  // widget, so they have to be written again when the face changes.
  focus_widget()->setAccessibleName(
      to_qstring(accessibility_label_ ? *accessibility_label_ : default_accessible_name()));
  focus_widget()->setAccessibleDescription(
      accessibility_description_ ? to_qstring(*accessibility_description_) : QString());
}

void View::set_needs_display() {
  widget_->update();
}

std::shared_ptr<Image> View::snapshot() {
  return std::make_shared<Image>(widget_->grab().toImage());
}

void View::register_for_dragged_file_names() {
  widget_->setAcceptDrops(true);
}

void View::unregister_dragged_types() {
  widget_->setAcceptDrops(false);
}

// ---- Faces ----

void View::set_face(QWidget* face) {
  // The former face is deleted first, so a view has at most one.
  discard_face();
  face_ = face;
  if (!face) return;
  // Makes the widget the face's Qt parent, so the face is clipped to it and deleted with it at the
  // latest.
  face->setParent(widget_);
  face->setGeometry(widget_->rect());
  // Keeps the face beneath the subviews' widgets, which would otherwise be covered by a face set
  // later.
  face->lower();
  face->show();
  // The texts were on the former face or on the bare widget; the new face gets them here.
  apply_tool_tip();
  apply_accessibility_label();
  widget_->updateGeometry();
}

void View::discard_face() {
  if (!face_) return;
  QWidget* old = face_.data();
  // Cleared before the deletion, so code that runs during it finds no face and falls back to the
  // view's own widget.
  face_ = nullptr;
  // Cutting every connection also cuts the accessibility cache's word of the face's end; its
  // interface would stay cached under an address the next face may well get, and a screen
  // reader would find a dead object where the new control stands. It is dropped here instead.
  if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(old))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
  QObject::disconnect(old, nullptr, nullptr, nullptr);
  delete old;
}

QWidget* View::face() const {
  return face_.data();
}

QWidget* View::focus_widget() const {
  return face_ ? face_.data() : widget_.data();
}

// ---- Bindings ----

std::vector<std::string> View::exposed_bindings() const {
  return {binding_name::hidden, binding_name::tool_tip};
}

Value View::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::hidden) return is_hidden();
  if (binding == binding_name::tool_tip) return tool_tip();
  // Nil stands for a name this class does not know.
  return Value();
}

void View::set_value_for_binding(const std::string& binding, const Value& value) {
  if (binding == binding_name::hidden)
    set_hidden(is_on(value));
  else if (binding == binding_name::tool_tip)
    set_tool_tip(value);
}

void View::bind(const std::string& binding, Object* observable, const std::string& key_path,
                const Value& options) {
  const auto exposed = exposed_bindings();
  // A name that is not exposed is refused before the existing bindings are touched.
  if (std::find(exposed.begin(), exposed.end(), binding) == exposed.end()) {
    throw Error(description() + " does not expose the binding " + binding, Error::Kind::argument);
  }
  // A new binding replaces the one of the same name; lookups by name rely on there being only one.
  unbind(binding);
  bindings_.push_back(std::make_unique<Binding>(*this, binding, observable, key_path, options));
}

void View::unbind(const std::string& binding) {
  std::erase_if(bindings_, [&](const std::unique_ptr<Binding>& b) { return b->name() == binding; });
}

bool View::is_bound(const std::string& binding) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [&](const std::unique_ptr<Binding>& b) { return b->name() == binding; });
}

std::optional<BindingInfo> View::info_for_binding(const std::string& binding) const {
  for (const auto& b : bindings_) {
    if (b->name() == binding) return BindingInfo{b->observed_object(), b->key_path(), b->options()};
  }
  return std::nullopt;
}

void View::push_binding_value(const std::string& binding) {
  // The value is read from the view only when something is bound to receive it.
  if (is_bound(binding)) write_binding_value(binding, value_for_binding(binding));
}

void View::write_binding_value(const std::string& binding, const Value& value) {
  for (const auto& b : bindings_) {
    if (b->name() == binding) {
      b->write(value);
      // Leaves the loop at once: names are unique, and the write may run code that changes
      // bindings_, after which the iteration could not go on.
      return;
    }
  }
}

std::string View::inspect() const {
  return description();
}

}  // namespace brivane
