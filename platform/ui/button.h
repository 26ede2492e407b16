#pragma once
// Button: a push button, checkbox, radio button or toggle. Its value is its state (1 on, 0 off,
// -1 mixed). A click changes the state as its type says, then sends the action; set_state
// sends nothing.
//
// Radio buttons with the same superview and the same action form a group: clicking one turns
// the others off.

#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image.h"

namespace brivane {

// The platform's button types and their numbers.
enum class ButtonType {
  momentary_light = 0,
  push_on_push_off = 1,
  toggle = 2,
  checkbox = 3,  // the platform's "switch" type
  radio = 4,
  momentary_change = 5,
  on_off = 6,
  momentary_push_in = 7,
};

// Where the image (or the box of a checkbox or radio button) stands beside the title.
enum class ImagePosition {
  no_image = 0,
  image_only = 1,
  image_left = 2,
  image_right = 3,
  image_below = 4,
  image_above = 5,
  image_overlaps = 6,
  image_leading = 7,
  image_trailing = 8,
};

// Kept for the layers above; Qt draws its own style of push button.
enum class BezelStyle {
  rounded = 1,
  regular_square = 2,
  disclosure = 5,
  shadowless_square = 6,
  small_square = 10,
  recessed = 13,
  inline_style = 15
};

class Button : public Control {
  BRIVANE_OBJECT(Button)
 public:
  static constexpr int state_off = 0;
  static constexpr int state_on = 1;
  static constexpr int state_mixed = -1;

  explicit Button(std::string title = "", ButtonType type = ButtonType::momentary_push_in);
  ~Button() override;
  static std::shared_ptr<Button> checkbox(std::string title);
  static std::shared_ptr<Button> radio_button(std::string title);

  const std::string& title() const { return title_; }
  void set_title(std::string title);
  ButtonType button_type() const { return type_; }
  void set_button_type(ButtonType type);
  int state() const { return state_; }
  void set_state(int state);
  bool allows_mixed_state() const { return allows_mixed_; }
  void set_allows_mixed_state(bool flag) { allows_mixed_ = flag; }
  ImagePosition image_position() const { return image_position_; }
  void set_image_position(ImagePosition position);
  BezelStyle bezel_style() const { return bezel_style_; }
  void set_bezel_style(BezelStyle style) { bezel_style_ = style; }
  std::shared_ptr<Image> image() const { return image_; }
  void set_image(std::shared_ptr<Image> image);
  // "\r" makes the button the window's default button (Return presses it); "\e" answers
  // Escape; one character presses it with Ctrl.
  const std::string& key_equivalent() const { return key_equivalent_; }
  void set_key_equivalent(std::string key);

  // Acts as a click by the user: the state changes and the action is sent.
  void perform_click();

  // The state as a number; set_object_value takes true/false, numbers (nonzero on, -1 mixed
  // when allowed) and nil (off).
  Value object_value() const override;
  void set_object_value(const Value& value) override;
  std::string string_value() const override { return title_; }

 private:
  void make_face();
  void apply_state();
  void apply_shortcut();
  int next_state() const;
  // A click of the user (from the face) or of the program (perform_click).
  void click();
  friend class WindowWidget;

  std::string title_;
  ButtonType type_;
  int state_ = state_off;
  bool allows_mixed_ = false;
  ImagePosition image_position_ = ImagePosition::image_left;
  BezelStyle bezel_style_ = BezelStyle::rounded;
  std::shared_ptr<Image> image_;
  std::string key_equivalent_;
};

}  // namespace brivane
