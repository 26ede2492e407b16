#include "lib/qv-managednsview/view/qv_progress_bar.h"

#include "lib/qv-managednsview/view/qv_widget_keys.h"

namespace brivane {

const SelectorTable& QVProgressBar::class_selectors() {
  static const SelectorTable table(&ProgressIndicator::class_selectors(), {});
  return table;
}

std::shared_ptr<QVProgressBar> QVProgressBar::make(const Value& record) {
  auto bar = std::make_shared<QVProgressBar>();
  bar->init_with_config(record);
  return bar;
}

void QVProgressBar::configure() {
  set_max_value(widget_number(config("max_value"), max_value()));
  set_min_value(widget_number(config("min_value"), min_value()));
}

}  // namespace brivane
