#pragma once
// CassowarySolver: an incremental simplex solver for linear equalities and inequalities.
//
// Required constraints (priority 1000) always hold; a required constraint that cannot hold together
// with those already added is refused and leaves the solver as it was. Optional constraints are
// met as well as they can be, each priority strictly before every lower one: the objective is the
// violation per priority level, minimised level by level. Every walk runs in an order fixed by the
// order of the calls, so the same calls always give the same solution.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/layout/layout_attribute.h"
#include "platform/layout/linear_expression.h"
#include "platform/layout/solver_row.h"

namespace brivane {

class CassowarySolver {
 public:
  using Variable = int;
  using ConstraintId = int;

  static constexpr double required = 1000;

  CassowarySolver();
  ~CassowarySolver();

  Variable add_variable();
  // Adds "expression (relation) 0". Returns nullopt when a required constraint cannot hold.
  std::optional<ConstraintId> add_constraint(const LinearExpression& expression,
                                             LayoutRelation relation, double priority);
  // Adds "expression == 0" as a preference whose excess is weighed at above_priority and whose
  // shortfall at below_priority, both optional: an intrinsic size with its hugging and compression
  // resistance.
  std::optional<ConstraintId> add_preference(const LinearExpression& expression,
                                             double above_priority, double below_priority);
  void remove_constraint(ConstraintId constraint);
  // A variable whose wanted value is given later with suggest_value, held at an optional priority.
  void add_edit_variable(Variable variable, double priority);
  void suggest_value(Variable variable, double value);
  // Optimises what changed since the last call; value() does it when needed. Adding constraints
  // one after another without optimising in between saves the pivots a later one would undo.
  void solve();
  double value(Variable variable);

 private:
  enum class SymbolType : std::uint8_t { external, slack, error, dummy };
  struct Tag {
    int marker = -1;
    int other = -1;
  };
  struct ConstraintRecord {
    Tag tag;
    double marker_priority = required;
    double other_priority = required;
    bool live = false;
  };
  struct Edit {
    Tag tag;
    double constant = 0;
    bool live = false;
  };
  struct Level {
    double priority;
    SolverRow row;
  };

  int new_symbol(SymbolType type);
  bool is_restricted(int symbol) const { return types_[symbol] != SymbolType::external; }
  bool is_pivotable(int symbol) const {
    return types_[symbol] == SymbolType::slack || types_[symbol] == SymbolType::error;
  }
  SolverRow& level(double priority);

  std::unique_ptr<SolverRow> expression_row(const LinearExpression& expression);
  std::unique_ptr<SolverRow> create_row(const LinearExpression& expression, LayoutRelation relation,
                                        double priority, Tag& tag);
  std::optional<ConstraintId> add_row(std::unique_ptr<SolverRow> row, const Tag& tag,
                                      double marker_priority, double other_priority);
  int choose_subject(const SolverRow& row, const Tag& tag) const;
  bool all_dummies(const SolverRow& row) const;
  bool add_with_artificial_variable(const SolverRow& row);

  void set_row(int symbol, std::unique_ptr<SolverRow> row);
  std::unique_ptr<SolverRow> take_row(int symbol);
  void pivot(int leaving, int entering);
  void substitute(int symbol, const SolverRow& row);
  // The basic symbols whose rows hold the symbol, from the column index; drops stale entries.
  std::vector<int> rows_containing(int symbol);
  void note_cells(int basic, const SolverRow& row);

  // Optimises the objective rows, most important first.
  void optimize(const std::vector<SolverRow*>& objective);
  std::vector<SolverRow*> objective_rows();
  int entering_symbol(const std::vector<SolverRow*>& objective) const;
  int leaving_row(int entering);
  void dual_optimize();
  int dual_entering_symbol(const SolverRow& row);
  int marker_leaving_row(int marker);
  void remove_marker_effects(int marker, double priority);

  std::vector<SymbolType> types_;
  std::vector<std::unique_ptr<SolverRow>> rows_;  // by symbol: the row it is basic in, or none
  std::vector<int> basic_;                        // basic symbols, in a fixed order
  std::vector<int> basic_index_;                  // by symbol: its place in basic_, or -1
  // By symbol: basic symbols whose rows held it when last looked. Rows only ever gain a symbol
  // through set_row or substitute, which note it here, so the lists are complete; entries that no
  // longer hold are dropped when read. Spares a walk over every row on every pivot.
  std::vector<std::vector<int>> columns_;
  std::vector<unsigned> seen_;
  unsigned seen_mark_ = 0;
  std::vector<Level> levels_;  // the objective, highest priority first
  std::unique_ptr<SolverRow> artificial_;
  std::vector<int> infeasible_;
  std::vector<ConstraintRecord> constraints_;
  std::vector<Edit> edits_;  // by variable
  std::vector<double> ratio_, best_ratio_;
  std::vector<int> added_;
  bool optimized_ = true;
};

}  // namespace brivane
