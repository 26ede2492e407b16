#include "platform/layout/cassowary_solver.h"

#include <algorithm>
#include <limits>

namespace brivane {

namespace {

bool near_zero(double value) {
  return SolverRow::near_zero(value);
}

}  // namespace

CassowarySolver::CassowarySolver() = default;
CassowarySolver::~CassowarySolver() = default;

int CassowarySolver::new_symbol(SymbolType type) {
  types_.push_back(type);
  rows_.emplace_back();
  basic_index_.push_back(-1);
  columns_.emplace_back();
  seen_.push_back(0);
  return static_cast<int>(types_.size()) - 1;
}

CassowarySolver::Variable CassowarySolver::add_variable() {
  const int symbol = new_symbol(SymbolType::external);
  edits_.resize(types_.size());
  return symbol;
}

SolverRow& CassowarySolver::level(double priority) {
  auto it = std::find_if(levels_.begin(), levels_.end(),
                         [&](const Level& l) { return l.priority <= priority; });
  if (it == levels_.end() || it->priority != priority) {
    it = levels_.insert(it, Level{priority, SolverRow()});
  }
  return it->row;
}

std::vector<SolverRow*> CassowarySolver::objective_rows() {
  std::vector<SolverRow*> rows;
  rows.reserve(levels_.size());
  for (Level& l : levels_) rows.push_back(&l.row);
  return rows;
}

void CassowarySolver::note_cells(int basic, const SolverRow& row) {
  for (const auto& [symbol, coefficient] : row.cells()) columns_[symbol].push_back(basic);
}

void CassowarySolver::set_row(int symbol, std::unique_ptr<SolverRow> row) {
  note_cells(symbol, *row);
  rows_[symbol] = std::move(row);
  basic_index_[symbol] = static_cast<int>(basic_.size());
  basic_.push_back(symbol);
}

std::unique_ptr<SolverRow> CassowarySolver::take_row(int symbol) {
  std::unique_ptr<SolverRow> row = std::move(rows_[symbol]);
  const int index = basic_index_[symbol];
  const int last = basic_.back();
  basic_[index] = last;
  basic_index_[last] = index;
  basic_.pop_back();
  basic_index_[symbol] = -1;
  return row;
}

std::vector<int> CassowarySolver::rows_containing(int symbol) {
  std::vector<int>& column = columns_[symbol];
  ++seen_mark_;
  std::size_t kept = 0;
  for (int basic : column) {
    if (seen_[basic] == seen_mark_ || !rows_[basic] || !rows_[basic]->contains(symbol)) continue;
    seen_[basic] = seen_mark_;
    column[kept++] = basic;
  }
  column.resize(kept);
  return column;
}

std::unique_ptr<SolverRow> CassowarySolver::expression_row(const LinearExpression& expression) {
  auto row = std::make_unique<SolverRow>(expression.constant());
  for (const auto& [variable, coefficient] : expression.terms()) {
    if (near_zero(coefficient)) continue;
    if (rows_[variable]) {
      row->insert(*rows_[variable], coefficient);
    } else {
      row->insert(variable, coefficient);
    }
  }
  return row;
}

std::unique_ptr<SolverRow> CassowarySolver::create_row(const LinearExpression& expression,
                                                       LayoutRelation relation, double priority,
                                                       Tag& tag) {
  std::unique_ptr<SolverRow> row = expression_row(expression);
  const bool optional = priority < required;
  if (relation != LayoutRelation::equal) {
    const double sign = relation == LayoutRelation::less_than_or_equal ? 1.0 : -1.0;
    tag.marker = new_symbol(SymbolType::slack);
    row->insert(tag.marker, sign);
    if (optional) {
      tag.other = new_symbol(SymbolType::error);
      row->insert(tag.other, -sign);
      level(priority).insert(tag.other, 1.0);
    }
  } else if (optional) {
    tag.marker = new_symbol(SymbolType::error);
    tag.other = new_symbol(SymbolType::error);
    row->insert(tag.marker, -1.0);
    row->insert(tag.other, 1.0);
    SolverRow& objective = level(priority);
    objective.insert(tag.marker, 1.0);
    objective.insert(tag.other, 1.0);
  } else {
    tag.marker = new_symbol(SymbolType::dummy);
    row->insert(tag.marker, 1.0);
  }
  return row;
}

int CassowarySolver::choose_subject(const SolverRow& row, const Tag& tag) const {
  for (const auto& [symbol, coefficient] : row.cells()) {
    if (types_[symbol] == SymbolType::external) return symbol;
  }
  if (is_pivotable(tag.marker) && row.coefficient_for(tag.marker) < 0) return tag.marker;
  if (tag.other >= 0 && is_pivotable(tag.other) && row.coefficient_for(tag.other) < 0) {
    return tag.other;
  }
  return -1;
}

bool CassowarySolver::all_dummies(const SolverRow& row) const {
  return std::all_of(row.cells().begin(), row.cells().end(),
                     [&](const auto& cell) { return types_[cell.first] == SymbolType::dummy; });
}

std::optional<CassowarySolver::ConstraintId> CassowarySolver::add_constraint(
    const LinearExpression& expression, LayoutRelation relation, double priority) {
  Tag tag;
  std::unique_ptr<SolverRow> row = create_row(expression, relation, priority, tag);
  return add_row(std::move(row), tag, priority, priority);
}

std::optional<CassowarySolver::ConstraintId> CassowarySolver::add_preference(
    const LinearExpression& expression, double above_priority, double below_priority) {
  // One row with an error on each side, each weighed at its own level: half the rows and symbols
  // of two inequalities, which matters with one preference per axis of every view.
  Tag tag;
  std::unique_ptr<SolverRow> row = expression_row(expression);
  tag.marker = new_symbol(SymbolType::error);  // how far above
  tag.other = new_symbol(SymbolType::error);   // how far below
  row->insert(tag.marker, -1.0);
  row->insert(tag.other, 1.0);
  level(above_priority).insert(tag.marker, 1.0);
  level(below_priority).insert(tag.other, 1.0);
  return add_row(std::move(row), tag, above_priority, below_priority);
}

std::optional<CassowarySolver::ConstraintId> CassowarySolver::add_row(
    std::unique_ptr<SolverRow> row, const Tag& tag, double marker_priority, double other_priority) {
  if (row->constant() < 0) row->reverse_sign();
  int subject = choose_subject(*row, tag);
  if (subject < 0 && all_dummies(*row)) {
    // Only a required constraint has no error symbol: it either repeats what holds or contradicts
    // it.
    if (!near_zero(row->constant())) return std::nullopt;
    subject = tag.marker;
  }
  if (subject < 0) {
    if (!add_with_artificial_variable(*row)) return std::nullopt;
  } else {
    row->solve_for(subject);
    substitute(subject, *row);
    set_row(subject, std::move(row));
  }
  constraints_.push_back(ConstraintRecord{tag, marker_priority, other_priority, true});
  optimized_ = false;
  return static_cast<ConstraintId>(constraints_.size()) - 1;
}

bool CassowarySolver::add_with_artificial_variable(const SolverRow& row) {
  const int art = new_symbol(SymbolType::slack);
  set_row(art, std::make_unique<SolverRow>(row));
  artificial_ = std::make_unique<SolverRow>(row);
  optimize({artificial_.get()});
  const bool success = near_zero(artificial_->constant());
  artificial_.reset();

  if (rows_[art]) {
    std::unique_ptr<SolverRow> art_row = take_row(art);
    if (!success) {
      // The artificial symbol left no trace outside its own row: dropping the row leaves the
      // earlier constraints in another basis, which only needs optimising again.
      optimized_ = false;
      return false;
    }
    if (art_row->cells().empty()) return true;
    int entering = -1;
    for (const auto& [symbol, coefficient] : art_row->cells()) {
      if (is_pivotable(symbol)) {
        entering = symbol;
        break;
      }
    }
    // A row of dummies alone repeats what the other constraints say; any of them may stand for it.
    if (entering < 0) entering = art_row->cells().front().first;
    art_row->solve_for(art, entering);
    substitute(entering, *art_row);
    set_row(entering, std::move(art_row));
  }
  for (int basic : rows_containing(art)) rows_[basic]->remove(art);
  for (Level& l : levels_) l.row.remove(art);
  return success;
}

void CassowarySolver::pivot(int leaving, int entering) {
  std::unique_ptr<SolverRow> row = take_row(leaving);
  row->solve_for(leaving, entering);
  substitute(entering, *row);
  set_row(entering, std::move(row));
}

void CassowarySolver::substitute(int symbol, const SolverRow& row) {
  for (int basic : rows_containing(symbol)) {
    SolverRow& target = *rows_[basic];
    added_.clear();
    target.substitute(symbol, row, &added_);
    for (int added : added_) columns_[added].push_back(basic);
    if (is_restricted(basic) && target.constant() < 0) infeasible_.push_back(basic);
  }
  for (Level& l : levels_) l.row.substitute(symbol, row);
  if (artificial_) artificial_->substitute(symbol, row);
}

void CassowarySolver::solve() {
  if (optimized_) return;
  optimize(objective_rows());
  optimized_ = true;
}

void CassowarySolver::optimize(const std::vector<SolverRow*>& objective) {
  for (;;) {
    const int entering = entering_symbol(objective);
    if (entering < 0) return;
    const int leaving = leaving_row(entering);
    // No row limits the entering symbol: the objective is unbounded, which violations never are.
    if (leaving < 0) return;
    pivot(leaving, entering);
  }
}

int CassowarySolver::entering_symbol(const std::vector<SolverRow*>& objective) const {
  for (std::size_t k = 0; k < objective.size(); ++k) {
    for (const auto& [symbol, coefficient] : objective[k]->cells()) {
      if (coefficient >= -1e-8 || types_[symbol] == SymbolType::dummy) continue;
      const bool held_above = std::any_of(objective.begin(), objective.begin() + k, [&](auto* row) {
        return !near_zero(row->coefficient_for(symbol));
      });
      if (!held_above) return symbol;
    }
  }
  return -1;
}

int CassowarySolver::leaving_row(int entering) {
  double best = std::numeric_limits<double>::max();
  int found = -1;
  for (int basic : rows_containing(entering)) {
    if (!is_restricted(basic)) continue;
    const SolverRow& row = *rows_[basic];
    const double coefficient = row.coefficient_for(entering);
    if (coefficient >= 0) continue;
    const double ratio = -row.constant() / coefficient;
    if (ratio < best) {
      best = ratio;
      found = basic;
    }
  }
  return found;
}

void CassowarySolver::dual_optimize() {
  while (!infeasible_.empty()) {
    const int leaving = infeasible_.back();
    infeasible_.pop_back();
    const SolverRow* row = rows_[leaving].get();
    if (!row || near_zero(row->constant()) || row->constant() >= 0) continue;
    const int entering = dual_entering_symbol(*row);
    if (entering < 0) continue;
    pivot(leaving, entering);
  }
}

int CassowarySolver::dual_entering_symbol(const SolverRow& row) {
  int entering = -1;
  for (const auto& [symbol, coefficient] : row.cells()) {
    if (coefficient <= 0 || types_[symbol] == SymbolType::dummy) continue;
    ratio_.clear();
    for (const Level& l : levels_) ratio_.push_back(l.row.coefficient_for(symbol) / coefficient);
    bool better = entering < 0;
    for (std::size_t k = 0; !better && k < ratio_.size(); ++k) {
      if (ratio_[k] < best_ratio_[k] - 1e-8)
        better = true;
      else if (ratio_[k] > best_ratio_[k] + 1e-8)
        break;
    }
    if (better) {
      entering = symbol;
      best_ratio_ = ratio_;
    }
  }
  return entering;
}

int CassowarySolver::marker_leaving_row(int marker) {
  const double max = std::numeric_limits<double>::max();
  double r1 = max;
  double r2 = max;
  int first = -1;
  int second = -1;
  int third = -1;
  for (int basic : rows_containing(marker)) {
    const SolverRow& row = *rows_[basic];
    const double coefficient = row.coefficient_for(marker);
    if (coefficient == 0) continue;
    // A basic dummy stands for a required equality that was redundant when it came: its row ties
    // it to zero through the other dummies. It holds the marker to zero in both directions, so it
    // must be the row the marker leaves by; any other would carry the removed equality's value
    // into this row and break the equality that is still installed.
    if (types_[basic] == SymbolType::dummy) return basic;
    if (!is_restricted(basic)) {
      third = basic;
    } else if (coefficient < 0) {
      const double ratio = -row.constant() / coefficient;
      if (ratio < r1) {
        r1 = ratio;
        first = basic;
      }
    } else {
      const double ratio = row.constant() / coefficient;
      if (ratio < r2) {
        r2 = ratio;
        second = basic;
      }
    }
  }
  if (first >= 0) return first;
  if (second >= 0) return second;
  return third;
}

void CassowarySolver::remove_marker_effects(int marker, double priority) {
  SolverRow& objective = level(priority);
  if (rows_[marker]) {
    objective.insert(*rows_[marker], -1.0);
  } else {
    objective.insert(marker, -1.0);
  }
}

void CassowarySolver::remove_constraint(ConstraintId id) {
  if (id < 0 || id >= static_cast<int>(constraints_.size()) || !constraints_[id].live) return;
  ConstraintRecord& record = constraints_[id];
  record.live = false;
  const Tag tag = record.tag;
  if (types_[tag.marker] == SymbolType::error) {
    remove_marker_effects(tag.marker, record.marker_priority);
  }
  if (tag.other >= 0 && types_[tag.other] == SymbolType::error) {
    remove_marker_effects(tag.other, record.other_priority);
  }
  if (rows_[tag.marker]) {
    take_row(tag.marker);
  } else {
    const int leaving = marker_leaving_row(tag.marker);
    if (leaving >= 0) {
      std::unique_ptr<SolverRow> row = take_row(leaving);
      row->solve_for(leaving, tag.marker);
      substitute(tag.marker, *row);
    }
  }
  optimized_ = false;
}

void CassowarySolver::add_edit_variable(Variable variable, double priority) {
  const auto id = add_constraint(LinearExpression().add(variable, 1.0), LayoutRelation::equal,
                                 std::min(priority, required - 1e-3));
  edits_[variable] = Edit{constraints_[*id].tag, 0, true};
}

void CassowarySolver::suggest_value(Variable variable, double value) {
  Edit& edit = edits_[variable];
  if (!edit.live) return;
  // The dual simplex below starts from an optimal tableau.
  solve();
  const double delta = value - edit.constant;
  edit.constant = value;
  if (SolverRow* row = rows_[edit.tag.marker].get()) {
    if (row->add(-delta) < 0) infeasible_.push_back(edit.tag.marker);
  } else if (SolverRow* other = rows_[edit.tag.other].get()) {
    if (other->add(delta) < 0) infeasible_.push_back(edit.tag.other);
  } else {
    for (int basic : rows_containing(edit.tag.marker)) {
      SolverRow& target = *rows_[basic];
      const double coefficient = target.coefficient_for(edit.tag.marker);
      if (target.add(delta * coefficient) < 0 && is_restricted(basic)) {
        infeasible_.push_back(basic);
      }
    }
  }
  dual_optimize();
}

double CassowarySolver::value(Variable variable) {
  solve();
  const SolverRow* row = rows_[variable].get();
  return row ? row->constant() : 0.0;
}

}  // namespace brivane
