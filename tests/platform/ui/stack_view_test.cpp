// A stack view keeps its views in three gravity areas, each in the order views were added, and
// places them at the start, in the middle and at the end of its length.

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/stack_view.h"
#include "ui_test_support.h"

using namespace brivane;

namespace {

std::vector<View*> raw(const std::vector<std::shared_ptr<View>>& views) {
  std::vector<View*> out;
  for (const auto& v : views) out.push_back(v.get());
  return out;
}

// A view with a natural size, as controls have: a stack gives it that size along its length.
class Block : public View {
  BRIVANE_CLASS_NAME(Block)
 public:
  explicit Block(Size size) : size_(size) {}
  Size intrinsic_content_size() const override { return size_; }

 private:
  Size size_;
};

std::shared_ptr<View> box(double width, double height) {
  return std::make_shared<Block>(Size{width, height});
}

class StackViews : public test::WindowTest {};

}  // namespace

TEST(StackViewAreas, ViewsKeepTheOrderOfTheirArea) {
  StackView stack;
  auto a = box(10, 10), b = box(10, 10), c = box(10, 10), d = box(10, 10), e = box(10, 10);
  stack.add_view(a, StackGravity::trailing);
  stack.add_view(b, StackGravity::leading);
  stack.add_view(c, StackGravity::center);
  stack.add_view(d, stack_gravity_bottom);
  stack.add_view(e, stack_gravity_top);
  EXPECT_EQ(raw(stack.views()), (std::vector<View*>{b.get(), e.get(), c.get(), a.get(), d.get()}));
  EXPECT_EQ(raw(stack.views_in_gravity(StackGravity::trailing)),
            (std::vector<View*>{a.get(), d.get()}));
  EXPECT_EQ(stack.gravity_of(*c), StackGravity::center);
  EXPECT_EQ(stack.subviews().size(), 5u);
  EXPECT_EQ(a->superview(), &stack);

  // Added again, a view moves to the end of the given area and stands there once.
  stack.add_view(a, StackGravity::leading);
  EXPECT_EQ(raw(stack.views_in_gravity(StackGravity::leading)),
            (std::vector<View*>{b.get(), e.get(), a.get()}));
  EXPECT_EQ(raw(stack.views_in_gravity(StackGravity::trailing)), (std::vector<View*>{d.get()}));
  EXPECT_EQ(stack.subviews().size(), 5u);
  stack.insert_view(d, 0, StackGravity::leading);
  EXPECT_EQ(raw(stack.views_in_gravity(StackGravity::leading)),
            (std::vector<View*>{d.get(), b.get(), e.get(), a.get()}));

  // Leaving the view tree takes a view out of the stack.
  e->remove_from_superview();
  stack.remove_view(*c);
  EXPECT_EQ(raw(stack.views()), (std::vector<View*>{d.get(), b.get(), a.get()}));
  EXPECT_EQ(c->superview(), nullptr);
  EXPECT_FALSE(stack.gravity_of(*e).has_value());

  // A view of another superview is taken from it.
  View other;
  auto f = box(10, 10);
  other.add_subview(f);
  stack.add_view(f, StackGravity::center);
  EXPECT_TRUE(other.subviews().empty());
  EXPECT_EQ(f->superview(), &stack);
}

