// Renders an inspector pane of two sections (the second collapsed by a real click on its
// triangle) and an outline of rows to PNGs in the test output folder, for a person to look at,
// and checks where the parts landed.

#include <QDir>
#include <QFile>

#include "inspector_support.h"
#include "lib/qv-managednsview/qv_inspector/qv_disclose_triangle.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_content_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_pane.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_titlebar.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view_controller.h"
#include "lib/qv-managednsview/qv_inspector/qv_outline_custom_cell_view.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// Creates the folder on demand, since writing an image does not create missing folders; mkpath
// also succeeds when the folder already exists.
std::string output_path(const char* name) {
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  return std::string(BRIVANE_TEST_OUTPUT_DIR) + "/" + name;
}

}  // namespace

using InspectorRenderTest = InspectorWindowTest;

TEST_F(InspectorRenderTest, PaneOfTwoSectionsWithOneCollapsed) {
  auto target = QVInspectorViewController::make<RecordsSection>(
      "Target", Value(make_list({Value(rec({{"viewtype", "label"},
                                            {"var_title", "trg_label"},
                                            {"ui_title", "Target folder:"}})),
                                 Value(rec({{"viewtype", "textfield"}, {"var_title", "trg_dir"}})),
                                 Value(rec({{"viewtype", "checkbox"},
                                            {"var_title", "rebuild_struct"},
                                            {"ui_title", "Rebuild folder structure"}}))})));
  // The setting starts unset in the model, so it is given a value before the pane is placed and
  // drawn.
  target->model["rebuild_struct"]->set_value(Value(1));
  auto formats = QVInspectorViewController::make<RecordsSection>(
      "Export formats",
      Value(make_list(
          {Value(rec({{"viewtype", "checkbox"}, {"var_title", "pdf"}, {"ui_title", "PDF"}}))})));
  auto pane = std::make_shared<QVInspectorPane>();
  pane->set_sub_views_hash({{"target", target}, {"formats", formats}});
  place(pane, Rect(0, 0, 320, 300));

  // The click travels from the triangle through the title bar to its section. It needs the pane in
  // the shown window, so it comes after place.
  click_face(*formats->view()->titlebar()->disclose_triangle());
  EXPECT_TRUE(formats->view()->is_content_hidden());
  EXPECT_FALSE(target->view()->is_content_hidden());
  // Pending events are handled first, so that the size hint read next belongs to the collapsed
  // section.
  settle();
  // The pane shrinks from 300 points to the height its parts now ask for. Spare height would
  // otherwise have to go somewhere in the stack and could upset the positions checked below.
  pane->set_frame(Rect(0, 0, 320, pane->widget()->sizeHint().height()));
  lay_out(*pane);

  const Rect first = target->view()->frame();
  const Rect second = formats->view()->frame();
  // The pane's inset is 6 on each side, which leaves 320 - 12 = 308 for a section; the next one
  // starts after the pane's spacing of 10.
  EXPECT_EQ(first.origin.x, 6);
  EXPECT_EQ(first.size.width, 320 - 12);
  EXPECT_EQ(second.min_y(), first.max_y() + 10);
  EXPECT_EQ(second.size.height, 20);  // the title bar alone
  const Rect field = target->view()->content_view()->get_view(Value("trg_dir"))->frame();
  // The text field has to stretch with its section and not stay at a small natural width.
  EXPECT_GT(field.size.width, 200);

  const std::string path = output_path("inspector_pane.png");
  ASSERT_TRUE(pane->snapshot()->write_png(path));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(InspectorRenderTest, OutlineOfRows) {
  // Four rows of 24 points fill the 96 points of the outline exactly.
  auto outline = place(std::make_shared<QVManagedView>(), Rect(0, 0, 260, 4 * 24));
  // The rows cover the four combinations of checkbox or none with pointer or none.
  const struct {
    const char* name;
    const char* title;
    const char* datatype;
    bool pointer;
  } rows[] = {{"documents", "Documents", "string", true},
              {"pdf", "Export as PDF", "boolean", false},
              {"office", "Export to Office", "boolean", true},
              {"notes", "Notes", "string", false}};
  double y = 0;
  for (const auto& r : rows) {
    auto row = std::make_shared<QVOutlineCustomCellView>();
    // The item's frame starts at the origin for each row; the place in the outline comes from the
    // frame given to place.
    row->init_with_item(Value(rec({{"frame", make_list({make_list({0, 0}), make_list({260, 24})})},
                                   {"var_title", r.name},
                                   {"ui_title", r.title},
                                   {"datatype", r.datatype},
                                   {"has_page_pointer", r.pointer},
                                   {"padding", 8}})));
    place(row, Rect(0, y, 260, 24), outline.get());
    lay_out(*row);
    // The label's part is called after the row, for example "documents_cell", and starts at the
    // padding of 8.
    const Rect label = row->get_view(Value(std::string(r.name) + "_cell"))->frame();
    EXPECT_EQ(label.origin.x, 8);
    if (r.pointer) {
      // The pointer ends one padding before the right side: 260 - 8 = 252.
      EXPECT_EQ(row->get_view(Value("page_pointer"))->frame().max_x(), 252);
    }
    // The rows start at 0, 24, 48 and 72.
    y += 24;
  }
  const std::string path = output_path("outline_rows.png");
  ASSERT_TRUE(outline->snapshot()->write_png(path));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}
