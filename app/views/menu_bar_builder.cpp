/*
 * Builds the menu bar from rows of literals. create_menu turns the rows into a menu wrapped in a
 * titled item, and build_menu hangs those items on the bar in the order they appear there. Actions
 * are plain texts, so an Edit or Format row reaches a text field when its action matches a key in
 * the focused text commands' table; some font rows also carry a tag that tells commands with the
 * same action apart.
 */
#include "app/views/menu_bar_builder.h"

#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/ui/events.h"

namespace brivane {
namespace {

constexpr unsigned option = modifier_flags::option;
constexpr unsigned control = modifier_flags::control;

std::string loc_str(const std::string& key, const std::string& name = "") {
  return QVLocalizationModule::loc_str(key, name);
}

}  // namespace

MenuBarBuilder::MenuBarBuilder(std::string application_name)
    : application_name_(std::move(application_name)) {}

// The menu title is used as given, so a caller that wants it translated passes it through loc_str;
// row titles are translated here.
std::shared_ptr<SubmenuItem> MenuBarBuilder::create_menu(const std::string& title,
                                                         std::initializer_list<Command> commands) {
  auto menu = std::make_shared<Menu>(title);
  for (const Command& c : commands) {
    // A null title marks a separator. It must be caught before loc_str, because a std::string
    // cannot be made from a null pointer.
    if (!c.title) {
      menu->add_item(MenuItem::separator_item());
      continue;
    }
    // Titles with "%@" take the application name; the others ignore it.
    auto item = menu->add_item_with_title(loc_str(c.title, application_name_), c.action, c.key);
    // Setting a mask replaces the old one, hence command is combined with the extra key: a row
    // with option ends as command plus option. Rows with 0 keep the mask the item came with.
    if (c.extra_modifiers)
      item->set_key_equivalent_modifier_mask(modifier_flags::command | c.extra_modifiers);
    if (c.tag) item->set_tag(c.tag);
  }
  // Carries the menu's title as well, because the bar is searched by the titles of its items.
  auto item = std::make_shared<SubmenuItem>(title);
  item->set_submenu(menu);
  return item;
}

void MenuBarBuilder::add_menu(MainMenu& bar, std::shared_ptr<SubmenuItem> item) {
  bar.add_item(std::move(item));
}

std::shared_ptr<MainMenu> MenuBarBuilder::build_menu() {
  // The fields of a row are title, action, key, extra modifiers and tag; the null title is what
  // create_menu tests for.
  constexpr Command separator{nullptr, "", "", 0, 0};
  auto bar = std::make_shared<MainMenu>();

  add_menu(*bar, create_menu(application_name_,
                             {{"About %@", "order_front_standard_about_panel:", "", 0, 0},
                              {"Check for Updates…", "check_for_updates:", "", 0, 0},
                              separator,
                              {"Preferences", "open_preferences:", ",", 0, 0},
                              separator,
                              {"Quit %@", "terminate:", "q", 0, 0}}));
  add_menu(*bar, create_menu(loc_str("File"), {{"Open…", "open_document:", "o", 0, 0},
                                               separator,
                                               {"Close", "perform_close:", "w", 0, 0}}));
  add_menu(*bar, create_menu(loc_str("Edit"),
                             {{"Undo", "undo:", "z", 0, 0},
                              {"Redo", "redo:", "Z", 0, 0},
                              separator,
                              {"Cut", "cut:", "x", 0, 0},
                              {"Copy", "copy:", "c", 0, 0},
                              {"Paste", "paste:", "v", 0, 0},
                              {"Paste and Match Style", "paste_as_plain_text:", "V", option, 0},
                              {"Delete", "delete:", "", 0, 0},
                              {"Select All", "select_all:", "a", 0, 0}}));
  // The Format submenus keep their English titles in every language.
  auto font = create_menu("Font", {{"Bold", "add_font_trait:", "b", 0, font_command_tag::bold},
                                   {"Italic", "add_font_trait:", "i", 0, font_command_tag::italic},
                                   {"Underline", "underline:", "u", 0, 0},
                                   separator,
                                   {"Bigger", "modify_font:", "+", 0, font_command_tag::bigger},
                                   {"Smaller", "modify_font:", "-", 0, font_command_tag::smaller}});
  // The rows below still pass through loc_str inside create_menu; just the submenu's own title is
  // fixed.
  auto text = create_menu("Text", {{"Align Left", "align_left:", "{", 0, 0},
                                   {"Center", "align_center:", "|", 0, 0},
                                   {"Align Right", "align_right:", "}", 0, 0}});
  // Starts without rows, since its content is two submenus, which are added as items.
  auto format = create_menu(loc_str("Format"), {});
  format->submenu()->add_item(font);
  format->submenu()->add_item(text);
  add_menu(*bar, format);
  add_menu(*bar,
           create_menu(loc_str("Window"), {{"Minimize", "perform_miniaturize:", "m", 0, 0},
                                           {"Zoom", "perform_zoom:", "", 0, 0},
                                           separator,
                                           {"Bring All To Front", "arrange_in_front:", "", 0, 0}}));
  return bar;
}

}  // namespace brivane
