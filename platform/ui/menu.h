#pragma once
// Menu: an ordered list of menu items, shown as a pop-up menu or, for the application's main
// menu, as the menu bar of each window (each item with a submenu is one menu of the bar).

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/ui/menu_item.h"

class QMenu;
class QMenuBar;
class QString;
class QWidget;

namespace brivane {

class Menu : public Object {
  BRIVANE_OBJECT(Menu)
 public:
  explicit Menu(std::string title = "");
  ~Menu() override;

  const std::string& title() const { return title_; }
  void set_title(std::string title);

  const std::vector<std::shared_ptr<MenuItem>>& items() const { return items_; }
  std::size_t number_of_items() const { return items_.size(); }
  void add_item(std::shared_ptr<MenuItem> item);
  void insert_item(std::shared_ptr<MenuItem> item, std::size_t index);
  std::shared_ptr<MenuItem> add_item_with_title(const std::string& title, const std::string& action,
                                                const std::string& key_equivalent = "");
  void remove_item(const MenuItem& item);
  void remove_all_items();
  MenuItem* item_with_title(const std::string& title) const;
  MenuItem* item_with_tag(std::int64_t tag) const;

  // When on (the default), items are enabled only while their action has a receiver (their
  // target, or an object of the responder chain); checked each time the menu opens.
  bool autoenables_items() const { return autoenables_; }
  void set_autoenables_items(bool flag) { autoenables_ = flag; }
  // Enables each item whose action some object answers and, where that object validates menu
  // items ("validate_menu_item:" with the item), agrees to carry out now.
  void update();
  // update for this menu and every submenu below it.
  void update_all();

  QMenu* qmenu() const { return menu_; }
  // A menu bar (owned by parent) with one menu per item that has a submenu.
  QMenuBar* make_menu_bar(QWidget* parent) const;
  // title with "&" before its first letter not yet in taken (which gains it); "&" in the title
  // stays a plain "&".
  static QString with_mnemonic(const QString& title, QString& taken);
  // Gives widget the actions of every item below this menu that has a key equivalent, so the
  // keys work in a window that shows no menu bar.
  void add_key_equivalents_to(QWidget* widget) const;

 private:
  void rebuild();

  std::string title_;
  std::vector<std::shared_ptr<MenuItem>> items_;
  bool autoenables_ = true;
  QMenu* menu_;
};

}  // namespace brivane
