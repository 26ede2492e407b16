// Renders a page built from view-configuration records and laid out by visual formats to a PNG
// in the test output folder, for a person to look at, and checks where the parts landed.

#include <QDir>

#include <gtest/gtest.h>

#include "platform/layout/layout_format_options.h"
#include "platform/ui/image.h"
#include "toolkit_support.h"

using namespace brivane;
using namespace brivane::test;

// The page is 420 wide and 190 high, and the frame checks are worked out from those numbers. With
// a standard margin of 20 at the left and right edges, full-width parts run from x = 20 to x =
// 400. Vertical checks mostly compare parts with each other, because text heights depend on the
// font.
TEST(ManagedViewRender, PageFromRecordsIsLaidOutAndRendered) {
  auto page = make_page(420, 190);
  page->init_with_config(Value(rec(
      {{"var_title", "target_page"},
       {"views",
        make_list(
            {rec({{"viewtype", "label"},
                  {"var_title", "heading"},
                  {"ui_title", "Choose the target folder and options"}}),
             rec({{"viewtype", "label"}, {"var_title", "path_label"}, {"ui_title", "Folder:"}}),
             rec({{"viewtype", "textfield"},
                  {"var_title", "trg_dir"},
                  {"value", "/home/user/Documents"}}),
             rec({{"viewtype", "checkbox"},
                  {"var_title", "rebuild_struct"},
                  {"ui_title", "Rebuild folder structure"}}),
             rec({{"viewtype", "popupbutton"},
                  {"var_title", "format"},
                  {"value", 4},
                  {"options", make_list({rec({{"ui_title", "PDF"}, {"tag", 1}}),
                                         rec({{"ui_title", "Microsoft Office"}, {"tag", 4}})})}}),
             rec({{"viewtype", "horizontal_line"}, {"var_title", "line"}}),
             rec({{"viewtype", "button"}, {"var_title", "go_button"}, {"ui_title", "Go"}})})}})));
  // Standard output is caught around the call because a format that is not accepted shows up there
  // as text, so an empty capture is the sign of success.
  const std::string out = stdout_of([&] {
    // The long vertical chain names neither path_label nor format. Their vertical place comes from
    // the align_all_center_y options, which tie path_label to trg_dir and format to
    // rebuild_struct.
    page->add_constraints(Value(make_list(
        {Value("H:|-[heading]-|"),
         Value(rec({{"constraint", "H:|-[path_label]-[trg_dir(>=200)]-|"},
                    {"options", static_cast<int>(layout_format::align_all_center_y)}})),
         Value("H:|-[rebuild_struct]-(>=8)-[format(160)]-|"), Value("H:|-[line]-|"),
         Value("H:[go_button(80)]-|"),
         Value("V:|-[heading]-[trg_dir]-[rebuild_struct]-[line]-[go_button]-(>=8)-|"),
         Value(rec({{"constraint", "V:[format]"}})),
         Value(rec({{"constraint", "H:[rebuild_struct]-(>=8)-[format]"},
                    {"options", static_cast<int>(layout_format::align_all_center_y)}}))})));
  });
  EXPECT_EQ(out, "");  // every format was accepted
  // Frames are read only after this call, since adding constraints does not by itself promise that
  // the parts have been placed.
  lay_out(*page);

  const Rect heading = page->get_view("heading")->frame();
  const Rect path_label = page->get_view("path_label")->frame();
  const Rect field = page->get_view("trg_dir")->frame();
  const Rect box = page->get_view("rebuild_struct")->frame();
  const Rect format = page->get_view("format")->frame();
  const Rect go = page->get_view("go_button")->frame();
  EXPECT_EQ(heading.origin.x, 20);
  EXPECT_EQ(heading.max_x(), 400);
  EXPECT_LT(heading.max_y(), field.min_y());
  EXPECT_EQ(field.max_x(), 400);
  // A plain "-" between two neighbours stands for a gap of 8.
  EXPECT_EQ(path_label.max_x() + 8, field.min_x());
  // Centres may differ by up to 1, which leaves room for rounding to whole pixels.
  EXPECT_NEAR(path_label.mid_y(), field.mid_y(), 1);
  EXPECT_EQ(format.size.width, 160);
  EXPECT_EQ(format.max_x(), 400);
  EXPECT_NEAR(box.mid_y(), format.mid_y(), 1);
  EXPECT_LT(field.max_y(), box.min_y());
  EXPECT_EQ(go.size.width, 80);
  EXPECT_EQ(go.max_x(), 400);
  // The chain ends in "-(>=8)-|", so the button may end higher but no lower than 182.
  EXPECT_LE(go.max_y(), 190 - 8);

  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  const std::string path = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/managed_view_page.png";
  auto picture = page->snapshot();
  ASSERT_TRUE(picture->write_png(path));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}
