#pragma once
// QVInspectorContentView: the content area of an inspector section, below its title bar. Its
// controls are its contained views (built from records by the section's controller) and its
// standard layout puts them in one column between its edges, at standard spacing.

#include <string>

#include "lib/qv-managednsview/view/qv_managed_view.h"

namespace brivane {

class QVInspectorContentView : public QVManagedView {
  BRIVANE_OBJECT(QVInspectorContentView)

 public:
  QVInspectorContentView() = default;

  // Replaces the view's own constraints: each control spans the width ("H:|-[name]-|", with
  // its configured width), and one vertical chain runs through all of them in registration
  // order. A format the layout refuses is reported on standard output, never raised.
  void apply_standard_layout();
  // "V:|-(2)-" + each control's fragment ("[name]" or "[name(height)]") + "-" ... + "|".
  std::string inspector_vertical_constraints();
};

}  // namespace brivane
