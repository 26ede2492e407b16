// The inspector section: the three roads into hiding and showing its content (a click on the
// triangle, a mouse-up in the title bar, a call from any other caller) keep the triangle, the
// title bar's flag and the content in step, also across moves to another superview.

#include "inspector_support.h"
#include "lib/qv-managednsview/qv_inspector/qv_disclose_triangle.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_content_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_titlebar.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"

using namespace brivane;
using namespace brivane::test;

namespace {

class SectionTest : public InspectorWindowTest {
 protected:
  std::shared_ptr<QVInspectorView> placed_section(View* in = nullptr) {
    auto section = QVInspectorView::create_with_title(Value("General"));
    auto content = section->content_view();
    content->create_contained_subviews(Value(make_list({Value(rec(
        {{"viewtype", "checkbox"}, {"var_title", "rebuild"}, {"ui_title", "Rebuild folders"}}))})));
    content->apply_standard_layout();
    return place(section, Rect(10, 10, 300, 80), in);
  }

  // The three holders of the state agree, and the content is stacked once, below the title bar.
  static void expect_in_step(QVInspectorView& section, bool hidden) {
    EXPECT_EQ(section.is_content_hidden(), hidden);
    EXPECT_EQ(section.titlebar()->disclose_triangle()->state(),
              hidden ? Button::state_off : Button::state_on);
    EXPECT_EQ(section.titlebar()->is_content_hidden(), hidden);
    const auto stacked = section.views_in_gravity(stack_gravity_top);
    if (hidden) {
      EXPECT_EQ(section.content_view()->superview(), nullptr);
      EXPECT_EQ(stacked, (std::vector<std::shared_ptr<View>>{section.titlebar()}));
    } else {
      EXPECT_EQ(section.content_view()->superview(), &section);
      EXPECT_EQ(stacked,
                (std::vector<std::shared_ptr<View>>{section.titlebar(), section.content_view()}));
    }
    EXPECT_EQ(section.subviews().size(), hidden ? 1u : 2u);
    EXPECT_EQ(section.get_view(Value("content_view")), section.content_view());
  }
};

}  // namespace

TEST_F(SectionTest, CreateWithTitleGivesAnEmptyVerticalSectionUntilPlaced) {
  const struct {
    Value title;
    std::string text;
  } cases[] = {{Value("Export"), "Export"}, {Value(7), "7"}, {Value(), ""}};
  for (const auto& c : cases) {
    auto section = QVInspectorView::create_with_title(c.title);
    EXPECT_EQ(section->orientation(), Orientation::vertical);
    EXPECT_EQ(section->alignment(), StackAlignment::leading);
    EXPECT_EQ(section->ui_title(), c.text);
    EXPECT_EQ(section->titlebar()->ui_title(), c.text);
    EXPECT_TRUE(section->views().empty());
    EXPECT_TRUE(section->contained_views().empty());
    EXPECT_TRUE(section->is_content_visible());
  }
  QVInspectorView plain;
  EXPECT_EQ(plain.ui_title(), "default title");
  EXPECT_EQ(plain.titlebar()->ui_title(), "default title");
}

TEST_F(SectionTest, PlacedSectionStacksTitleBarAboveContentAcrossItsWidth) {
  auto section = placed_section();
  expect_in_step(*section, false);
  lay_out(*section);
  const Rect bar = section->titlebar()->frame();
  const Rect content = section->content_view()->frame();
  EXPECT_EQ(bar.origin.y, 0);
  EXPECT_EQ(bar.size.height, 20);
  // The stack aligns to the leading edge: only the pinned content spans the section.
  EXPECT_EQ(bar.origin.x, 0);
  EXPECT_LT(bar.size.width, 300);
  EXPECT_LE(bar.max_y(), content.min_y());
  EXPECT_EQ(content.origin.x, 0);
  EXPECT_EQ(content.size.width, 300);
}

TEST_F(SectionTest, TriangleClicksAndTitleBarMouseUpsHideAndShowTheContent) {
  auto section = placed_section();
  click_face(*section->titlebar()->disclose_triangle());
  expect_in_step(*section, true);
  click_face(*section->titlebar()->disclose_triangle());
  expect_in_step(*section, false);

  click_view(*section->titlebar(), QPoint(200, 10));
  expect_in_step(*section, true);
  click_view(*section->titlebar(), QPoint(200, 10));
  expect_in_step(*section, false);
  EXPECT_EQ(section->own_constraints().size(), 2u);  // the content pinned to both sides once
}

TEST_F(SectionTest, AnotherCallerKeepsTheThreeHoldersInStep) {
  auto section = placed_section();
  Object stranger;
  const struct {
    std::optional<bool> flag;
    bool hidden_after;
  } steps[] = {{std::nullopt, true}, {std::nullopt, false}, {true, true},
               {true, true},         {false, false},        {false, false}};
  for (const auto& step : steps) {
    section->toggle_content(&stranger, step.flag);
    expect_in_step(*section, step.hidden_after);
  }
  section->toggle_content(nullptr, true);
  expect_in_step(*section, true);

  // The next mouse-up and the next click start from the state the stranger left.
  click_view(*section->titlebar(), QPoint(200, 10));
  expect_in_step(*section, false);
  section->toggle_content(&stranger, true);
  click_face(*section->titlebar()->disclose_triangle());
  expect_in_step(*section, false);
}

TEST_F(SectionTest, MovesKeepTheStateAndStackNothingTwice) {
  auto other = place(std::make_shared<View>(), Rect(0, 100, 400, 150));
  auto section = placed_section();
  click_face(*section->titlebar()->disclose_triangle());
  expect_in_step(*section, true);

  other->add_subview(section);
  expect_in_step(*section, true);
  section->remove_from_superview();
  expect_in_step(*section, true);

  content->add_subview(section);
  click_view(*section->titlebar(), QPoint(200, 10));
  expect_in_step(*section, false);
  other->add_subview(section);
  expect_in_step(*section, false);
  other->add_subview(section);  // moved within the same superview: still once each
  expect_in_step(*section, false);
}
