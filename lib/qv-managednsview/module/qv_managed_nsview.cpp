/*
 * Configures a view from a record and manages its named parts. The capability is either the view's
 * own class or a companion kept in one map by view address until the widget is destroyed.
 * configure_managed_nsview applies the name, accessibility texts, action, binding and nested views
 * in that order. Contained parts are registered in the container first and then shown through the
 * virtual add_subview, so a derived class can place them differently. set_width and set_height
 * write to the record that the layout fragments read.
 */
#include "lib/qv-managednsview/module/qv_managed_nsview.h"

#include <QObject>
#include <QWidget>
#include <iostream>
#include <unordered_map>

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "lib/qv-managednsview/view/qv_attached_managed_view.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/color.h"
#include "platform/ui/control.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"

namespace brivane {

namespace {

// The capabilities attached at run time, by view. An entry goes when its view's widget is
// destroyed, so a later view at the same address starts without one.
std::unordered_map<const Object*, std::unique_ptr<QVAttachedManagedView>>& attachments() {
  static std::unordered_map<const Object*, std::unique_ptr<QVAttachedManagedView>> map;
  return map;
}

}  // namespace

QVManagedNSView* QVManagedNSView::managed(const Object& view) {
  // A capability from the view's own class wins over the map. The const_cast only serves the
  // non-const result; the lookup itself changes nothing.
  if (auto* own = dynamic_cast<QVManagedNSView*>(const_cast<Object*>(&view))) return own;
  const auto it = attachments().find(&view);
  return it == attachments().end() ? nullptr : it->second.get();
}

QVManagedNSView& QVManagedNSView::attach(View& view) {
  if (QVManagedNSView* existing = managed(view)) return *existing;
  auto companion = std::make_unique<QVAttachedManagedView>(view);
  // Taken before the pointer moves into the map. It stays valid because the move hands over
  // ownership and leaves the companion where it is.
  QVManagedNSView& capability = *companion;
  attachments().emplace(&view, std::move(companion));
  // The address serves only as a map key and is not dereferenced in the lambda, because the view
  // may be partly destroyed when the signal arrives.
  const Object* key = &view;
  QObject::connect(view.widget(), &QObject::destroyed, [key] { attachments().erase(key); });
  return capability;
}

Value QVManagedNSView::make_managed_nsview(View& view, const Value& record) {
  if (is_managed(view)) return Value(true);
  QVManagedNSView& capability = attach(view);
  // The container must exist and the record must be stored before configuring, since configuring
  // reads the record and may register its nested views.
  capability.init_contained_views();
  if (!record.is_nil()) capability.set_view_config(record);
  capability.configure_managed_nsview();
  capability.configure_completed();
  return Value();
}

// ---- Building and adding parts ----

std::shared_ptr<View> QVManagedNSView::create_subview(const Value& record) {
  return add_subview(create_view_from_config(record));
}

ViewList QVManagedNSView::create_subviews(const Value& records) {
  return add_subviews(create_views(records));
}

ViewList QVManagedNSView::add_subviews(const ViewList& views) {
  for (const auto& view : views) add_subview(view);
  return views;
}

std::shared_ptr<View> QVManagedNSView::add_subview(std::shared_ptr<View> view) {
  // A direct subview is returned untouched, so create_contained_subviews can pass the whole
  // container on each call without adding earlier parts twice. The view must not be null, as it is
  // dereferenced here.
  if (is_displays_view(*view)) return view;
  View* host = host_view();
  if (!host) throw Error(module_host().description() + " is no view and cannot add subviews");
  host->add_subview(view);
  return view;
}

bool QVManagedNSView::is_displays_view(const View& view) const {
  const View* host = host_view();
  if (!host) return false;
  // Compares identity and looks one level deep: a view nested inside a subview counts as not
  // displayed.
  for (const auto& sub : host->subviews()) {
    if (sub.get() == &view) return true;
  }
  return false;
}

Value QVManagedNSView::create_contained_subviews(const Value& records) {
  create_contained_views(records);
  auto list = make_list();
  for (const auto& view : add_subviews(contained_views().views())) list->push_back(Value(view));
  return Value(list);
}

std::shared_ptr<View> QVManagedNSView::create_contained_subview(const Value& records) {
  const Value list = records.is_list() ? records : Value(make_list({records}));
  create_contained_views(list);
  std::string shown = "[";
  bool first = true;
  for (const auto& view : contained_views().views()) {
    shown += (first ? "" : ", ") + view->description();
    first = false;
  }
  std::cout << "view " << shown << "]" << std::endl;
  // With records named a and b, both are registered by now, but only a is fetched by its var_title
  // and shown; b waits in the container.
  const Value first_record = list.as_list()->at(0);
  const Value name = config_value(first_record, Symbol("var_title"));
  return add_contained_subview(contained_views().view(name), name);
}

std::shared_ptr<View> QVManagedNSView::add_contained_subview(std::shared_ptr<View> view,
                                                             const Value& name) {
  // Registering comes first and copies the pointer, because the next line moves it away.
  add_view_to_container(view, name);
  return add_subview(std::move(view));
}

// ---- Visual-format fragments ----

Value QVManagedNSView::set_width(const Value& width) {
  set_config_value(view_config(), Symbol("width"), width);
  return width;
}

Value QVManagedNSView::set_height(const Value& height) {
  set_config_value(view_config(), Symbol("height"), height);
  return height;
}

// Builds the text from the record: var_title ok with width 80 gives [ok(80)], and a nil size gives
// [ok]. It reads the record's var_title, not var_title(), so a generated name does not satisfy it.
std::string QVManagedNSView::fragment(const char* size_key) {
  const Value name = config("var_title");
  if (!is_truthy(name)) {
    throw Error("No var_title in the view configuration of " + module_host().description() +
                ": it cannot be named in a layout");
  }
  std::string text = "[" + to_s(name);
  const Value size = config(size_key);
  if (!size.is_nil()) text += "(" + to_s(size) + ")";
  return text + "]";
}

std::string QVManagedNSView::h_constraint() {
  const std::string text = fragment("width");
  if (to_s(config("var_title")) == "unnamed_view") {
    std::cout << "\th_constraint " << text << " for " << module_host().description() << std::endl;
  }
  return text;
}

std::string QVManagedNSView::v_constraint() {
  return fragment("height");
}

// ---- Enabling ----

bool set_view_enabled(View& view, bool enabled) {
  // Controls take the direct call. Another view can opt in by answering the selector; false means
  // that neither way applied.
  if (auto* control = dynamic_cast<Control*>(&view)) {
    control->set_enabled(enabled);
    return true;
  }
  if (view.responds_to("set_enabled:")) {
    view.perform("set_enabled:", Value(enabled));
    return true;
  }
  return false;
}

bool QVManagedNSView::toggle_is_active() {
  return set_active_state(!active_state_.value_or(false));
}

bool QVManagedNSView::set_active_state(bool active) {
  const std::optional<bool> before = active_state_;
  active_state_ = active;
  // The first call only stores the state, because there is no earlier one to differ from. Starting
  // unset, the calls true, true, false reach set_ui_state once, at the last.
  if (before && *before != active) set_ui_state(active);
  return active;
}

void QVManagedNSView::set_ui_state(bool state) {
  if (View* host = host_view()) set_view_enabled(*host, state);
  // Goes through the container rather than the subviews, so a part that is registered but not yet
  // shown is switched too.
  for (const auto& view : contained_views().views()) set_view_enabled(*view, state);
}

// ---- Configuration ----

void QVManagedNSView::configure_managed_nsview() {
  autoconfigure();
  // Must precede the accessibility fallback below, which reads var_title().
  set_var_title(config("var_title"));
  const Value label = config("accessibility_label");
  const Value tip = config("toolTip");
  const Value title = config("ui_title");
  if (View* host = host_view()) {
    // A screen reader needs a name also for a control that shows no title: its var_title. A
    // label is named by the text it shows now, which a run may change at any time.
    auto* field = dynamic_cast<TextField*>(host);
    const bool is_label = field && !field->is_editable() && !field->is_bezeled();
    // An explicit accessibility_label wins; without one a label gets nil and other views their
    // ui_title. A button titled Save is named Save, while one with an empty title and the
    // var_title save_button is named save_button.
    Value name = is_truthy(label) ? label : is_label ? Value() : title;
    // The toolkit's default name is no name: a screen reader would read an internal identifier.
    if (!is_label && to_s(name).empty() && dynamic_cast<Control*>(host) &&
        var_title() != to_s(QVViewConfig::DEFAULT_CONFIG().get(Symbol("var_title"))))
      name = Value(var_title());
    host->set_accessibility_label(name);
    host->set_tool_tip(is_truthy(tip) ? tip : title);
  }
  configure_action();
  const Value bind = config("bind");
  if (!bind.is_nil()) configure_bindings(bind);
  const Value views = config("views");
  if (!views.is_nil()) create_contained_subviews(views);
}

// The record's action takes precedence over the notification name. With neither, or when the host
// is no Control, nothing is touched. A notification name set later has no effect on the wiring
// until this runs again.
Value QVManagedNSView::configure_action() {
  const Value action = config("action");
  if (action.is_nil() && !notification_name()) return Value(false);
  auto* control = dynamic_cast<Control*>(host_view());
  if (!control) return Value(false);
  if (action.is_nil()) {
    control->set_action("handle_notification:");
    control->set_target(&capability_object());
    return Value();
  }
  control->set_action(to_s(action));
  const Value target = config("action_target");
  control->set_target(target.is_object() ? target.as_object().get() : nullptr);
  return Value(true);
}

void QVManagedNSView::configure_bindings(const Value& description) {
  // The default is written into the description itself, so the record names its binding
  // afterwards.
  if (config_value(description, Symbol("binding")).is_nil()) {
    set_config_value(description, Symbol("binding"), binding_name::value);
  }
  View* host = host_view();
  if (!host) throw Error(module_host().description() + " is no view and cannot be bound");
  const Value observed = config_value(description, Symbol("toObject"));
  host->bind(to_s(config_value(description, Symbol("binding"))),
             observed.is_object() ? observed.as_object().get() : nullptr,
             to_s(config_value(description, Symbol("withKeyPath"))),
             config_value(description, Symbol("options")));
}

void QVManagedNSView::draw_colored_background(GraphicsContext& context, const Color& color,
                                              const Rect& rect) {
  context.set_fill_color(color);
  context.fill_rect(rect);
}

// Hides the base method rather than overriding it, so a call through the base type skips the
// companion lookup. The companion supplies only key and value; the notification name is still the
// receiver's.
bool QVManagedNSView::handle_notification(const Value& sender) {
  Object* control = sender.is_object() ? sender.as_object().get() : nullptr;
  if (control && !control->responds_to("var_title")) {
    if (auto* attached = dynamic_cast<QVAttachedManagedView*>(managed(*control))) {
      return QVNotificationHandlerModule::handle_notification(Value::borrowed(attached));
    }
  }
  return QVNotificationHandlerModule::handle_notification(sender);
}

}  // namespace brivane
