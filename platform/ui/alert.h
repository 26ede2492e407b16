#pragma once
// Alert: a modal message with a title text, an informative text, an icon and buttons. The
// first button is the default (Return); a button titled "Cancel" answers Escape. Both texts show
// as plain text, whatever they hold: a text from outside (a feed, a file name) cannot bring
// markup or links with it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/ui/image.h"

namespace brivane {

class Alert : public Object {
  BRIVANE_OBJECT(Alert)
 public:
  enum class Style { warning = 0, informational = 1, critical = 2 };
  // The answer of run_modal for the first, second and third button (then 1003 ...).
  static constexpr std::int64_t first_button_return = 1000;
  static constexpr std::int64_t second_button_return = 1001;
  static constexpr std::int64_t third_button_return = 1002;

  Alert() = default;

  const std::string& message_text() const { return message_; }
  void set_message_text(std::string text) { message_ = std::move(text); }
  const std::string& informative_text() const { return informative_; }
  void set_informative_text(std::string text) { informative_ = std::move(text); }
  Style alert_style() const { return style_; }
  void set_alert_style(Style style) { style_ = style; }
  // nullptr for the style's standard icon.
  std::shared_ptr<Image> icon() const { return icon_; }
  void set_icon(std::shared_ptr<Image> icon) { icon_ = std::move(icon); }

  // Buttons stand in the order they are added; answers the new button's index.
  std::size_t add_button_with_title(std::string title);
  const std::vector<std::string>& button_titles() const { return buttons_; }

  // Shows the alert and waits for a button: answers first_button_return plus its index. An
  // alert without buttons shows one "OK" button. Closing it without a button answers the
  // "Cancel" button's return when there is one, else the last button's.
  std::int64_t run_modal();

 private:
  std::string message_;
  std::string informative_;
  Style style_ = Style::warning;
  std::shared_ptr<Image> icon_;
  std::vector<std::string> buttons_;
};

}  // namespace brivane
