// Renders one page holding every kind of control to a PNG in the test output folder, for a person
// to look at (cut-off text, overlaps), and checks that no part overlaps the next one down.

#include <QDir>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_radio_button_group.h"
#include "platform/ui/image.h"
#include "platform/ui/progress_indicator.h"

using namespace brivane;
using namespace brivane::test;

namespace {

Value options(std::initializer_list<std::pair<const char*, int>> entries, const char* prefix) {
  auto list = make_list();
  int i = 0;
  for (const auto& [title, tag] : entries) {
    list->push_back(Value(rec({{"ui_title", title},
                               {"tag", tag},
                               {"var_title", std::string(prefix) + std::to_string(i++)}})));
  }
  return Value(list);
}

}  // namespace

TEST_F(PageTest, EveryControlKindRendersWithoutCutsOrOverlaps) {
  window->set_content_size(Size{640, 640});
  const std::vector<std::string> names{"heading", "text",    "path",  "box",    "group",
                                       "radios",  "matrix",  "popup", "slider", "progress",
                                       "line",    "chooser", "pane"};
  const Value records(make_list(
      {Value(rec({{"viewtype", "label"},
                  {"var_title", "heading"},
                  {"ui_title", "Every control of the toolkit"}})),
       Value(rec({{"viewtype", "textfield"}, {"var_title", "text"}, {"value", "Some text"}})),
       Value(rec({{"viewtype", "pathfield"}, {"var_title", "path"}, {"value", "/usr/share"}})),
       Value(rec({{"viewtype", "checkbox"},
                  {"var_title", "box"},
                  {"ui_title", "Rebuild folder structure"}})),
       Value(rec(
           {{"viewtype", "checkboxgroup"},
            {"var_title", "group"},
            {"value", make_list({4})},
            {"options",
             options({{"Apple iWork Format", 3}, {"Microsoft Office Format", 4}, {"PDF Format", 1}},
                     "fmt")}})),
       Value(rec({{"viewtype", "radiobuttongroup"},
                  {"var_title", "radios"},
                  {"value", 2},
                  {"options", options({{"First choice", 1}, {"Second choice", 2}}, "radio")}})),
       Value(rec({{"viewtype", "radiobutton"},
                  {"var_title", "matrix"},
                  {"value", 1},
                  {"options", options({{"Older radio one", 0}, {"Older radio two", 1}}, "m")}})),
       Value(rec({{"viewtype", "popupbutton"},
                  {"var_title", "popup"},
                  {"value", 1},
                  {"options", options({{"Microsoft Office Format", 0}, {"PDF", 1}}, "p")}})),
       Value(rec({{"viewtype", "slider"}, {"var_title", "slider"}})),
       Value(rec({{"viewtype", "progress_bar"}, {"var_title", "progress"}})),
       Value(rec({{"viewtype", "horizontal_line"}, {"var_title", "line"}})),
       Value(rec({{"viewtype", "confirm_button_pane"}, {"var_title", "pane"}}))}));
  stdout_of([&] { page->create_contained_subviews(records); });
  auto chooser = std::make_shared<QVFileChooser>();
  chooser->init_with_config(
      Value(rec({{"ui_title", "Target folder"}, {"value", "/tmp"}, {"var_title", "chooser"}})));
  page->add_contained_subview(chooser, Value("chooser"));
  auto formats =
      make_list({Value("V:|-[heading]-[text]-[path]-[box]-[group(116)]-[radios(88)]-[matrix(44)]-"
                       "[popup]-[slider]-[progress]-[line]-[chooser]-[pane]-(>=8)-|")});
  for (const auto& name : names) formats->push_back(Value("H:|-[" + name + "]-|"));
  const std::string out = stdout_of([&] { page->add_constraints(Value(formats)); });
  EXPECT_EQ(out, "");
  dynamic_cast<ProgressIndicator&>(*page->get_view(Value("progress"))).set_double_value(40);
  QVLayoutBridge::layout_now(page->widget());
  QApplication::processEvents();

  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const Rect upper = page->get_view(Value(names[i]))->frame();
    const Rect lower = page->get_view(Value(names[i + 1]))->frame();
    EXPECT_GT(upper.size.height, 0) << names[i];
    EXPECT_LE(upper.max_y(), lower.min_y()) << names[i] << " / " << names[i + 1];
  }
  EXPECT_LE(page->get_view(Value("pane"))->frame().max_y(), 640);

  // The buttons of a group stand one below the other, each at its full height.
  for (const auto& cell :
       dynamic_cast<QVRadioButtonGroup&>(*page->get_view(Value("group"))).cells()) {
    EXPECT_GE(cell->frame().size.height, cell->intrinsic_content_size().height) << cell->title();
  }
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  const std::string path = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/controls.png";
  ASSERT_TRUE(page->snapshot()->write_png(path));
}
