#pragma once
// QVConstraintsModule: switching a view's own constraints off and on again, removing them, and a
// readable dump of them for diagnosis. A view's own constraints are those installed on it (about
// its parts and its own size), not those its superview holds about it.

#include <optional>
#include <string>

#include "lib/qv-managednsview/module/qv_view_capability.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "platform/ui/geometry.h"

namespace brivane {

class QVConstraintsModule : public virtual QVViewCapability {
 public:
  // Saves the view's own constraints in old_constraints (replacing the former list), then
  // deactivates them.
  void deactivate_all_constraints();
  // Activates the saved list again; nothing when none was saved. The list stays saved.
  void activate_all_constraints();
  // Removes the view's own constraints; old_constraints is left alone.
  void remove_all_constraints();
  const std::optional<LayoutConstraintList>& old_constraints() const { return old_constraints_; }

  // Prints the dump of the list, or of the view's own constraints when none is given.
  void debug_constraints(const std::optional<LayoutConstraintList>& constraints = std::nullopt);
  // "origin: [x / y] size: [w / h]".
  static std::string debug_rect(const Rect& rect);
  static std::string debug_rect(const View& view);
  // A rectangle given as [[x, y], [w, h]] or as a view object.
  static std::string debug_rect(const Value& rect_or_view);
  // "[first / second]": whole numbers of integer type as integers, geometry as 200.0.
  static std::string debug_point(const Value& pair);
  static std::string debug_point(Point point);
  static std::string debug_point(Size size);

  // The view's own constraints (empty for a host that is no view).
  LayoutConstraintList own_constraints() const;

 private:
  std::string widget_name(QWidget* widget) const;

  std::optional<LayoutConstraintList> old_constraints_;
};

}  // namespace brivane
