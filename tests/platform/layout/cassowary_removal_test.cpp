// Removing constraints from the simplex solver: a required constraint that is still installed keeps
// holding whatever else is taken away, including a copy of it and constraints it made redundant.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/layout/cassowary_solver.h"

namespace brivane {
namespace {

using R = LayoutRelation;

// "expression (relation) 0", kept to check it against the solution.
struct Installed {
  CassowarySolver::ConstraintId id;
  LinearExpression expression;
  R relation;
  double priority;
};

double evaluate(CassowarySolver& solver, const LinearExpression& expression) {
  double total = expression.constant();
  for (const auto& [variable, coefficient] : expression.terms()) {
    total += coefficient * solver.value(variable);
  }
  return total;
}

bool holds(CassowarySolver& solver, const Installed& c) {
  const double value = evaluate(solver, c.expression);
  const double epsilon = 1e-6;
  switch (c.relation) {
    case R::equal:
      return std::abs(value) < epsilon;
    case R::less_than_or_equal:
      return value < epsilon;
    case R::greater_than_or_equal:
      return value > -epsilon;
  }
  return false;
}

std::string describe(const Installed& c) {
  std::ostringstream out;
  for (const auto& [variable, coefficient] : c.expression.terms()) {
    out << (coefficient < 0 ? "" : "+") << coefficient << "*v" << variable;
  }
  out << (c.expression.constant() < 0 ? "" : "+") << c.expression.constant()
      << (c.relation == R::equal                ? " == 0"
          : c.relation == R::less_than_or_equal ? " <= 0"
                                                : " >= 0")
      << " @" << c.priority;
  return out.str();
}

TEST(CassowarySolverRemoval, KeepsARepeatedEqualityWhenTheFirstCopyGoes) {
  // x == 78, x - y <= 18, x == 78 again, x + y == 146; each written with either sign.
  for (const double sign : {1.0, -1.0}) {
    CassowarySolver solver;
    const auto x = solver.add_variable();
    const auto y = solver.add_variable();
    const auto fix_x = [&] {
      return solver.add_constraint(LinearExpression(-78 * sign).add(x, sign), R::equal, 1000);
    };
    const auto first = fix_x();
    ASSERT_TRUE(first);
    ASSERT_TRUE(solver.add_constraint(LinearExpression(-18).add(x, 1).add(y, -1),
                                      R::less_than_or_equal, 1000));
    ASSERT_TRUE(fix_x());
    ASSERT_TRUE(solver.add_constraint(LinearExpression(-146 * sign).add(x, sign).add(y, sign),
                                      R::equal, 1000));
    EXPECT_NEAR(solver.value(x), 78, 1e-9) << sign;
    EXPECT_NEAR(solver.value(y), 68, 1e-9) << sign;

    solver.remove_constraint(*first);
    EXPECT_NEAR(solver.value(x), 78, 1e-9) << sign;
    EXPECT_NEAR(solver.value(y), 68, 1e-9) << sign;
  }
}

// Random adds and removals over a few variables with unit coefficients, so that repeated,
// redundant and contradicting constraints come up often. After every step each live required
// constraint must hold.
TEST(CassowarySolverRemoval, RandomAddsAndRemovalsKeepEveryLiveRequiredConstraint) {
  constexpr int runs = 400;
  constexpr int steps = 40;
  int broken_runs = 0;
  std::string first_failure;
  for (int seed = 1; seed <= runs; ++seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    CassowarySolver solver;
    std::vector<CassowarySolver::Variable> variables;
    const int variable_count = 2 + pick(3);
    for (int i = 0; i < variable_count; ++i) variables.push_back(solver.add_variable());
    std::vector<Installed> live;
    std::vector<std::string> history;
    bool broken = false;
    for (int step = 0; step < steps && !broken; ++step) {
      if (!live.empty() && pick(3) == 0) {
        const std::size_t index = static_cast<std::size_t>(pick(static_cast<int>(live.size())));
        history.push_back("remove " + describe(live[index]));
        solver.remove_constraint(live[index].id);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
      } else {
        // Few distinct constants, so that copies and combinations of live constraints are common.
        LinearExpression expression(-10 * pick(3));
        const int terms = 1 + pick(2);
        for (int t = 0; t < terms; ++t) {
          expression.add(variables[static_cast<std::size_t>(pick(variable_count))],
                         pick(2) == 0 ? 1 : -1);
        }
        const R relation = static_cast<R>(pick(3) - 1);
        const double priority = pick(3) == 0 ? 250.0 * (1 + pick(3)) : 1000.0;
        Installed c{-1, expression, relation, priority};
        const auto id = solver.add_constraint(expression, relation, priority);
        history.push_back((id ? "add " : "refused ") + describe(c));
        if (!id) continue;
        c.id = *id;
        live.push_back(c);
      }
      for (const Installed& c : live) {
        if (c.priority < CassowarySolver::required || holds(solver, c)) continue;
        broken = true;
        if (first_failure.empty()) {
          std::ostringstream out;
          out << "seed " << seed << ": " << describe(c) << " is off by "
              << evaluate(solver, c.expression) << " after\n";
          for (const std::string& line : history) out << "  " << line << "\n";
          first_failure = out.str();
        }
        break;
      }
    }
    if (broken) ++broken_runs;
  }
  EXPECT_EQ(broken_runs, 0) << first_failure;
}

}  // namespace
}  // namespace brivane
