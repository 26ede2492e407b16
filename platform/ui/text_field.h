#pragma once
// TextField: a line of text, either editable (a line edit) or a label. Its value is its text.
//
// Editing: the user's first change after the field takes focus begins an edit; the edit ends
// with Return, Tab or the focus leaving. Return sends the action (and is not passed on to the
// window); an edit that ends otherwise sends it only when sends_action_on_end_editing is on. A
// bound value is written back when an edit that changed the text ends. Programmatic changes of
// the text never send anything.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/color.h"
#include "platform/ui/control.h"

class QLabel;
class QLineEdit;

namespace brivane {

class TextField : public Control {
  BRIVANE_OBJECT(TextField)
 public:
  // How an edit ended. focus_lost: the focus went to another text field; focus_to_control: to
  // something that takes no text (a click on a button), which does not end the edit the way
  // moving on to the next field does.
  enum class EditEnd { return_key, tab_key, backtab_key, focus_lost, focus_to_control };

  // An editable, bezeled field.
  explicit TextField(std::string text = "");
  ~TextField() override;
  // A label: not editable, not selectable, no bezel, border or background. While its text is
  // empty a screen reader does not meet it.
  static std::shared_ptr<TextField> label(std::string text);
  // A label whose text wraps onto further lines.
  static std::shared_ptr<TextField> wrapping_label(std::string text);

  std::string string_value() const override;
  void set_string_value(const std::string& text) override;
  Value object_value() const override;
  // nil shows the empty text; other values their text form.
  void set_object_value(const Value& value) override;

  bool is_editable() const { return editable_; }
  void set_editable(bool editable);
  bool is_selectable() const { return selectable_; }
  void set_selectable(bool selectable);
  bool is_bezeled() const { return bezeled_; }
  void set_bezeled(bool bezeled);
  bool is_bordered() const { return bordered_; }
  void set_bordered(bool bordered);
  bool draws_background() const { return draws_background_; }
  void set_draws_background(bool flag);
  // nullptr for the platform's colours.
  std::shared_ptr<Color> text_color() const { return text_color_; }
  void set_text_color(std::shared_ptr<Color> color);
  std::shared_ptr<Color> background_color() const { return background_color_; }
  void set_background_color(std::shared_ptr<Color> color);
  const std::string& placeholder_string() const { return placeholder_; }
  void set_placeholder_string(std::string text);
  // How a one-line label too narrow for its text shows it: cut at the edge, or with "…" at the
  // end or in the middle (the whole text stays the label's value and accessible name).
  enum class LineBreakMode { clipping, truncating_tail, truncating_middle };
  LineBreakMode line_break_mode() const { return line_break_mode_; }
  void set_line_break_mode(LineBreakMode mode);
  bool wraps() const { return wraps_; }
  void set_wraps(bool wraps);
  // The width a wrapping label breaks its lines for when layout asks its height (0: the
  // toolkit's guess, which may leave lines of a long text out).
  double preferred_max_layout_width() const { return preferred_max_layout_width_; }
  void set_preferred_max_layout_width(double width);
  bool sends_action_on_end_editing() const { return sends_on_end_; }
  void set_sends_action_on_end_editing(bool flag) { sends_on_end_ = flag; }

  bool is_editing() const { return editing_; }
  // Gives the field keyboard focus and selects its text.
  void select_text();

 protected:
  // ---- Editing hooks (all run inside the event-entry guard) ----
  // The field took keyboard focus.
  virtual void did_become_first_responder() {}
  virtual void text_did_begin_editing() {}
  virtual void text_did_change() {}
  // The default writes a changed text to the bound key path, then sends the action for Return
  // or when sends_action_on_end_editing is on.
  virtual void text_did_end_editing(EditEnd how, bool changed);
  // The text the user is editing (the field's text; kept for callers written against a
  // separate field editor). Replacing it during an edit counts as a change of that edit.
  std::string editor_text() const { return string_value(); }
  void set_editor_text(const std::string& text);
  // A command key while the field has focus: "insert_tab", "insert_backtab", "insert_newline",
  // "cancel_operation". Answer true to swallow it; false lets the field do its usual work.
  virtual bool do_command(std::string_view command) { return false; }

  void apply_font() override;
  void apply_alignment() override;
  Size intrinsic_content_size() const override;
  // A label's whole text, however much of it fits.
  std::string default_accessible_name() const override;
  // Truncates the shown text anew for the label's width.
  void layout() override;

 private:
  friend class LineEditFace;
  void make_face();
  void apply_look();
  void focus_entered();
  void user_edited();
  void edit_ended(EditEnd how);
  bool command(std::string_view name);

  QLineEdit* line_edit() const;
  QLabel* label_face() const;
  // The label's text as it fits its width under the line-break mode.
  void show_label_text();

  std::string text_;
  bool editable_ = true;
  bool selectable_ = true;
  bool bezeled_ = true;
  bool bordered_ = false;
  bool draws_background_ = true;
  bool wraps_ = false;
  double preferred_max_layout_width_ = 0;
  LineBreakMode line_break_mode_ = LineBreakMode::clipping;
  bool sends_on_end_ = false;
  std::shared_ptr<Color> text_color_;
  std::shared_ptr<Color> background_color_;
  std::string placeholder_;
  bool session_open_ = false;  // from focus in to the end of the edit
  bool editing_ = false;       // the user changed the text in this session
};

}  // namespace brivane
