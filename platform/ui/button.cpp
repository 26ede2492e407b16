/*
 * Shows a push button, checkbox or radio button through a Qt widget, while the state itself lives
 * in state_ and is copied into the widget. make_face builds the widget for the current type, title
 * and image; changing the type, image or image position builds a new one, while title, state and
 * key equivalent are updated in place. Clicks from the widget and from perform_click meet in
 * click, which picks the next state, turns off the rest of a radio group and then reports the
 * change.
 */
#include "platform/ui/button.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

#include "platform/runtime/text_forms.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

namespace {

// These types keep an on or off state between clicks; for the others a click leaves state_ as it
// was.
bool is_checkable(ButtonType type) {
  switch (type) {
    case ButtonType::push_on_push_off:
    case ButtonType::toggle:
    case ButtonType::checkbox:
    case ButtonType::radio:
    case ButtonType::on_off:
      return true;
    default:
      return false;
  }
}

}  // namespace

const SelectorTable& Button::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"title",
        [](Object& self, const Value&) { return Value(static_cast<Button&>(self).title()); }},
       {"set_title:",
        [](Object& self, const Value& v) {
          static_cast<Button&>(self).set_title(brivane::to_s(v));
          return Value();
        }},
       {"state", brivane::action(&Button::state)},
       {"set_state:",
        [](Object& self, const Value& v) {
          // Going through set_object_value rather than set_state lets callers pass nil, booleans
          // or text as well as numbers.
          static_cast<Button&>(self).set_object_value(v);
          return Value();
        }},
       {"perform_click:", [](Object& self, const Value&) {
          static_cast<Button&>(self).perform_click();
          return Value();
        }}});
  return table;
}

Button::Button(std::string title, ButtonType type) : title_(std::move(title)), type_(type) {
  make_face();
}

Button::~Button() {
  discard_face();
}

std::shared_ptr<Button> Button::checkbox(std::string title) {
  return std::make_shared<Button>(std::move(title), ButtonType::checkbox);
}

std::shared_ptr<Button> Button::radio_button(std::string title) {
  return std::make_shared<Button>(std::move(title), ButtonType::radio);
}

void Button::make_face() {
  QAbstractButton* button = nullptr;
  if (type_ == ButtonType::checkbox) {
    button = new QCheckBox();
  } else if (type_ == ButtonType::radio) {
    auto* radio = new QRadioButton();
    // Grouping follows the platform's rule (same superview, same action), not Qt's.
    radio->setAutoExclusive(false);
    button = radio;
  } else {
    auto* push = new QPushButton();
    // A push button with keyboard focus answers Return, as the platform's buttons do.
    push->setAutoDefault(true);
    button = push;
  }
  button->setCheckable(is_checkable(type_));
  button->setText(image_position_ == ImagePosition::image_only ? QString() : to_qstring(title_));
  const bool box_trailing = image_position_ == ImagePosition::image_right ||
                            image_position_ == ImagePosition::image_trailing;
  if (type_ == ButtonType::checkbox || type_ == ButtonType::radio) {
    // Qt draws the indicator on the leading side, so a right-to-left layout puts it after the
    // title.
    button->setLayoutDirection(box_trailing ? Qt::RightToLeft : Qt::LeftToRight);
  }
  if (image_ && image_->is_valid()) {
    button->setIcon(QIcon(QPixmap::fromImage(image_->qimage())));
    const Size size = image_->size();
    button->setIconSize(QSize(static_cast<int>(size.width), static_cast<int>(size.height)));
  }
  // Qt emits clicked for a click but not for setChecked, so copying the state into the widget does
  // not come back as a user event.
  QObject::connect(button, &QAbstractButton::clicked,
                   [this] { handle_user_event("click", [this] { click(); }); });
  set_face(button);
  // Both calls look the widget up through face(), so they must follow set_face; a new widget
  // carries neither state nor shortcut yet.
  apply_state();
  apply_shortcut();
  invalidate_intrinsic_content_size();
}

void Button::set_title(std::string title) {
  title_ = std::move(title);
  if (auto* button = static_cast<QAbstractButton*>(face())) {
    button->setText(image_position_ == ImagePosition::image_only ? QString() : to_qstring(title_));
  }
  invalidate_intrinsic_content_size();
}

