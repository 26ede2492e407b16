#pragma once
// MenuItem: one entry of a menu: a title, an action sent to a target (or along the responder
// chain) when the user chooses it, a key equivalent, a state mark, or a submenu.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/object.h"

class QAction;

namespace brivane {

class Menu;

class MenuItem : public Object {
  BRIVANE_OBJECT(MenuItem)
 public:
  // key_equivalent: one character ("q", ","); a capital letter adds Shift. It is used with the
  // modifier mask (default: command, which is Ctrl on this desktop).
  MenuItem(std::string title = "", std::string action = "", std::string key_equivalent = "");
  ~MenuItem() override;
  static std::shared_ptr<MenuItem> separator_item();

  const std::string& title() const { return title_; }
  void set_title(std::string title);
  const std::string& action() const { return action_; }
  // The action of the menu item a validation or an action is sent with; "" for another sender.
  static std::string action_of(const Value& sender);
  void set_action(std::string action) { action_ = std::move(action); }
  // Not owned.
  Object* target() const { return target_; }
  void set_target(Object* target) { target_ = target; }
  const std::string& key_equivalent() const { return key_equivalent_; }
  void set_key_equivalent(std::string key);
  unsigned key_equivalent_modifier_mask() const { return modifier_mask_; }
  void set_key_equivalent_modifier_mask(unsigned mask);
  std::int64_t tag() const { return tag_; }
  void set_tag(std::int64_t tag) { tag_ = tag; }
  // 1 on (a check mark), 0 off.
  int state() const { return state_; }
  void set_state(int state);
  bool is_enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool is_separator_item() const { return separator_; }
  const Value& represented_object() const { return represented_object_; }
  void set_represented_object(Value value) { represented_object_ = std::move(value); }

  Menu* submenu() const { return submenu_.get(); }
  void set_submenu(std::shared_ptr<Menu> submenu);
  Menu* menu() const { return menu_; }

  // What choosing the item does: sends its action with the item as sender. Answers whether
  // some object performed it.
  bool perform_action();

  QAction* qaction() const { return action_object_; }

 private:
  friend class Menu;
  void apply_shortcut();

  std::string title_;
  std::string action_;
  Object* target_ = nullptr;
  std::string key_equivalent_;
  unsigned modifier_mask_;
  std::int64_t tag_ = 0;
  int state_ = 0;
  bool enabled_ = true;
  bool separator_ = false;
  Value represented_object_;
  std::shared_ptr<Menu> submenu_;
  Menu* menu_ = nullptr;
  QAction* action_object_;
};

}  // namespace brivane
