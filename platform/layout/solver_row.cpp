/*
 * Does the arithmetic of a linear row on cells kept sorted by symbol: lookups are binary searches
 * and adding two rows is a merge. The pivoting steps, solve_for and substitute, are built on those
 * insertions. They rely on the order being kept and on cancelled cells being gone, because
 * contains tests for a cell and not for its value.
 */
#include "platform/layout/solver_row.h"

#include <algorithm>

namespace brivane {

// Gives the first cell not below the symbol, which may be the end or another symbol's cell, so its
// symbol has to be compared; it is also the place where a new cell keeps the order.
std::vector<SolverRow::Cell>::iterator SolverRow::find(int symbol) {
  return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                          [](const Cell& cell, int s) { return cell.first < s; });
}

std::vector<SolverRow::Cell>::const_iterator SolverRow::find(int symbol) const {
  return std::lower_bound(cells_.begin(), cells_.end(), symbol,
                          [](const Cell& cell, int s) { return cell.first < s; });
}

double SolverRow::coefficient_for(int symbol) const {
  const auto it = find(symbol);
  return it != cells_.end() && it->first == symbol ? it->second : 0.0;
}

bool SolverRow::contains(int symbol) const {
  const auto it = find(symbol);
  return it != cells_.end() && it->first == symbol;
}

void SolverRow::insert(int symbol, double coefficient) {
  const auto it = find(symbol);
  if (it != cells_.end() && it->first == symbol) {
    it->second += coefficient;
    if (near_zero(it->second)) cells_.erase(it);
  } else if (!near_zero(coefficient)) {
    cells_.insert(it, {symbol, coefficient});
  }
}

void SolverRow::insert(const SolverRow& other, double coefficient, std::vector<int>* added) {
  constant_ += other.constant_ * coefficient;
  // Merge both sorted lists in one pass into a scratch buffer, then copy back: the row's own
  // buffer only grows as far as the row itself, and cancelled cells never land in it.
  thread_local std::vector<Cell> merged;
  merged.clear();
  auto mine = cells_.cbegin();
  for (const Cell& theirs : other.cells_) {
    while (mine != cells_.cend() && mine->first < theirs.first) merged.push_back(*mine++);
    const bool shared = mine != cells_.cend() && mine->first == theirs.first;
    const double value = (shared ? (mine++)->second : 0.0) + theirs.second * coefficient;
    if (near_zero(value)) continue;
    merged.emplace_back(theirs.first, value);
    // A symbol the row already held is not reported, even when its coefficient changes.
    if (!shared && added) added->push_back(theirs.first);
  }
  merged.insert(merged.end(), mine, cells_.cend());
  cells_.assign(merged.begin(), merged.end());
}

void SolverRow::remove(int symbol) {
  const auto it = find(symbol);
  if (it != cells_.end() && it->first == symbol) cells_.erase(it);
}

void SolverRow::reverse_sign() {
  constant_ = -constant_;
  for (auto& cell : cells_) cell.second = -cell.second;
}

// The symbol must have a cell here, since the result of find is used unchecked. Dividing by the
// negated coefficient moves the symbol across: 0 = 6 + 2x gives x = -3.
void SolverRow::solve_for(int symbol) {
  const auto it = find(symbol);
  const double factor = -1.0 / it->second;
  cells_.erase(it);
  constant_ *= factor;
  for (auto& cell : cells_) cell.second *= factor;
}

void SolverRow::solve_for(int lhs, int rhs) {
  // Rewrites lhs = 6 + 2 rhs as 0 = 6 + 2 rhs - lhs, which then solves to rhs = -3 + 0.5 lhs.
  insert(lhs, -1.0);
  solve_for(rhs);
}

void SolverRow::substitute(int symbol, const SolverRow& row, std::vector<int>* added) {
  const auto it = find(symbol);
  if (it == cells_.end() || it->first != symbol) return;
  // Read before the erase, which invalidates the iterator. With x = 3 + y, the row 5 + 2x loses x
  // and becomes 11 + 2y.
  const double coefficient = it->second;
  cells_.erase(it);
  insert(row, coefficient, added);
}

}  // namespace brivane
