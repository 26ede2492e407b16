#pragma once
// View: a rectangle in a window that draws itself and holds an ordered list of subviews. Every
// view wraps one Qt widget (its container) that it owns; Qt's parent links between the widgets
// mirror the subview links and stay inside this layer. A view lives without a window and can be
// rendered offscreen.
//
// Ownership: a superview keeps its subviews alive (shared pointers), a subview knows its
// superview by a plain back-pointer. Views are therefore made with std::make_shared.
//
// Coordinates: a frame is in the superview's coordinates, bounds in the view's own; both have
// their origin at the top-left corner and y grows downwards, as Qt draws.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/runtime/object.h"
#include "platform/ui/accessibility_role.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

class QWidget;

namespace brivane {

class Binding;
class GraphicsContext;
class ViewWidget;
class Window;

// Which edges and sizes follow the superview when it is resized (bit flags, the platform's
// numbers). min_y is the top margin in these coordinates, max_y the bottom one.
namespace autoresizing {
inline constexpr unsigned none = 0;
inline constexpr unsigned min_x_margin = 1;
inline constexpr unsigned width_sizable = 2;
inline constexpr unsigned max_x_margin = 4;
inline constexpr unsigned min_y_margin = 8;
inline constexpr unsigned height_sizable = 16;
inline constexpr unsigned max_y_margin = 32;
}  // namespace autoresizing

// The names of the bindings views expose.
namespace binding_name {
inline constexpr const char* value = "value";
inline constexpr const char* enabled = "enabled";
inline constexpr const char* hidden = "hidden";
inline constexpr const char* tool_tip = "tool_tip";
}  // namespace binding_name

// What info_for_binding tells about a binding.
struct BindingInfo {
  Object* observed_object = nullptr;
  std::string observed_key_path;
  Value options;
};

class View : public Object, public std::enable_shared_from_this<View> {
  BRIVANE_OBJECT(View)
 public:
  // A view with an empty frame at the origin; layout or set_frame sizes it.
  View();
  explicit View(const Rect& frame);
  ~View() override;

  // The container widget. Subviews' widgets are its children; Qt parent ownership does not
  // leak out: the view deletes its widget when it dies.
  QWidget* widget() const;
  // The view whose container is widget or its nearest ancestor; nullptr when none.
  static View* view_for_widget(const QWidget* widget);

  // ---- The view tree ----
  View* superview() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Appends view as the last (topmost) subview. A view already in the list moves to its end; a
  // view of another superview is taken from it first. Adding a view to itself or to one of its
  // own descendants throws Error.
  void add_subview(std::shared_ptr<View> view);
  // Inserts at index (clamped to the list's size) with the same rules.
  void insert_subview(std::shared_ptr<View> view, std::size_t index);
  // Leaves the superview; the view dies here unless someone else still holds it.
  void remove_from_superview();
  bool is_descendant_of(const View& other) const;
  // The window whose content view is this view or one of its ancestors; nullptr when none.
  Window* window() const;

  // ---- Geometry ----
  Rect frame() const;
  void set_frame(const Rect& frame);
  void set_frame_origin(Point origin);
  void set_frame_size(Size size);
  // Origin (0, 0) unless set; size always the frame's size. Setting bounds changes the size of
  // the frame and keeps the origin only as a value to read back (no scaling, no scrolling).
  Rect bounds() const;
  void set_bounds(const Rect& bounds);

  unsigned autoresizing_mask() const { return autoresizing_mask_; }
  void set_autoresizing_mask(unsigned mask) { autoresizing_mask_ = mask; }

  // ---- Hooks of constraint layout (the layout layer reads and observes these) ----
  // true by default, as on the platform; views registered for constraint layout turn it off.
  bool translates_autoresizing_mask_into_constraints() const { return translates_mask_; }
  void set_translates_autoresizing_mask_into_constraints(bool flag);
  // Orders the keyboard's Tab path through the controls inside this view as they stand on
  // screen: row by row from the top, left to right in a row (the order they were made in is
  // rarely the order the user sees). Call it once the view is laid out.
  void recalculate_key_view_loop();
  // Gives keyboard focus to the first control of that path, passing over the controls inside
  // except; false when no control can take it.
  bool focus_first_key_view(const View* except = nullptr);
  // The natural size of the content (from the widget's size hint); no_intrinsic_metric for a
  // dimension the view does not have. A plain view has none.
  virtual Size intrinsic_content_size() const;
  // Tells layout that the intrinsic size changed (observers of the key
  // "intrinsic_content_size" hear of it).
  void invalidate_intrinsic_content_size();
  // Defaults: hugging 250, compression resistance 750 on both axes.
  LayoutPriority content_hugging_priority(Orientation axis) const;
  void set_content_hugging_priority(LayoutPriority priority, Orientation axis);
  LayoutPriority content_compression_resistance_priority(Orientation axis) const;
  void set_content_compression_resistance_priority(LayoutPriority priority, Orientation axis);