void Button::set_button_type(ButtonType type) {
  if (type == type_) return;
  type_ = type;
  // A type that cannot be checked must not inherit an on or mixed state from the previous type.
  if (!is_checkable(type_)) state_ = state_off;
  make_face();
}

void Button::set_state(int state) {
  // Mixed turns into on unless it is allowed.
  if (state == state_mixed && !allows_mixed_) state = state_on;
  state_ = state == state_off ? state_off : state;
  apply_state();
}

void Button::apply_state() {
  auto* button = static_cast<QAbstractButton*>(face());
  if (!button) return;
  // Changing the widget from code must not reach slots connected to its signals as if the user had
  // done it.
  const QSignalBlocker blocker(button);
  if (auto* box = qobject_cast<QCheckBox*>(button)) {
    // Tristate stays on while the state is mixed, even if mixed has since been disallowed, so that
    // the widget can still show it.
    box->setTristate(allows_mixed_ || state_ == state_mixed);
    box->setCheckState(state_ == state_on      ? Qt::Checked
                       : state_ == state_mixed ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
  } else if (button->isCheckable()) {
    // These widgets have just two looks, so mixed (-1) appears as checked.
    button->setChecked(state_ != state_off);
  }
}

void Button::set_image_position(ImagePosition position) {
  image_position_ = position;
  make_face();
}

void Button::set_image(std::shared_ptr<Image> image) {
  image_ = std::move(image);
  make_face();
}

void Button::set_key_equivalent(std::string key) {
  key_equivalent_ = std::move(key);
  apply_shortcut();
}

void Button::apply_shortcut() {
  auto* button = static_cast<QAbstractButton*>(face());
  if (!button) return;
  // Return and Escape are answered by the window (a focused text field keeps its Return).
  if (key_equivalent_.size() == 1 && key_equivalent_ != "\r" && key_equivalent_ != "\x1b") {
    // A key equivalent of "s" becomes Ctrl+S.
    button->setShortcut(QKeySequence::fromString("Ctrl+" + to_qstring(key_equivalent_).toUpper()));
  } else {
    // An empty sequence clears any shortcut left from an earlier key equivalent.
    button->setShortcut(QKeySequence());
  }
  if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(key_equivalent_ == "\r");
}

// With mixed allowed a checkbox cycles off, mixed, on, off; without it, it alternates between off
// and on. A radio button ends up on whatever its state was, so clicking it again does not turn it
// off.
int Button::next_state() const {
  if (type_ == ButtonType::radio) return state_on;
  if (!is_checkable(type_)) return state_;
  if (state_ == state_on) return state_off;
  if (state_ == state_mixed) return state_on;
  return allows_mixed_ ? state_mixed : state_on;
}

void Button::click() {
  state_ = next_state();
  // Qt has already toggled a checkable widget by its own rule when a user clicks; this makes it
  // show state_ again.
  apply_state();
  if (type_ == ButtonType::radio && superview()) {
    // The loop walks a copy that shares ownership of the siblings, so it stays valid if the
    // superview's list changes meanwhile.
    for (const auto& sibling : std::vector<std::shared_ptr<View>>(superview()->subviews())) {
      auto* other = dynamic_cast<Button*>(sibling.get());
      if (other && other != this && other->type_ == ButtonType::radio &&
          other->action() == action()) {
        other->set_state(state_off);
      }
    }
  }
  // This comes last so that the action sees the new state with the rest of the group already off.
  user_did_change_value();
}

void Button::perform_click() {
  click();
}

Value Button::object_value() const {
  return Value(state_);
}

void Button::set_object_value(const Value& value) {
  if (value.is_nil()) return set_state(state_off);
  if (value.is_bool()) return set_state(value.as_bool() ? state_on : state_off);
  if (value.is_int()) {
    // Only the integer -1 asks for mixed: 7 gives on, and so does the double -1.0 in the next
    // case.
    const auto n = value.as_int();
    return set_state(n == 0 ? state_off : n == -1 ? state_mixed : state_on);
  }
  if (value.is_double()) return set_state(value.as_double() != 0 ? state_on : state_off);
  // Text is read as a leading integer and handled as one: "-1" asks for mixed, while "abc" has no
  // number and gives off.
  if (value.is_text()) return set_object_value(Value(integer_from(value).value_or(0)));
  // What is left, such as an object, counts as on.
  set_state(state_on);
}

}  // namespace brivane
