#include "lib/qv-managednsview/qv_inspector/qv_inspector_content_view.h"

namespace brivane {

const SelectorTable& QVInspectorContentView::class_selectors() {
  static const SelectorTable table(&QVManagedView::class_selectors(), {});
  return table;
}

void QVInspectorContentView::apply_standard_layout() {
  remove_all_constraints();
  line_up_views_horizontally();
  add_constraints(Value(inspector_vertical_constraints()));
}

std::string QVInspectorContentView::inspector_vertical_constraints() {
  // The plain vertical line-up with 2 points above the first control in place of the standard
  // spacing.
  const std::string plain = line_up_views_vertically_constraint();
  return "V:|-(2)-" + plain.substr(std::string("V:|-").size());
}

}  // namespace brivane
