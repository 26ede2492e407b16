/*
 * Gives a view a value, an enabled state, a font and an action with a target. By default the
 * string, integer and double getters all derive from object_value, and the value binding uses
 * object_value and set_object_value, so a subclass that overrides this pair changes those forms
 * together. When the user changes a control, its handler runs inside handle_user_event and ends in
 * user_did_change_value, which pushes the value binding and then sends the action.
 */
#include "platform/ui/control.h"

#include <QWidget>

#include <cstdlib>

#include "platform/runtime/text_forms.h"
#include "platform/ui/application.h"
#include "platform/ui/deferred_release.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

const SelectorTable& Control::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"enabled", brivane::action(&Control::is_enabled)},
       {"is_enabled", brivane::action(&Control::is_enabled)},
       {"set_enabled:",
        [](Object& self, const Value& v) {
          // is_on turns the loosely typed argument into a flag, and the enabled binding uses it
          // too, so both routes read a value alike.
          static_cast<Control&>(self).set_enabled(is_on(v));
          return Value();
        }},
       {"object_value", brivane::action(&Control::object_value)},
       {"set_object_value:", brivane::action(&Control::set_object_value)},
       {"string_value", brivane::action(&Control::string_value)},
       {"set_string_value:",
        [](Object& self, const Value& v) {
          static_cast<Control&>(self).set_string_value(brivane::to_s(v));
          return Value();
        }},
       {"int_value", brivane::action(&Control::int_value)},
       {"set_int_value:",
        [](Object& self, const Value& v) {
          static_cast<Control&>(self).set_int_value(v.is_number() ? v.as_int() : v.int_or(0));
          return Value();
        }},
       {"double_value", brivane::action(&Control::double_value)},
       {"set_double_value:",
        [](Object& self, const Value& v) {
          static_cast<Control&>(self).set_double_value(v.is_number() ? v.as_double() : 0.0);
          return Value();
        }},
       {"tag", brivane::action(&Control::tag)},
       {"set_tag:",
        [](Object& self, const Value& v) {
          static_cast<Control&>(self).set_tag(v.int_or(0));
          return Value();
        }},
       {"action",
        [](Object& self, const Value&) { return Value(static_cast<Control&>(self).action()); }},
       {"set_action:",
        [](Object& self, const Value& v) {
          // Nil clears the action to an empty name instead of storing whatever text nil converts
          // to.
          static_cast<Control&>(self).set_action(v.is_nil() ? std::string() : brivane::to_s(v));
          return Value();
        }},
       {"target",
        [](Object& self, const Value&) {
          return Value::borrowed(static_cast<Control&>(self).target());
        }},
       {"set_target:", [](Object& self, const Value& v) {
          // An argument that is not an object, nil included, clears the target.
          static_cast<Control&>(self).set_target(v.is_object() ? v.as_object().get() : nullptr);
          return Value();
        }}});
  return table;
}

Control::Control() = default;

Control::Control(const Rect& frame) : View(frame) {}

bool Control::send_action() {
  return send_action(action_, target_);
}

// Passing this hands the control itself to the application along with the action, also when the
// action and target are not the control's own.
bool Control::send_action(std::string_view action, Object* target) {
  return Application::shared().send_action(action, target, this);
}

void Control::set_enabled(bool enabled) {
  enabled_ = enabled;
  apply_enabled(enabled);
}

void Control::apply_enabled(bool enabled) {
  widget()->setEnabled(enabled);
}

void Control::set_font(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  apply_font();
  invalidate_intrinsic_content_size();
}

// Without a font of its own the control gets a default QFont, which is the application's font, so
// setting nullptr undoes an earlier choice.
void Control::apply_font() {
  if (font_)
    widget()->setFont(to_qfont(*font_));
  else
    widget()->setFont(QFont());
}

void Control::set_alignment(TextAlignment alignment) {
  alignment_ = alignment;
  apply_alignment();
}

Value Control::object_value() const {
  return value_;
}

void Control::set_object_value(const Value& value) {
  value_ = value;
}

std::string Control::string_value() const {
  return brivane::to_s(object_value());
}

void Control::set_string_value(const std::string& text) {
  // The text becomes the value as it is; how it is understood is up to the override of
  // set_object_value. A Button given "1" turns on.
  set_object_value(Value(text));
}

// Booleans count as 1 and 0, and text is read in base 10 from its start: "12 pt" gives 12.
std::optional<std::int64_t> Control::integer_from(const Value& v) {
  if (v.is_number()) return v.int_or(0);
  if (v.is_bool()) return v.as_bool() ? 1 : 0;
  if (v.is_text()) {
    const char* begin = v.as_text().c_str();
    char* end = nullptr;
    const long long n = std::strtoll(begin, &end, 10);
    // If strtoll consumed nothing, the text has no leading number, and the caller gets nullopt,
    // which it can tell from a real 0.
    if (end != begin) return n;
  }
  return std::nullopt;
}

std::int64_t Control::int_value() const {
  return integer_from(object_value()).value_or(0);
}

double Control::double_value() const {
  const Value v = object_value();
  if (v.is_number()) return v.as_double();
  if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
  // Text is read up to the first character that does not fit a number, so "2.5 kg" gives 2.5 and
  // "abc" gives 0.
  if (v.is_text()) return std::strtod(v.as_text().c_str(), nullptr);
  return 0.0;
}

std::vector<std::string> Control::exposed_bindings() const {
  auto names = View::exposed_bindings();
  // The control's own names go ahead of those of View. A new binding has to be added here and in
  // both value_for_binding and set_value_for_binding, which pass names they do not know to View.
  names.insert(names.begin(), {binding_name::value, binding_name::enabled});
  return names;
}

Value Control::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::value) return object_value();
  if (binding == binding_name::enabled) return is_enabled();
  return View::value_for_binding(binding);
}

void Control::set_value_for_binding(const std::string& binding, const Value& value) {
  if (binding == binding_name::value)
    set_object_value(value);
  else if (binding == binding_name::enabled)
    set_enabled(is_on(value));
  else
    View::set_value_for_binding(binding, value);
}

Size Control::intrinsic_content_size() const {
  // Without a widget there is no size hint to ask for, so the answer is left to View.
  if (!face()) return View::intrinsic_content_size();
  const QSize hint = face()->sizeHint();
  // Qt uses a negative hint for no preference, and each axis is converted separately: a hint of 80
  // by -1 gives a width of 80 and no intrinsic height.
  return Size{hint.width() >= 0 ? static_cast<double>(hint.width()) : no_intrinsic_metric,
              hint.height() >= 0 ? static_cast<double>(hint.height()) : no_intrinsic_metric};
}

void Control::user_did_change_value() {
  // The binding is pushed before the action is sent, so an action that reads the bound object
  // finds the new value there.
  push_binding_value(binding_name::value);
  send_action();
}

void Control::handle_user_event(std::string_view event, const std::function<void()>& handler) {
  // The action may drop the last reference to this control; its widgets must outlive the Qt
  // signal that is being delivered.
  auto keep = weak_from_this().lock();
  run_event_entry(class_name() + " " + std::string(event), handler);
  // The reference is handed over instead of ending with this function, because at this point Qt is
  // still inside the signal.
  release_after_event(std::move(keep));
}

}  // namespace brivane
