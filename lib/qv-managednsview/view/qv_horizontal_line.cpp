/*
 * A Box under its own class, answering just the selectors Box answers.
 */
#include "lib/qv-managednsview/view/qv_horizontal_line.h"

namespace brivane {

const SelectorTable& QVHorizontalLine::class_selectors() {
  static const SelectorTable table(&Box::class_selectors(), {});
  return table;
}

}  // namespace brivane