  // ---- Appearance ----
  bool is_hidden() const { return hidden_; }
  void set_hidden(bool hidden);
  // nil when none. Setting nil clears; any other value is shown as its text form.
  Value tool_tip() const;
  void set_tool_tip(const Value& text);
  Value accessibility_label() const;
  void set_accessibility_label(const Value& text);
  // The name a screen reader announces for the view: its accessibility label, else what the
  // control itself shows.
  std::string accessible_name() const;
  // What a screen reader reads after the name when the view takes the focus (a hint about the
  // value, say); nil for none.
  Value accessibility_description() const;
  void set_accessibility_description(const Value& text);
  // What a screen reader takes the view for, where its widget's own class tells it nothing.
  void set_accessibility_role(AccessibilityRole role);
  // Asks for the draw step to run again.
  void set_needs_display();
  // The view and its subviews drawn into an image of the view's size.
  std::shared_ptr<Image> snapshot();

  // ---- Drops ----
  // Accepts drags of local files and folders: the dragging hooks below are called.
  void register_for_dragged_file_names();
  void unregister_dragged_types();

  // ---- Bindings ----
  // Binds the view's binding to the key path of observable: the view shows the value found
  // there now and after every change the runtime reports along the path (an object in the
  // middle of the path that is replaced is followed), and a user change writes the view's value
  // back to the key path. A binding of the same name is replaced. Throws Error for a binding the
  // view does not expose, and the key-value coding error when the path cannot be read.
  // observable is not owned: it must outlive the binding, or be unbound first.
  void bind(const std::string& binding, Object* observable, const std::string& key_path,
            const Value& options = Value());
  void unbind(const std::string& binding);
  bool is_bound(const std::string& binding) const;
  std::optional<BindingInfo> info_for_binding(const std::string& binding) const;
  virtual std::vector<std::string> exposed_bindings() const;
  // The value a binding shows and writes back, and how a bound value reaches the view.
  // Subclasses that expose more bindings extend these.
  virtual Value value_for_binding(const std::string& binding) const;
  virtual void set_value_for_binding(const std::string& binding, const Value& value);
  // Writes the view's value for the binding to its key path, as a user change does (the model
  // change it causes is not pushed back into the view). Does nothing when unbound.
  void push_binding_value(const std::string& binding);
  // Writes the value to the binding's key path in the same way (a control that writes back the
  // user's choice rather than what it shows). Does nothing when unbound.
  void write_binding_value(const std::string& binding, const Value& value);

  std::string inspect() const override;

 protected:
  // ---- Hooks for subclasses ----
  // The draw step: dirty is the part of the bounds to draw. Errors are caught by the caller.
  virtual void draw(GraphicsContext& context, const Rect& dirty) {}
  // Mouse events; answer true when handled, false to pass the event on to the superview.
  virtual bool mouse_down(const MouseEvent& event) { return false; }
  virtual bool mouse_up(const MouseEvent& event) { return false; }
  // Drop hooks (see register_for_dragged_file_names).
  virtual unsigned dragging_entered(const DraggingInfo& info) { return drag_operation::none; }
  virtual unsigned dragging_updated(const DraggingInfo& info) { return dragging_entered(info); }
  virtual void dragging_exited() {}
  virtual bool perform_drag_operation(const DraggingInfo& info) { return false; }

  virtual void view_did_move_to_superview() {}
  virtual void view_did_move_to_window() {}
  virtual void did_add_subview(View& subview) {}
  virtual void will_remove_subview(View& subview) {}
  // Runs after the view's size changed and the autoresized subviews were placed.
  virtual void layout() {}

  // A face is a Qt widget that fills the container and does the view's work (a push button, a
  // line edit ...). The view owns it; setting another deletes the former one. Subviews lie
  // above the face.
  void set_face(QWidget* face);
  QWidget* face() const;
  // Disconnects and deletes the face. Subclasses whose face signals call into them run this in
  // their destructor, while they are still whole.
  void discard_face();
  // The widget that takes keyboard focus and carries the accessibility label.
  QWidget* focus_widget() const;
  // The name a screen reader gets while no accessibility label is set; "" leaves it to what the
  // widget shows.
  virtual std::string default_accessible_name() const { return ""; }

 private:
  friend class ViewWidget;
  friend class Window;

  void attach_subview(std::shared_ptr<View> view, std::size_t index);
  void detach_from_superview();
  void set_window(Window* window);
  void notify_moved_to_window();
  // Places autoresized subviews and the face, then runs layout, when the size changed.
  void widget_did_resize();
  void resize_subviews_with_old_size(Size old_size);
  void apply_tool_tip();
  // The accessibility label and description, onto the widget that takes the focus.
  void apply_accessibility_label();

  QPointer<ViewWidget> widget_;
  QPointer<QWidget> face_;
  View* superview_ = nullptr;
  Window* window_ = nullptr;  // set on the content view of a window only
  std::vector<std::shared_ptr<View>> subviews_;
  Rect frame_;
  Size laid_out_size_;
  Point bounds_origin_;
  unsigned autoresizing_mask_ = autoresizing::none;
  bool translates_mask_ = true;
  LayoutPriority hugging_[2] = {layout_priority::default_low, layout_priority::default_low};
  LayoutPriority compression_[2] = {layout_priority::default_high, layout_priority::default_high};
  bool hidden_ = false;
  std::optional<std::string> tool_tip_;
  std::optional<std::string> accessibility_label_;
  std::optional<std::string> accessibility_description_;
  std::vector<std::unique_ptr<Binding>> bindings_;
};

}  // namespace brivane
