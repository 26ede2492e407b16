/*
 * Builds a text field from a record, with configure carrying its text, colour, editability and
 * delegate over to it.
 */
#include "lib/qv-managednsview/view/qv_text_field.h"

#include "lib/qv-managednsview/view/qv_widget_keys.h"

namespace brivane {

const SelectorTable& QVTextField::class_selectors() {
  static const SelectorTable table(
      &TextField::class_selectors(),
      {{"delegate",
        [](Object& self, const Value&) { return static_cast<QVTextField&>(self).delegate(); }},
       {"set_delegate:", brivane::action(&QVTextField::set_delegate)}});
  return table;
}

std::shared_ptr<QVTextField> QVTextField::make(const Value& record) {
  auto field = std::make_shared<QVTextField>();
  field->init_with_config(record);
  return field;
}

void QVTextField::configure() {
  set_autoresizing_mask(autoresizing::width_sizable | autoresizing::height_sizable);
  set_editable(is_truthy(config("editable")));
  // A value that is no colour changes nothing, so the field keeps the colour it has.
  apply_text_color(*this, config("text_color"));
  // A record without a value shows the empty text.
  set_string_value(widget_text(config("value")));
  const Value delegate = config("delegate");
  if (!delegate.is_nil()) set_delegate(delegate);
}

}  // namespace brivane
