/*
 * Keeps an ordered list of items and shows their QActions in a QMenu. Changes to the list end in
 * rebuild, which fills the QMenu again in item order. The actions belong to the items, so the same
 * action can serve the pop-up, a menu bar and a window's shortcuts at once. Just before the QMenu
 * shows, update decides which actions are enabled. Each item points back to its menu, and the
 * methods here keep that pointer in step so that an item is in one menu at most.
 */
#include "platform/ui/menu.h"

#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/qt_conversions.h"

namespace brivane {

const SelectorTable& Menu::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(), {});
  return table;
}

Menu::Menu(std::string title) : title_(std::move(title)), menu_(new QMenu(to_qstring(title_))) {
  QObject::connect(menu_, &QMenu::aboutToShow,
                   [this] { run_event_entry("menu " + title_, [this] { update(); }); });
}

// Items can outlive the menu through other shared pointers, so their back pointers are cleared.
// Deleting the QMenu leaves the items' actions alone, as it does not own them.
Menu::~Menu() {
  QObject::disconnect(menu_, nullptr, nullptr, nullptr);
  for (auto& item : items_) item->menu_ = nullptr;
  delete menu_;
}

void Menu::set_title(std::string title) {
  title_ = std::move(title);
  menu_->setTitle(to_qstring(title_));
}

void Menu::add_item(std::shared_ptr<MenuItem> item) {
  insert_item(std::move(item), items_.size());
}

void Menu::insert_item(std::shared_ptr<MenuItem> item, std::size_t index) {
  if (!item) return;
  if (item->menu_ && item->menu_ != this) item->menu_->remove_item(*item);
  // Inserting an item already in this menu moves it. The index counts positions after its removal,
  // hence the clamp below: in A, B, C, inserting A at 3 is clamped to 2 and gives B, C, A.
  std::erase(items_, item);
  item->menu_ = this;
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  rebuild();
}

std::shared_ptr<MenuItem> Menu::add_item_with_title(const std::string& title,
                                                    const std::string& action,
                                                    const std::string& key_equivalent) {
  auto item = std::make_shared<MenuItem>(title, action, key_equivalent);
  add_item(item);
  return item;
}

// Matches by identity, not by title or tag. The menu may hold the last reference, so the caller
// must not use the item afterwards unless it holds its own.
void Menu::remove_item(const MenuItem& item) {
  std::erase_if(items_, [&](const std::shared_ptr<MenuItem>& i) {
    if (i.get() != &item) return false;
    i->menu_ = nullptr;
    return true;
  });
  rebuild();
}

void Menu::remove_all_items() {
  for (auto& item : items_) item->menu_ = nullptr;
  items_.clear();
  rebuild();
}

MenuItem* Menu::item_with_title(const std::string& title) const {
  for (const auto& item : items_) {
    if (item->title() == title) return item.get();
  }
  return nullptr;
}

MenuItem* Menu::item_with_tag(std::int64_t tag) const {
  for (const auto& item : items_) {
    if (item->tag() == tag) return item.get();
  }
  return nullptr;
}

void Menu::update() {
  if (!autoenables_) return;
  for (const auto& item : items_) {
    if (item->is_separator_item() || item->submenu()) continue;
    Object* target = item->action().empty() ? nullptr
                                            : Application::shared().target_for_action(
                                                  item->action(), item->target(), item.get());
    // The one who answers may decline for now, as a field without a selection declines Copy.
    const bool valid =
        target && (!target->responds_to("validate_menu_item:") ||
                   is_truthy(target->perform("validate_menu_item:", Value::borrowed(item.get()))));
    // Only the QAction changes, not the item's own flag. An item the program disabled stays
    // disabled, and one without a receiver can come back at the next update.
    item->qaction()->setEnabled(item->is_enabled() && valid);
  }
}

void Menu::update_all() {
  update();
  for (const auto& item : items_)
    if (item->submenu()) item->submenu()->update_all();
}

void Menu::rebuild() {
  // actions() answers a copy of the list, so removing during the loop is fine.
  for (QAction* a : menu_->actions()) menu_->removeAction(a);
  for (const auto& item : items_) menu_->addAction(item->qaction());
}

void Menu::add_key_equivalents_to(QWidget* widget) const {
  for (const auto& item : items_) {
    // An item with a submenu passes on the keys below it, not its own.
    if (item->submenu()) {
      item->submenu()->add_key_equivalents_to(widget);
    } else if (!item->key_equivalent().empty()) {
      widget->addAction(item->qaction());
    }
  }
}

// With nothing taken, "File" becomes "&File" and takes f; "Find" then becomes "F&ind" and takes i.
// A title whose letters and digits are all taken comes back without a mark.
QString Menu::with_mnemonic(const QString& title, QString& taken) {
  QString marked = title;
  // Doubling comes first; done later, it would double the inserted mark too.
  marked.replace(QLatin1Char('&'), QLatin1String("&&"));
  for (qsizetype i = 0; i < marked.size(); ++i) {
    const QChar c = marked[i].toLower();
    if (!c.isLetterOrNumber() || taken.contains(c)) continue;
    taken.append(c);
    marked.insert(i, QLatin1Char('&'));
    break;
  }
  return marked;
}

QMenuBar* Menu::make_menu_bar(QWidget* parent) const {
  auto* bar = new QMenuBar(parent);
  // Alt with a menu's underlined letter opens it: each menu gets the first letter of its title
  // that no menu before it has taken.
  QString taken;
  for (const auto& item : items_) {
    QAction* action = item->qaction();
    // The mark goes into the action's text only. title() stays unmarked, so making another bar
    // starts from the same titles and gives the same letters.
    action->setText(with_mnemonic(to_qstring(item->title()), taken));
    bar->addAction(action);
  }
  return bar;
}

}  // namespace brivane
