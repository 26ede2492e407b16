#include "app/views/menu_bar_builder.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "app/connectors_module.h"
#include "app/shared_application.h"
#include "app/views/focused_text_commands.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/ui/events.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window.h"

namespace brivane {
namespace {

MenuItem* item_titled(Menu& bar, const std::string& menu, const std::string& title) {
  MenuItem* top = bar.item_with_title(menu);
  return top && top->submenu() ? top->submenu()->item_with_title(title) : nullptr;
}

TEST(MenuBar, HasItsMenusInOrderWithoutActionsOfTheirOwn) {
  auto bar = MenuBarBuilder("Demo").build_menu();
  std::vector<std::string> titles;
  for (const auto& item : bar->items()) {
    titles.push_back(item->title());
    EXPECT_EQ(item->action(), "");
    ASSERT_NE(item->submenu(), nullptr);
    EXPECT_EQ(item->submenu()->title(), item->title());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Demo", QVLocalizationModule::loc_str("File"),
                                              QVLocalizationModule::loc_str("Edit"),
                                              QVLocalizationModule::loc_str("Format"),
                                              QVLocalizationModule::loc_str("Window")}));
  Menu* format = bar->item_with_title(QVLocalizationModule::loc_str("Format"))->submenu();
  ASSERT_EQ(format->number_of_items(), 2u);
  EXPECT_EQ(format->items()[0]->title(), "Font");
  EXPECT_EQ(format->items()[1]->title(), "Text");
  EXPECT_EQ(bar->items()[0]->submenu()->items()[0]->title(), "About Demo");
  EXPECT_EQ(bar->items()[0]->submenu()->items().back()->title(), "Quit Demo");
}

TEST(MenuBar, GivesEachCommandItsActionAndKeys) {
  auto bar = MenuBarBuilder("Brivane").build_menu();
  const auto loc = [](const char* key) { return QVLocalizationModule::loc_str(key); };
  const unsigned cmd = modifier_flags::command;
  struct Row {
    std::string menu, title, action, key;
    unsigned modifiers;
  };
  const std::vector<Row> rows{
      {"Brivane", loc("Check for Updates…"), "check_for_updates:", "", cmd},
      {"Brivane", loc("Preferences"), "open_preferences:", ",", cmd},
      {"Brivane", "Quit Brivane", "terminate:", "q", cmd},
      {loc("File"), loc("Open…"), "open_document:", "o", cmd},
      {loc("File"), loc("Close"), "perform_close:", "w", cmd},
      {loc("Edit"), loc("Redo"), "redo:", "Z", cmd},
      {loc("Edit"), loc("Paste and Match Style"), "paste_as_plain_text:", "V",
       cmd | modifier_flags::option},
      {loc("Edit"), loc("Select All"), "select_all:", "a", cmd},
      {loc("Window"), loc("Minimize"), "perform_miniaturize:", "m", cmd},
      {loc("Window"), loc("Zoom"), "perform_zoom:", "", cmd},
      {loc("Window"), loc("Bring All To Front"), "arrange_in_front:", "", cmd},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    MenuItem* item = item_titled(*bar, row.menu, row.title);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->action(), row.action);
    EXPECT_EQ(item->key_equivalent(), row.key);
    EXPECT_EQ(item->key_equivalent_modifier_mask(), row.modifiers);
    EXPECT_EQ(item->target(), nullptr);
  }
}

TEST(MenuBar, IsFoundByItsLocalisedTitlesAndReplacedWhenBuiltAgain) {
  struct Page : ConnectorsModule {};
  auto first = MenuBarBuilder("Brivane").build_menu();
  SharedApplication::instance().set_main_menu(first);
  Page page;
  ASSERT_NE(page.edit_menu(), nullptr);
  EXPECT_EQ(page.edit_menu().get(),
            first->item_with_title(QVLocalizationModule::loc_str("Edit"))->submenu());
  auto second = MenuBarBuilder("Brivane").build_menu();
  SharedApplication::instance().set_main_menu(second);
  EXPECT_NE(page.edit_menu().get(),
            first->item_with_title(QVLocalizationModule::loc_str("Edit"))->submenu());
  EXPECT_EQ(second->number_of_items(), first->number_of_items());
  SharedApplication::instance().set_main_menu(nullptr);
}

// Bold, Italic, Bigger and Smaller share two actions; each does its own thing to the focused
// field.
TEST(MenuBar, FontCommandsChangeTheFocusedField) {
  auto bar = MenuBarBuilder("Brivane").build_menu();
  Menu* font = bar->item_with_title(QVLocalizationModule::loc_str("Format"))
                   ->submenu()
                   ->item_with_title("Font")
                   ->submenu();
  Window window(Rect(0, 0, 300, 100), window_style::standard);
  auto field = std::make_shared<TextField>("text");
  window.content_view()->add_subview(field);
  field->set_frame(Rect(10, 10, 200, 24));
  window.make_key_and_order_front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
  window.make_first_responder(field.get());
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(line, nullptr);
  const double size = line->font().pointSizeF();

  auto choose = [&](const std::string& title) {
    MenuItem* item = font->item_with_title(QVLocalizationModule::loc_str(title));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(FocusedTextCommands::perform_command(item->action(), Value::borrowed(item)));
  };
  choose("Bold");
  EXPECT_TRUE(line->font().bold());
  EXPECT_FALSE(line->font().italic());
  choose("Italic");
  EXPECT_TRUE(line->font().italic());
  choose("Bigger");
  choose("Bigger");
  EXPECT_EQ(line->font().pointSizeF(), size + 2);
  choose("Smaller");
  EXPECT_EQ(line->font().pointSizeF(), size + 1);
  choose("Bold");
  EXPECT_FALSE(line->font().bold());
  choose("Underline");
  EXPECT_TRUE(line->font().underline());
  EXPECT_EQ(font->item_with_title("Underline")->key_equivalent(), "u");
  window.close();
}

TEST(MenuBar, EditCommandsWorkOnTheFocusedField) {
  Window window(Rect(0, 0, 300, 100), window_style::standard);
  auto field = std::make_shared<TextField>("hello");
  window.content_view()->add_subview(field);
  field->set_frame(Rect(10, 10, 200, 24));
  window.make_key_and_order_front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
  window.make_first_responder(field.get());
  ASSERT_TRUE(FocusedTextCommands::perform_command("select_all:", Value()));
  ASSERT_TRUE(FocusedTextCommands::perform_command("cut:", Value()));
  EXPECT_EQ(field->string_value(), "");
  ASSERT_TRUE(FocusedTextCommands::perform_command("paste:", Value()));
  ASSERT_TRUE(FocusedTextCommands::perform_command("paste:", Value()));
  EXPECT_EQ(field->string_value(), "hellohello");
  ASSERT_TRUE(FocusedTextCommands::perform_command("undo:", Value()));
  EXPECT_EQ(field->string_value(), "hello");
  window.close();
  EXPECT_FALSE(FocusedTextCommands::perform_command("copy:", Value()));  // nothing focused
}

}  // namespace
}  // namespace brivane
