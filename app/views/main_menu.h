#pragma once
// MainMenu: the menu bar, which others look up by the titles of its menus
// ("item_with_title:" answers the top-level item, whose "submenu" is the menu).

#include <memory>

#include "platform/ui/menu.h"

namespace brivane {

class MainMenu : public Menu {
  BRIVANE_OBJECT(MainMenu)
 public:
  MainMenu() = default;
};

// A top-level item of the bar: no action, one submenu.
class SubmenuItem : public MenuItem {
  BRIVANE_OBJECT(SubmenuItem)
 public:
  explicit SubmenuItem(std::string title) : MenuItem(std::move(title)) {}
};

}  // namespace brivane
