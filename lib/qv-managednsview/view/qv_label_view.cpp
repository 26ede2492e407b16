#include "lib/qv-managednsview/view/qv_label_view.h"

#include "lib/qv-managednsview/view/qv_widget_keys.h"

namespace brivane {

const SelectorTable& QVLabelView::class_selectors() {
  static const SelectorTable table(&TextField::class_selectors(), {});
  return table;
}

// A label does not take part in editing or selection unless its record makes it editable.
QVLabelView::QVLabelView() {
  set_selectable(false);
}

std::shared_ptr<QVLabelView> QVLabelView::make(const Value& record) {
  auto label = std::make_shared<QVLabelView>();
  label->init_with_config(record);
  return label;
}

void QVLabelView::configure() {
  if (auto font = config("font").shared_as<Font>()) set_font(font);
  set_draws_background(is_truthy(config("drawsbackground")));
  set_bezeled(is_truthy(config("bezeled")));
  set_bordered(is_truthy(config("bordered")));
  set_editable(is_truthy(config("editable")));
  apply_text_color(*this, config("text_color"));
  set_string_value(widget_text(config("ui_title")));
}

}  // namespace brivane
