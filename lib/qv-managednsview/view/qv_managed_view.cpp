#include "lib/qv-managednsview/view/qv_managed_view.h"

namespace brivane {

const SelectorTable& QVManagedView::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"handle_notification:", action(&QVManagedNSView::handle_notification)},
       {"var_title", action(&QVVarTitleModule::var_title)}});
  return table;
}

}  // namespace brivane
