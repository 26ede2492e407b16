// The content view's standard layout and the section controller that fills it from records and
// binds its controls to a configuration model.

#include "inspector_support.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_content_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_titlebar.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// The section comes back already initialised, with its view built. A test that wants to watch init
// fail has to create the object with make_shared and call init itself.
std::shared_ptr<RecordsSection> export_section(Value records) {
  return QVInspectorViewController::make<RecordsSection>("Export", std::move(records));
}

// Mixes controls that end up bound with ones that do not. "note" has the same viewtype as
// "trg_dir" and yet stays unbound, so the viewtype alone does not decide.
Value export_records() {
  return Value(make_list({named("heading", {{"viewtype", "horizontal_line"}}),  // no value binding
                          named("trg_dir", {{"viewtype", "textfield"}}),
                          named("rebuild_struct", {{"viewtype", "checkbox"}}),
                          named("note", {{"viewtype", "textfield"}})}));
}

}  // namespace

using ContentViewTest = InspectorWindowTest;
using ControllerTest = InspectorWindowTest;

TEST_F(ContentViewTest, StandardLayoutChainsTheControlsInRegistrationOrder) {
  const struct {
    std::vector<Value> records;
    std::string vertical;
  } cases[] = {
      {{named("a")}, "V:|-(2)-[a]-|"},
      {{named("a", {{"width", 100}, {"height", 24}})}, "V:|-(2)-[a(24)]-|"},
      {{named("c"), named("a"), named("b", {{"height", 24}})}, "V:|-(2)-[c]-[a]-[b(24)]-|"},
  };
  for (const auto& c : cases) {
    // A new view for each case, because create_contained_subviews adds to the controls already
    // present.
    auto view = std::make_shared<QVInspectorContentView>();
    view->create_contained_subviews(Value(make_list(c.records)));
    // The chain starts 2 points from the top and follows the order of the records, so c, a, b is
    // not sorted. A height appears in parentheses only where the record gives one; a width of 100
    // leaves the vertical chain unchanged.
    EXPECT_EQ(view->inspector_vertical_constraints(), c.vertical);
    // Layout trouble is printed and not raised, so empty output is the sign that the constraints
    // were accepted.
    const std::string out = stdout_of([&] { view->apply_standard_layout(); });
    EXPECT_EQ(out, "");
  }
  auto view = std::make_shared<QVInspectorContentView>();
  view->create_contained_subviews(Value(make_list({named("a", {{"width", 100}})})));
  // The width shows up in the horizontal format instead, here a list with one string for the one
  // control.
  EXPECT_EQ(to_s(Value(view->line_up_views_horizontally_constraint())), "[\"H:|-[a(100)]-|\"]");
}

TEST_F(ContentViewTest, RepeatedLayoutLeavesOneSetAndPutsANewControlLast) {
  auto view = place(std::make_shared<QVInspectorContentView>(), Rect(0, 0, 240, 120));
  view->create_contained_subviews(Value(make_list({named("a"), named("b")})));
  view->apply_standard_layout();
  const std::size_t once = view->own_constraints().size();
  view->apply_standard_layout();
  // Applying the layout again must replace the earlier constraints; if they piled up, the count
  // would grow with each call.
  EXPECT_EQ(view->own_constraints().size(), once);

  view->create_contained_subviews(Value(make_list({named("c")})));
  view->apply_standard_layout();
  EXPECT_EQ(view->inspector_vertical_constraints(), "V:|-(2)-[a]-[b]-[c]-|");
  // Frames are worked out from the constraints by this pass, so it has to come before they are
  // read.
  lay_out(*view);
  const Rect a = view->get_view(Value("a"))->frame();
  const Rect c = view->get_view(Value("c"))->frame();
  // The 2 is the top gap of the vertical chain. Horizontally the view is 240 wide with 20 kept
  // free at both sides, so the control runs from 20 to 240 - 20 = 220.
  EXPECT_EQ(a.origin.y, 2);
  EXPECT_EQ(a.origin.x, 20);  // the standard spacing to an edge
  EXPECT_EQ(a.max_x(), 220);
  EXPECT_GT(c.min_y(), view->get_view(Value("b"))->frame().max_y());
}

