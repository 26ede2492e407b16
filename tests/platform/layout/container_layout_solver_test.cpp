// Laying out the subviews of one container: frames from the installed constraints, intrinsic sizes
// with hugging and compression resistance, the container's own sizes, and broken constraints.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/layout/container_layout_solver.h"
#include "test_item.h"

namespace brivane {
namespace {

using Sizing = ContainerLayoutSolver::Sizing;
using testing::TestItem;
using testing::TestPage;

class ContainerLayoutSolverTest : public ::testing::Test {
 protected:
  std::vector<LayoutItem*> subviews(std::initializer_list<const char*> names) {
    std::vector<LayoutItem*> items;
    for (const char* name : names) items.push_back(page.view(name));
    return items;
  }

  ContainerLayoutSolver solve(const std::vector<LayoutItem*>& items, LayoutSize size,
                              bool right_to_left = false) {
    return ContainerLayoutSolver(
        page.root, items,
        {.sizing = Sizing::fit, .size = size, .report = &report, .right_to_left = right_to_left});
  }

  LayoutSize size_of(const std::vector<LayoutItem*>& items, Sizing sizing) {
    return ContainerLayoutSolver(page.root, items,
                                 {.sizing = sizing, .size = {}, .report = &report})
        .container_size();
  }

  TestPage page;
  std::ostringstream report;
};

TEST_F(ContainerLayoutSolverTest, PlacesSubviewsByTheirConstraints) {
  page.install("H:|-[label]-[field(>=100)]-|", layout_format::align_all_center_y);
  page.install("V:|-(10)-[label(20)]");
  page.view("label")->set_intrinsic(40, 17);
  page.view("field")->set_intrinsic(no_intrinsic_metric, 30);
  const auto items = subviews({"label", "field", "idle"});
  auto solver = solve(items, {300, 100});

  EXPECT_EQ(solver.frame(page.view("label")), (LayoutRect{20, 10, 40, 20}));
  EXPECT_EQ(solver.frame(page.view("field")), (LayoutRect{68, 5, 212, 30}));
  EXPECT_FALSE(solver.places(page.view("idle")));
  EXPECT_TRUE(solver.broken_constraints().empty());
  EXPECT_EQ(report.str(), "");

  // A new size moves the same solution along, as a fresh solve would place it.
  solver.set_container_size({500, 100});
  EXPECT_EQ(solver.frame(page.view("field")), (LayoutRect{68, 5, 412, 30}));
  EXPECT_EQ(solve(items, {500, 100}).frame(page.view("field")), (LayoutRect{68, 5, 412, 30}));
}

TEST_F(ContainerLayoutSolverTest, HuggingAndCompressionDecideWhoStretchesAndWhoShrinks) {
  page.install("H:|-[a]-[b]-|");
  page.view("a")->set_intrinsic(50, no_intrinsic_metric);
  page.view("b")->set_intrinsic(60, no_intrinsic_metric);
  const auto items = subviews({"a", "b"});

  page.view("a")->set_content_hugging_priority(251, LayoutAxis::horizontal);
  auto wide = solve(items, {300, 50});
  EXPECT_EQ(wide.frame(page.view("a")).width, 50);
  EXPECT_EQ(wide.frame(page.view("b")).width, 202);

  page.view("b")->set_content_compression_resistance_priority(751, LayoutAxis::horizontal);
  auto narrow = solve(items, {140, 50});
  EXPECT_EQ(narrow.frame(page.view("b")).width, 60);
  EXPECT_EQ(narrow.frame(page.view("a")).width, 32);
}

TEST_F(ContainerLayoutSolverTest, SizesTheContainerFromItsConstraints) {
  page.install("H:|-[a(>=100)]-|");
  page.install("V:|-[a]-(>=8)-|");
  page.view("a")->set_intrinsic(150, 24);
  const auto items = subviews({"a"});
  // Required only: the view may shrink to its predicate and to nothing.
  EXPECT_EQ(size_of(items, Sizing::minimum), (LayoutSize{140, 28}));
  // Compression resistance outranks a window drag; hugging gives way to it.
  EXPECT_EQ(size_of(items, Sizing::compressed), (LayoutSize{190, 52}));
  EXPECT_EQ(size_of(items, Sizing::preferred), (LayoutSize{190, 52}));
  page.view("a")->set_content_compression_resistance_priority(500, LayoutAxis::horizontal);
  EXPECT_EQ(size_of(items, Sizing::compressed), (LayoutSize{140, 52}));
  EXPECT_EQ(size_of(items, Sizing::preferred), (LayoutSize{190, 52}));
}

TEST_F(ContainerLayoutSolverTest, TheDropAreaNeedsRoomForItsFixedDistances) {
  page.install("H:|-[label]-|");
  page.install("H:|-(24)-[brivane_drag_icon(148)]-(>=24)-|");
  page.install("V:|-(48)-[label]-(>=24)-[brivane_drag_icon(148)]-(0)-|");
  page.view("label")->set_intrinsic(120, 17);
  const auto items = subviews({"label", "brivane_drag_icon"});
  EXPECT_EQ(size_of(items, Sizing::minimum), (LayoutSize{196, 220}));
  EXPECT_EQ(size_of(items, Sizing::preferred), (LayoutSize{196, 237}));
}

TEST_F(ContainerLayoutSolverTest, BreaksTheLaterOfTwoContradictingRequiredConstraints) {
  // The export row: centred on one line by its option, stacked without a gap by the column.
  page.install("V:|-[export_format_label(==16)][export_formats(==24)]");
  page.install("H:|-[export_format_label]-[export_formats]-(>=8)-|",
               layout_format::align_all_center_y);
  const auto items = subviews({"export_format_label", "export_formats"});
  auto solver = solve(items, {400, 300});

  ASSERT_EQ(solver.broken_constraints().size(), 1u);
  EXPECT_EQ(solver.broken_constraints()[0]->equation(),
            "export_format_label.centerY == export_formats.centerY");
  EXPECT_EQ(report.str(),
            "Unable to simultaneously satisfy the constraints of 'super': breaking "
            "export_format_label.centerY == export_formats.centerY\n");
  EXPECT_EQ(solver.frame(page.view("export_format_label")).y, 20);
  EXPECT_EQ(solver.frame(page.view("export_format_label")).height, 16);
  EXPECT_EQ(solver.frame(page.view("export_formats")).y, 36);
  EXPECT_EQ(solver.frame(page.view("export_formats")).height, 24);
}

TEST_F(ContainerLayoutSolverTest, KeepsRequiredConstraintsInAContainerTooSmallForThem) {
  page.install("V:|-(0)-[label(20)]-(0)-|");
  const auto items = subviews({"label"});
  auto solver = solve(items, {100, 50});
  EXPECT_EQ(solver.frame(page.view("label")), (LayoutRect{0, 0, 0, 20}));
  EXPECT_EQ(report.str(), "");
}

TEST_F(ContainerLayoutSolverTest, ReadsLeadingAndTrailingInTheReadingDirection) {
  page.install("H:|-(10)-[a(50)]-[b(30)]");
  const auto items = subviews({"a", "b"});
  auto solver = solve(items, {300, 10}, true);
  EXPECT_EQ(solver.frame(page.view("a")).x, 240);
  EXPECT_EQ(solver.frame(page.view("b")).x, 202);
}

TEST_F(ContainerLayoutSolverTest, UsesWhatSubviewsHoldAboutThemselvesAndSkipsDeeperItems) {
  page.install("H:|-[a]");
  page.install("V:|[a]");
  TestItem* a = page.view("a");
  a->add_constraint(LayoutConstraint::create(a, LayoutAttribute::width, LayoutRelation::equal, 64));
  a->add_constraint(LayoutConstraint::create(a, LayoutAttribute::height, LayoutRelation::equal, a,
                                             LayoutAttribute::width, 0.5, 0));
  TestItem deep("deep", a);
  page.root.add_constraint(LayoutConstraint::create(
      &deep, LayoutAttribute::top, LayoutRelation::equal, &page.root, LayoutAttribute::top));
  auto solver = solve(subviews({"a"}), {200, 200});
  EXPECT_EQ(solver.frame(a), (LayoutRect{20, 0, 64, 32}));
  EXPECT_FALSE(solver.places(&deep));
  EXPECT_EQ(report.str(),
            "Ignoring the constraint deep.top == super.top of 'super': 'deep' is not a direct "
            "subview\n");
}

TEST_F(ContainerLayoutSolverTest, KeepsTheFrameOfASubviewThatTranslatesItsMask) {
  TestItem* a = page.view("a");
  a->set_translates_autoresizing_mask_into_constraints(true);
  a->set_frame({5, 6, 70, 80});
  page.install("H:[a]-[b(10)]");
  auto solver = solve(subviews({"a", "b"}), {300, 300});
  EXPECT_EQ(solver.frame(a), (LayoutRect{5, 6, 70, 80}));
  EXPECT_EQ(solver.frame(page.view("b")).x, 83);

  page.install("H:|-(0)-[a]");
  auto conflicting = solve(subviews({"a", "b"}), {300, 300});
  EXPECT_EQ(conflicting.frame(a).x, 0);
  ASSERT_EQ(conflicting.broken_constraints().size(), 1u);
  EXPECT_EQ(conflicting.broken_constraints()[0]->identifier(), "autoresizing-mask");
}

}  // namespace
}  // namespace brivane
