#pragma once
// SolverRow: one row of the simplex tableau, constant + sum of coefficient * symbol, its cells kept
// sorted by symbol so every walk over them runs in the same order.

#include <utility>
#include <vector>

namespace brivane {

class SolverRow {
 public:
  using Cell = std::pair<int, double>;  // symbol, coefficient

  static bool near_zero(double value) { return value < 1e-8 && value > -1e-8; }

  explicit SolverRow(double constant = 0) : constant_(constant) {}

  double constant() const { return constant_; }
  const std::vector<Cell>& cells() const { return cells_; }
  double add(double value) { return constant_ += value; }

  double coefficient_for(int symbol) const;
  bool contains(int symbol) const;
  // Adds to the symbol's coefficient; a cell that reaches zero is dropped.
  void insert(int symbol, double coefficient);
  // Adds coefficient times the other row, constant included; symbols that gain a cell are
  // appended to `added` when given.
  void insert(const SolverRow& other, double coefficient, std::vector<int>* added = nullptr);
  void remove(int symbol);
  void reverse_sign();
  // Turns "0 = row" into "symbol = row'": the symbol leaves the cells.
  void solve_for(int symbol);
  // Turns "lhs = row" into "rhs = row'": lhs enters the cells, rhs leaves them.
  void solve_for(int lhs, int rhs);
  // Replaces the symbol by the row it equals; symbols that gain a cell go to `added`.
  void substitute(int symbol, const SolverRow& row, std::vector<int>* added = nullptr);

 private:
  std::vector<Cell>::iterator find(int symbol);
  std::vector<Cell>::const_iterator find(int symbol) const;

  double constant_;
  std::vector<Cell> cells_;
};

}  // namespace brivane