TEST_F(ContentViewTest, EmptyContentReportsTheRefusedChainAndRaisesNothing) {
  QVInspectorContentView view;
  std::string out;
  // With no controls there is no valid chain to build. The refusal is printed as an error line,
  // and the view is left without constraints of its own.
  EXPECT_NO_THROW(out = stdout_of([&] { view.apply_standard_layout(); }));
  EXPECT_NE(out.find(" Error in "), std::string::npos);
  EXPECT_TRUE(view.own_constraints().empty());
}

TEST_F(ControllerTest, InitBuildsLaysOutAndBindsTheSection) {
  auto section = export_section(export_records());
  EXPECT_TRUE(section->content_views_setup());
  EXPECT_EQ(section->view(), section->view());
  EXPECT_EQ(section->view()->ui_title(), "Export");
  // Counts how often the section was asked for its records; building the view takes a single
  // request, and reading view() again adds none.
  EXPECT_EQ(section->view_configs_asked, 1);

  auto content = section->view()->content_view();
  EXPECT_EQ(part_names(*content),
            (std::vector<std::string>{"heading", "trg_dir", "rebuild_struct", "note"}));

  const struct {
    const char* name;
    bool bound;
  } cases[] = {{"heading", false}, {"trg_dir", true}, {"rebuild_struct", true}, {"note", false}};
  for (const auto& c : cases) {
    auto view = content->get_view(Value(c.name));
    EXPECT_EQ(view->is_bound(binding_name::value), c.bound) << c.name;
    if (!c.bound) continue;
    const auto info = view->info_for_binding(binding_name::value);
    EXPECT_EQ(info->observed_object, &section->model);
    // The binding observes the model and goes through the setting to its value, as
    // "trg_dir.value". Replacing the value inside a setting therefore reaches the control.
    EXPECT_EQ(info->observed_key_path, std::string(c.name) + ".value");
  }
  EXPECT_EQ(content->get_view(Value("trg_dir"))->value_for_binding("value"),
            Value("/home/user/Converted"));

  // The title is read once; moving changes nothing; a second build adds the records again.
  section->title = "Renamed";
  // Being moved in the view tree must not trigger another build, so the request count stays at 1.
  section->view_did_move_to_superview();
  EXPECT_EQ(section->view_configs_asked, 1);
  const std::size_t built = content->subviews().size();
  EXPECT_TRUE(section->create_content_view());
  EXPECT_EQ(section->view_configs_asked, 2);
  // Building again does not clear the content first: the same records are added once more and the
  // number of subviews doubles.
  EXPECT_EQ(content->subviews().size(), 2 * built);
  EXPECT_EQ(section->view()->ui_title(), "Export");
}

TEST_F(ControllerTest, EditingABoundControlWritesTheSetting) {
  auto section = export_section(export_records());
  // The view needs a place in a window and a finished layout before the click, which is aimed at
  // the checkbox's face.
  auto view = place(section->view(), Rect(10, 10, 320, 160));
  lay_out(*view);
  auto rebuild = view->content_view()->get_view(Value("rebuild_struct"));
  click_face(*rebuild);
  // The checkbox writes its state as the integer 1, not as true, so the inspect text is "1".
  EXPECT_EQ(inspect(section->model["rebuild_struct"]->value()), "1");
  // Now the other direction: a write to the setting itself must show in the bound text field
  // without a reload.
  section->model["trg_dir"]->set_value(Value("/srv/converted"));
  EXPECT_EQ(
      dynamic_cast<TextField&>(*view->content_view()->get_view(Value("trg_dir"))).string_value(),
      "/srv/converted");
}

TEST_F(ControllerTest, EmptyRecordsAndBadRecordsAreHandledAsTheyCome) {
  std::shared_ptr<RecordsSection> empty;
  // Creation runs inside stdout_of because laying out empty content prints an error line. The
  // section is assigned from within the lambda, so it can be used afterwards.
  stdout_of([&] { empty = export_section(Value(make_list())); });
  EXPECT_TRUE(empty->content_views_setup());
  EXPECT_TRUE(empty->view()->content_view()->contained_views().empty());

  // The record has no name, which makes init throw. Creating the section separately keeps it alive
  // after the error, so its setup flag can be seen still to be false.
  auto unnamed = std::make_shared<RecordsSection>(
      "Export", Value(make_list({Value(rec({{"viewtype", "label"}}))})));
  EXPECT_THROW(unnamed->init(), Error);
  EXPECT_FALSE(unnamed->content_views_setup());
}
