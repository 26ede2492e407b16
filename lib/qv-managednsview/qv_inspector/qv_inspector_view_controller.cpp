/*
 * Turns control records into a laid-out, bound section. init clears the flag and calls
 * create_content_view, which builds the controls, lays them out, binds them and sets the flag
 * last. Because the flag is set last, an exception on the way leaves it false, and
 * view_did_move_to_superview then tries the build again.
 */
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view_controller.h"

#include <algorithm>

#include "lib/qv-managednsview/qv_inspector/qv_inspector_content_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"
#include "platform/runtime/text_forms.h"

namespace brivane {

const SelectorTable& QVInspectorViewController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"handle_notification:", action(&QVManagedNSView::handle_notification)},
       {"var_title", action(&QVVarTitleModule::var_title)}});
  return table;
}

void QVInspectorViewController::init() {
  content_views_setup_ = false;
  create_content_view();
}

std::shared_ptr<QVInspectorView> QVInspectorViewController::view() {
  if (!view_) view_ = QVInspectorView::create_with_title(Value(ui_title()));
  return view_;
}

bool QVInspectorViewController::create_content_view() {
  auto content = view()->content_view();
  content->create_contained_subviews(view_configs());
  content->apply_standard_layout();
  setup_bindings();
  content_views_setup_ = true;
  return true;
}

void QVInspectorViewController::setup_bindings() {
  auto content = view()->content_view();
  // The control's name doubles as the model key; a control is skipped when the model has no such
  // key or the control exposes no value binding.
  for (const auto& [name, entry] : content->contained_views().entries()) {
    auto control = entry.shared_as<View>();
    if (!control) continue;
    const std::string key = brivane::to_s(name);
    if (processor_config()->value_for_key(key).is_nil()) continue;
    const auto bindings = control->exposed_bindings();
    if (std::find(bindings.begin(), bindings.end(), binding_name::value) == bindings.end()) {
      continue;
    }
    // The model is passed as a borrowed pointer, so this code does not take ownership of it.
    Object* model = processor_config();
    QVManagedNSView* capability = managed(*control);
    // A plain control has no managed side to configure bindings on, so one is attached to it
    // first.
    if (!capability) capability = &attach(*control);
    // The path goes through the setting object to its value: a control named "opacity" is bound to
    // "opacity.value".
    capability->configure_bindings(Value(make_record({{Symbol("binding"), binding_name::value},
                                                      {Symbol("toObject"), Value::borrowed(model)},
                                                      {Symbol("withKeyPath"), key + ".value"}})));
  }
}

void QVInspectorViewController::view_did_move_to_superview() {
  if (!content_views_setup_) create_content_view();
}

}  // namespace brivane
