// The simplex solver on its own: required constraints hold, priorities rank strictly, refused
// constraints leave no trace, edits and removals move the solution incrementally.

#include <gtest/gtest.h>

#include "platform/layout/cassowary_solver.h"

namespace brivane {
namespace {

using R = LayoutRelation;

LinearExpression expr(double constant = 0) {
  return LinearExpression(constant);
}

TEST(CassowarySolver, MeetsRequiredConstraintsAndOptionalOnesAsFarAsTheyAllow) {
  CassowarySolver solver;
  const auto x = solver.add_variable();
  const auto y = solver.add_variable();
  ASSERT_TRUE(solver.add_constraint(expr(-10).add(x, 1).add(y, 1), R::equal, 1000));  // x+y=10
  ASSERT_TRUE(solver.add_constraint(expr(-3).add(x, 1), R::greater_than_or_equal, 1000));
  ASSERT_TRUE(solver.add_constraint(expr(-4).add(y, 1), R::greater_than_or_equal, 1000));
  ASSERT_TRUE(solver.add_constraint(expr().add(x, 1), R::equal, 500));  // x as small as it gets
  EXPECT_DOUBLE_EQ(solver.value(x), 3);
  EXPECT_DOUBLE_EQ(solver.value(y), 7);
}

TEST(CassowarySolver, RanksPrioritiesStrictlyNotByWeight) {
  // Three constraints at 400 want x at 10; one at 500 wants it at 0. Summed weights would side
  // with the three; a higher priority always wins.
  CassowarySolver solver;
  const auto x = solver.add_variable();
  for (int i = 0; i < 3; ++i) {
    solver.add_constraint(expr(-10).add(x, 1), R::greater_than_or_equal, 400);
  }
  solver.add_constraint(expr().add(x, 1), R::less_than_or_equal, 500);
  EXPECT_DOUBLE_EQ(solver.value(x), 0);
}

TEST(CassowarySolver, RefusesARequiredConstraintThatContradictsAndStaysSound) {
  CassowarySolver solver;
  const auto x = solver.add_variable();
  const auto y = solver.add_variable();
  ASSERT_TRUE(solver.add_constraint(expr(-10).add(x, 1), R::greater_than_or_equal, 1000));
  EXPECT_FALSE(solver.add_constraint(expr(-5).add(x, 1), R::less_than_or_equal, 1000));
  ASSERT_TRUE(solver.add_constraint(expr(-20).add(x, 1), R::equal, 1000));
  EXPECT_FALSE(solver.add_constraint(expr(-30).add(x, 1), R::equal, 1000));
  // A repeated equality is no contradiction.
  EXPECT_TRUE(solver.add_constraint(expr(-40).add(x, 2), R::equal, 1000));
  ASSERT_TRUE(solver.add_constraint(expr().add(y, 1).add(x, -1), R::equal, 1000));
  ASSERT_TRUE(solver.add_constraint(expr().add(x, 1), R::equal, 999));
  EXPECT_DOUBLE_EQ(solver.value(x), 20);
  EXPECT_DOUBLE_EQ(solver.value(y), 20);
}

TEST(CassowarySolver, FollowsEditsAndRemovals) {
  CassowarySolver solver;
  const auto width = solver.add_variable();
  const auto left = solver.add_variable();
  const auto right = solver.add_variable();
  solver.add_edit_variable(width, 999);
  solver.add_constraint(expr(-20).add(left, 1), R::equal, 1000);
  solver.add_constraint(expr(20).add(right, 1).add(width, -1), R::equal, 1000);
  const auto near = solver.add_constraint(expr(-50).add(right, 1).add(left, -1), R::equal, 750);
  solver.add_constraint(expr(-80).add(right, 1).add(left, -1), R::equal, 250);
  for (double w : {100.0, 300.0, 60.0}) {
    solver.suggest_value(width, w);
    EXPECT_DOUBLE_EQ(solver.value(right), w - 20) << w;
    EXPECT_DOUBLE_EQ(solver.value(left), 20);
  }
  solver.suggest_value(width, 500);
  solver.remove_constraint(*near);
  EXPECT_DOUBLE_EQ(solver.value(right), 480);
  solver.suggest_value(width, 0);
  EXPECT_DOUBLE_EQ(solver.value(right), -20);
}

TEST(CassowarySolver, KeepsAnOptionalConstraintsSlackWhenItCanHold) {
  CassowarySolver solver;
  const auto x = solver.add_variable();
  solver.add_constraint(expr(-50).add(x, 1), R::less_than_or_equal, 250);     // hugging
  solver.add_constraint(expr(-50).add(x, 1), R::greater_than_or_equal, 750);  // compression
  solver.add_constraint(expr(-80).add(x, 1), R::equal, 500);
  EXPECT_DOUBLE_EQ(solver.value(x), 80);
  solver.add_constraint(expr(-30).add(x, 1), R::equal, 751);
  EXPECT_DOUBLE_EQ(solver.value(x), 30);
}

}  // namespace
}  // namespace brivane
