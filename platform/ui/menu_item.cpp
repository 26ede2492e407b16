/*
 * Pairs one menu entry's data with the QAction that Qt shows and triggers. Setters for what Qt
 * needs to know store the value and then pass it to the action; the shortcut is worked out anew
 * from the key and the mask when either changes. Triggering the action, by mouse or by shortcut,
 * leads to perform_action, which gives the application the action name, the target and the item as
 * sender.
 */
#include "platform/ui/menu_item.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "platform/ui/application.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/events.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

const SelectorTable& MenuItem::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"title",
        [](Object& self, const Value&) { return Value(static_cast<MenuItem&>(self).title()); }},
       {"tag", brivane::action(&MenuItem::tag)},
       {"state", brivane::action(&MenuItem::state)},
       {"represented_object", brivane::action(&MenuItem::represented_object)},
       {"is_enabled", brivane::action(&MenuItem::is_enabled)}});
  return table;
}

// The QAction gets no parent, so the item owns it and deletes it in the destructor. The key and
// the mask must be set before apply_shortcut reads them.
MenuItem::MenuItem(std::string title, std::string action, std::string key_equivalent)
    : title_(std::move(title)),
      action_(std::move(action)),
      key_equivalent_(std::move(key_equivalent)),
      modifier_mask_(modifier_flags::command),
      action_object_(new QAction(to_qstring(title_))) {
  apply_shortcut();
  QObject::connect(action_object_, &QAction::triggered, [this] {
    run_event_entry("menu item " + title_, [this] { perform_action(); });
  });
}

MenuItem::~MenuItem() {
  QObject::disconnect(action_object_, nullptr, nullptr, nullptr);
  delete action_object_;
}

std::shared_ptr<MenuItem> MenuItem::separator_item() {
  auto item = std::make_shared<MenuItem>();
  item->separator_ = true;
  item->action_object_->setSeparator(true);
  return item;
}

void MenuItem::set_title(std::string title) {
  title_ = std::move(title);
  action_object_->setText(to_qstring(title_));
}

void MenuItem::set_key_equivalent(std::string key) {
  key_equivalent_ = std::move(key);
  apply_shortcut();
}

void MenuItem::set_key_equivalent_modifier_mask(unsigned mask) {
  modifier_mask_ = mask;
  apply_shortcut();
}

// Builds the text form that QKeySequence parses. With the command mask, "s" gives "Ctrl+S" and "S"
// gives "Ctrl+Shift+S"; an empty key removes the shortcut.
void MenuItem::apply_shortcut() {
  if (key_equivalent_.empty()) {
    action_object_->setShortcut(QKeySequence());
    return;
  }
  QString text;
  if (modifier_mask_ & modifier_flags::command) text += "Ctrl+";
  if (modifier_mask_ & modifier_flags::option) text += "Alt+";
  // Ctrl already stands for command, so control is mapped to Meta.
  if (modifier_mask_ & modifier_flags::control) text += "Meta+";
  QString key = to_qstring(key_equivalent_);
  // Only a single character is tested for a capital, so a key name such as "F5" gains no Shift.
  if ((modifier_mask_ & modifier_flags::shift) || (key.size() == 1 && key[0].isUpper())) {
    text += "Shift+";
  }
  text += key.toUpper();
  action_object_->setShortcut(QKeySequence::fromString(text));
}

void MenuItem::set_state(int state) {
  state_ = state;
  // Any state but 0 shows the mark, while state() still answers the exact number.
  action_object_->setCheckable(state != 0);
  action_object_->setChecked(state != 0);
}

void MenuItem::set_enabled(bool enabled) {
  enabled_ = enabled;
  action_object_->setEnabled(enabled);
}

void MenuItem::set_submenu(std::shared_ptr<Menu> submenu) {
  // The QAction does not own the QMenu it shows; this shared pointer keeps the submenu alive.
  submenu_ = std::move(submenu);
  action_object_->setMenu(submenu_ ? submenu_->qmenu() : nullptr);
}

std::string MenuItem::action_of(const Value& sender) {
  const auto* item = sender.object_as<MenuItem>();
  return item ? item->action() : "";
}

bool MenuItem::perform_action() {
  return Application::shared().send_action(action_, target_, this);
}

}  // namespace brivane
