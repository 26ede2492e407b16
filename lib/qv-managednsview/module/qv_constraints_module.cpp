/*
 * Switches a view's own constraints off and on and prints them for diagnosis. Deactivation saves
 * the list it works on, and activation reuses that saved list instead of asking the view again.
 * The layout work itself goes through QVLayoutBridge on the view's widget, and a host that is no
 * view is treated as having no constraints.
 */
#include "lib/qv-managednsview/module/qv_constraints_module.h"

#include <iostream>

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/view.h"

namespace brivane {

namespace {

std::string number_text(const Value& v) {
  // Only doubles get the geometry format; an integer keeps its plain text, so the output shows
  // which type was given.
  if (v.is_double()) return geometry_number_text(v.as_double());
  return to_s(v);
}

}  // namespace

LayoutConstraintList QVConstraintsModule::own_constraints() const {
  View* view = host_view();
  if (!view) return {};
  return QVLayoutBridge::constraints_of(view->widget());
}

void QVConstraintsModule::deactivate_all_constraints() {
  // Saved before the switch-off so that activate_all_constraints gets the same constraint objects.
  // A second call overwrites the list with whatever the view reports then.
  old_constraints_ = own_constraints();
  QVLayoutBridge::deactivate(*old_constraints_);
}

void QVConstraintsModule::activate_all_constraints() {
  if (!old_constraints_) return;
  QVLayoutBridge::activate(*old_constraints_);
}

void QVConstraintsModule::remove_all_constraints() {
  View* view = host_view();
  if (!view) return;
  QVLayoutBridge::remove_all(view->widget());
}

std::string QVConstraintsModule::debug_point(const Value& pair) {
  // Items after the second are ignored: [1, 2, 3] gives "[1 / 2]". A shorter list throws.
  if (pair.is_list() && pair.as_list()->size() >= 2) {
    const List& items = *pair.as_list();
    return "[" + number_text(items[0]) + " / " + number_text(items[1]) + "]";
  }
  throw TypeError("debug_point: a pair expected, received " + inspect(pair));
}

std::string QVConstraintsModule::debug_point(Point point) {
  return debug_point(Value(make_list({point.x, point.y})));
}

std::string QVConstraintsModule::debug_point(Size size) {
  return debug_point(Value(make_list({size.width, size.height})));
}

std::string QVConstraintsModule::debug_rect(const Rect& rect) {
  return "origin: " + debug_point(rect.origin) + " size: " + debug_point(rect.size);
}

std::string QVConstraintsModule::debug_rect(const View& view) {
  return debug_rect(view.frame());
}

std::string QVConstraintsModule::debug_rect(const Value& rect_or_view) {
  if (auto* view = rect_or_view.object_as<View>()) return debug_rect(*view);
  // Unlike debug_point, this needs exactly two items: [[0, 0], [200, 18]] gives "origin: [0 / 0]
  // size: [200 / 18]".
  if (rect_or_view.is_list() && rect_or_view.as_list()->size() == 2) {
    const List& pair = *rect_or_view.as_list();
    return "origin: " + debug_point(pair[0]) + " size: " + debug_point(pair[1]);
  }
  throw TypeError("debug_rect: a rectangle or a view expected, received " + inspect(rect_or_view));
}

std::string QVConstraintsModule::widget_name(QWidget* widget) const {
  const View* view = View::view_for_widget(widget);
  // A widget without a view gets an empty name, so key_for_viewobject is not asked about null.
  return view ? to_s(key_for_viewobject(view)) : "";
}

void QVConstraintsModule::debug_constraints(
    const std::optional<LayoutConstraintList>& constraints) {
  // An empty list passed in counts as given: the header and frame lines are printed, with no
  // constraint lines.
  const LayoutConstraintList list = constraints ? *constraints : own_constraints();
  const std::string stars(20, '*');
  std::cout << stars << " " << to_s(config_value(view_config(), Symbol("var_title")))
            << " constraints" << stars << "\n";
  const View* view = host_view();
  const Rect frame = view ? view->frame() : Rect();
  const Rect bounds = view ? view->bounds() : Rect();
  std::cout << "frame : " << debug_rect(frame) << "\n";
  std::cout << "bounds: " << debug_rect(bounds) << "\n";
  const auto name_of = [this](QWidget* widget) { return widget_name(widget); };
  for (const auto& constraint : list) {
    std::cout << QVLayoutBridge::dump_line(*constraint, name_of) << "\n";
  }
  std::cout << std::string(60, '*') << std::endl;
}

}  // namespace brivane