TEST_F(StackViews, AreasSitAtTheStartTheMiddleAndTheEnd) {
  for (Orientation orientation : {Orientation::horizontal, Orientation::vertical}) {
    SCOPED_TRACE(orientation == Orientation::horizontal ? "horizontal" : "vertical");
    const bool across = orientation == Orientation::horizontal;
    auto stack = std::make_shared<StackView>(orientation);
    stack->set_edge_insets(EdgeInsets{0, 0, 0, 0});
    auto lead1 = box(40, 40), lead2 = box(40, 40), middle = box(40, 40), trail = box(40, 40);
    stack->add_view(trail, StackGravity::trailing);
    stack->add_view(lead1, StackGravity::leading);
    stack->add_view(middle, StackGravity::center);
    stack->add_view(lead2, StackGravity::leading);
    place(stack, across ? Rect(0, 0, 400, 40) : Rect(0, 0, 40, 280));
    QApplication::processEvents();

    auto start = [&](const std::shared_ptr<View>& v) {
      return across ? v->frame().min_x() : v->frame().min_y();
    };
    auto end = [&](const std::shared_ptr<View>& v) {
      return across ? v->frame().max_x() : v->frame().max_y();
    };
    const double length = across ? 400 : 280;
    EXPECT_EQ(start(lead1), 0);
    EXPECT_EQ(start(lead2), end(lead1) + stack->spacing());
    EXPECT_EQ(end(trail), length);
    const double middle_centre = (start(middle) + end(middle)) / 2;
    EXPECT_GT(middle_centre, end(lead2));
    EXPECT_LT(middle_centre, start(trail));
    EXPECT_NEAR(middle_centre, (end(lead2) + start(trail)) / 2, 2);
    stack->remove_from_superview();
  }
}

TEST_F(StackViews, ButtonsOfAButtonRowKeepTheirNaturalWidth) {
  auto row = std::make_shared<StackView>();
  auto cancel = std::make_shared<Button>("Cancel");
  auto apply = std::make_shared<Button>("Apply");
  row->add_view(cancel, StackGravity::trailing);
  row->add_view(apply, StackGravity::trailing);
  place(row, Rect(0, 0, 400, 40));
  QApplication::processEvents();
  EXPECT_LT(cancel->frame().max_x(), apply->frame().min_x());
  EXPECT_EQ(apply->frame().max_x(), 400);
  EXPECT_NEAR(apply->frame().size.width, apply->intrinsic_content_size().width, 1);
}

TEST_F(StackViews, AlignmentPlacesViewsAcrossTheStack) {
  struct Case {
    StackAlignment alignment;
    double start;  // where a 40-wide view starts across a 200-wide stack
    double breadth;
  } cases[] = {{StackAlignment::fill, 0, 200},
               {StackAlignment::leading, 0, 40},
               {StackAlignment::center, 80, 40},
               {StackAlignment::trailing, 160, 40}};
  for (const Case& c : cases) {
    for (Orientation orientation : {Orientation::vertical, Orientation::horizontal}) {
      const bool column = orientation == Orientation::vertical;
      SCOPED_TRACE(std::to_string(static_cast<int>(c.alignment)) + (column ? " column" : " row"));
      auto stack = std::make_shared<StackView>(orientation);
      stack->set_edge_insets(EdgeInsets{0, 0, 0, 0});
      stack->set_alignment(c.alignment);
      auto view = box(40, 40);
      stack->add_view(view, StackGravity::leading);
      place(stack, column ? Rect(0, 0, 200, 100) : Rect(0, 0, 100, 200));
      QApplication::processEvents();
      const Rect frame = view->frame();
      EXPECT_EQ(column ? frame.min_x() : frame.min_y(), c.start);
      EXPECT_EQ(column ? frame.size.width : frame.size.height, c.breadth);
      stack->remove_from_superview();
    }
  }
}

TEST_F(StackViews, AViewPinnedAcrossSpansTheBreadthUntilItMoves) {
  auto stack = std::make_shared<StackView>(Orientation::vertical);
  stack->set_edge_insets(EdgeInsets{0, 0, 0, 0});
  stack->set_alignment(StackAlignment::leading);
  auto pinned = box(40, 40), free = box(40, 40);
  stack->add_view(pinned, StackGravity::leading);
  stack->add_view(free, StackGravity::leading);
  stack->set_fills_breadth(*pinned, true);
  place(stack, Rect(0, 0, 200, 100));
  QApplication::processEvents();
  EXPECT_EQ(pinned->frame().size.width, 200);
  EXPECT_EQ(free->frame().size.width, 40);

  stack->add_view(pinned, StackGravity::trailing);  // a move ends the pin
  QApplication::processEvents();
  EXPECT_FALSE(stack->is_filling_breadth(*pinned));
  EXPECT_EQ(pinned->frame().size.width, 40);
  stack->set_fills_breadth(View(), true);  // not arranged: nothing to pin
  EXPECT_EQ(free->frame().size.width, 40);
}
