#pragma once
// QVManagedNSView: the capability every view of the program carries: configured from a
// view-configuration record (name, accessibility label, tool tip, action, binding, nested views),
// a container of named parts laid out by visual formats, constraint switching, and an enable
// switch that reaches the parts.
//
// A view gets it in one of three ways:
// - its class takes it on (derive from QVManagedView, or from a platform view and this class);
// - make_managed_nsview attaches it to one existing view object and configures it;
// - attach() attaches it without configuring.
// An attached capability lives in a companion object reached through managed(view); it answers
// the capability's selectors ("handle_notification:", "var_title", "value") for its view, so it
// is what an attached control names as its own action target.

#include <memory>
#include <optional>
#include <string>

#include "lib/qv-managednsview/module/qv_configurable_view_module.h"
#include "lib/qv-managednsview/module/qv_constraints_module.h"
#include "lib/qv-managednsview/module/qv_debug_module.h"
#include "lib/qv-managednsview/module/qv_notification_handler_module.h"
#include "lib/qv-managednsview/module/qv_var_title_module.h"
#include "lib/qv-managednsview/module/qv_view_container_module.h"

namespace brivane {

class Color;
class GraphicsContext;
struct Rect;

class QVManagedNSView : public QVConstraintsModule,
                        public virtual QVDebugModule,
                        public QVConfigurableViewModule,
                        public QVVarTitleModule,
                        public QVViewContainerModule,
                        public QVNotificationHandlerModule {
 public:
  // true when the view had the capability already (nothing changes then); nil otherwise, after
  // attaching, giving it an empty container, storing the record (the same record, no copy) and
  // configuring it from the record.
  static Value make_managed_nsview(View& view, const Value& record = Value());
  // The capability of the view (its class's or the attached one); nullptr when it has none.
  static QVManagedNSView* managed(const Object& view);
  static bool is_managed(const Object& view) { return managed(view) != nullptr; }
  // Attaches the capability without configuring (the view then has neither record nor container
  // until first asked); answers the capability the view already has, if any.
  static QVManagedNSView& attach(View& view);

  // ---- Building and adding parts ----
  std::shared_ptr<View> create_subview(const Value& record);
  ViewList create_subviews(const Value& records);
  ViewList add_subviews(const ViewList& views);
  // Adds the view as subview unless it already is a direct one.
  virtual std::shared_ptr<View> add_subview(std::shared_ptr<View> view);
  // One record or a list of them; registers all, adds the first as subview, returns it.
  std::shared_ptr<View> create_contained_subview(const Value& records);
  // Registers a view per record and adds every registered view as subview; yields the list of
  // all contained views.
  Value create_contained_subviews(const Value& records) override;
  std::shared_ptr<View> add_contained_subview(std::shared_ptr<View> view, const Value& name);
  bool is_displays_view(const View& view) const;

  // ---- Visual-format fragments ----
  Value width() { return config("width"); }
  Value set_width(const Value& width);
  Value height() { return config("height"); }
  Value set_height(const Value& height);
  // "[name]" or "[name(width)]". Throws when the record has no var_title.
  std::string h_constraint();
  std::string v_constraint();

  // ---- Enabling ----
  // The new state: true when unset or false before, false when true.
  bool toggle_is_active();
  std::optional<bool> active_state() const { return active_state_; }
  bool set_active_state(bool active);
  // Enables or disables the view and its direct parts (those that can be enabled).
  void set_ui_state(bool state = false);

  // ---- Configuration ----
  void configure_managed_nsview();
  // Run last by make_managed_nsview.
  virtual void configure_completed() {}
  // false when nothing could be wired, true when the record's action was set, nil when the view
  // was wired to its own handle_notification:.
  Value configure_action();
  // binding (default "value"), toObject, withKeyPath, options.
  void configure_bindings(const Value& description);

  // Fills the rectangle with the colour (for a view's draw step).
  void draw_colored_background(GraphicsContext& context, const Color& color, const Rect& rect);

  // handle_notification: for controls whose capability is attached: the companion answers for
  // them, so their var_title and value are found.
  bool handle_notification(const Value& sender);

  using QVViewContainerModule::inspect;

 private:
  std::string fragment(const char* size_key);

  std::optional<bool> active_state_;
};

// Enables or disables any view that can be (controls, and views answering "set_enabled:").
bool set_view_enabled(View& view, bool enabled);

}  // namespace brivane
