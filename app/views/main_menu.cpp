/*
 * Lets callers that work through selectors walk the menu bar by name: a title finds a top-level
 * item, and that item hands out its menu.
 */
#include "app/views/main_menu.h"

namespace brivane {

const SelectorTable& MainMenu::class_selectors() {
  static const SelectorTable table(
      &Menu::class_selectors(),
      {{"item_with_title:", [](Object& self, const Value& title) -> Value {
          auto& menu = static_cast<MainMenu&>(self);
          if (!title.is_text()) return Value();
          for (const auto& item : menu.items()) {
            // The match is exact, and the first item wins when two share a title.
            if (item->title() == title.as_text()) return Value(ObjectRef(item));
          }
          return Value();
        }}});
  return table;
}

const SelectorTable& SubmenuItem::class_selectors() {
  static const SelectorTable table(&MenuItem::class_selectors(),
                                   {{"submenu", [](Object& self, const Value&) -> Value {
                                       auto* submenu = static_cast<SubmenuItem&>(self).submenu();
                                       // An item without a submenu answers nil, so callers must
                                       // test before going on.
                                       return submenu ? Value::borrowed(submenu) : Value();
                                     }}});
  return table;
}

}  // namespace brivane
