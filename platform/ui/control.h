#pragma once
// Control: a view the user acts on. It carries a value, an enabled state and a target/action
// pair. It sends its action only when the user changes it (a click, a key, a choice); setting
// a value from the program never sends it.
//
// Sending: with a target that answers the action, the target performs it with the control as
// sender; with no target, the application walks the responder chain (see Application) and the
// first object that answers performs it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/view.h"

namespace brivane {

class Control : public View {
  BRIVANE_OBJECT(Control)
 public:
  Control();
  explicit Control(const Rect& frame);

  // ---- Target and action ----
  // Not owned: the target must outlive the control, or be cleared first.
  Object* target() const { return target_; }
  void set_target(Object* target) { target_ = target; }
  // A selector name such as "handle_notification:"; empty for none.
  const std::string& action() const { return action_; }
  void set_action(std::string action) { action_ = std::move(action); }
  // Sends the control's action to its target (or along the responder chain) with the control
  // as sender. Answers whether some object performed it; errors of the action reach the caller.
  bool send_action();
  bool send_action(std::string_view action, Object* target);

  // ---- State ----
  bool is_enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  std::int64_t tag() const { return tag_; }
  void set_tag(std::int64_t tag) { tag_ = tag; }
  // Whether the control sends while the user is still changing it (a dragged slider).
  bool is_continuous() const { return continuous_; }
  void set_continuous(bool continuous) { continuous_ = continuous; }
  // nullptr for the platform's default font.
  std::shared_ptr<Font> font() const { return font_; }
  void set_font(std::shared_ptr<Font> font);
  TextAlignment alignment() const { return alignment_; }
  void set_alignment(TextAlignment alignment);

  // ---- Value (never sends the action) ----
  virtual Value object_value() const;
  virtual void set_object_value(const Value& value);
  // The value's text form / the value made from a text.
  virtual std::string string_value() const;
  virtual void set_string_value(const std::string& text);
  std::int64_t int_value() const;
  void set_int_value(std::int64_t value) { set_object_value(Value(value)); }
  double double_value() const;
  void set_double_value(double value) { set_object_value(Value(value)); }

  // ---- Bindings: "value" and "enabled" besides the view's ----
  std::vector<std::string> exposed_bindings() const override;
  Value value_for_binding(const std::string& binding) const override;
  void set_value_for_binding(const std::string& binding, const Value& value) override;

  Size intrinsic_content_size() const override;

  // The integer a value stands for: numbers (truncated), true/false as 1/0, texts that begin
  // with an integer; std::nullopt for anything else.
  static std::optional<std::int64_t> integer_from(const Value& value);

 protected:
  // What a user change does: the value is written to the bound key path, then the action is
  // sent. Subclasses that report changes their own way replace it.
  virtual void user_did_change_value();
  // Runs a handler of a user event of the face through the event-entry guard, naming the
  // control and the event in a caught error's line.
  void handle_user_event(std::string_view event, const std::function<void()>& handler);
  // Applies the enabled state to the widgets; the default enables the container (Qt passes the
  // state on to the face and the subviews' widgets).
  virtual void apply_enabled(bool enabled);
  // Applies the font and alignment to the face; the default sets the container's font.
  virtual void apply_font();
  virtual void apply_alignment() {}

 private:
  Object* target_ = nullptr;
  std::string action_;
  bool enabled_ = true;
  std::int64_t tag_ = 0;
  bool continuous_ = false;
  std::shared_ptr<Font> font_;
  TextAlignment alignment_ = TextAlignment::natural;
  Value value_;  // the value of a plain control, which has no face to keep it
};

}  // namespace brivane
