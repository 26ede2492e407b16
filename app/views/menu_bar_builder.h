#pragma once
// MenuBarBuilder: the application's menu bar, built in code: the application menu, File, Edit
// and Format (with the Font and Text submenus). The commands carry no target:
// each travels the responder chain (the focused field, its window, the window's controller, the
// application, the application delegate) and is available while some object there answers it.
//
// Only the commands that mean something on this desktop are built: there is no Services menu,
// no hiding of applications, no documents to create, save or print, no rulers, no toolbar, no
// help book, and the desktop's own window list and controls take the Window menu's place.

#include <memory>
#include <string>

#include "app/views/main_menu.h"

namespace brivane {

// The tags that tell the font commands apart (they share their actions).
namespace font_command_tag {
inline constexpr std::int64_t italic = 1;
inline constexpr std::int64_t bold = 2;
inline constexpr std::int64_t bigger = 3;
inline constexpr std::int64_t smaller = 4;
}  // namespace font_command_tag

class MenuBarBuilder {
 public:
  // application_name: the application menu's title and the name in "About %@", "Quit %@" and
  // "%@ Help".
  explicit MenuBarBuilder(std::string application_name);

  // A complete new bar.
  std::shared_ptr<MainMenu> build_menu();

 private:
  struct Command {
    const char* title;  // lookup key of the strings table
    const char* action;
    const char* key;
    unsigned extra_modifiers;
    std::int64_t tag;
  };

  // A top-level item titled title whose submenu holds the commands (a null title: a separator).
  std::shared_ptr<SubmenuItem> create_menu(const std::string& title,
                                           std::initializer_list<Command> commands);
  void add_menu(MainMenu& bar, std::shared_ptr<SubmenuItem> item);

  std::string application_name_;
};

}  // namespace brivane
