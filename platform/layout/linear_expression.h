#pragma once
// LinearExpression: a sum of coefficient * variable terms plus a constant, over the variables of a
// CassowarySolver.

#include <utility>
#include <vector>

namespace brivane {

class LinearExpression {
 public:
  using Term = std::pair<int, double>;  // variable, coefficient

  LinearExpression() = default;
  explicit LinearExpression(double constant) : constant_(constant) {}

  LinearExpression& add(int variable, double coefficient) {
    terms_.emplace_back(variable, coefficient);
    return *this;
  }
  LinearExpression& add(const LinearExpression& other, double factor = 1) {
    for (const auto& [variable, coefficient] : other.terms_) add(variable, coefficient * factor);
    constant_ += other.constant_ * factor;
    return *this;
  }
  LinearExpression& add_constant(double value) {
    constant_ += value;
    return *this;
  }

  const std::vector<Term>& terms() const { return terms_; }
  double constant() const { return constant_; }

 private:
  std::vector<Term> terms_;
  double constant_ = 0;
};

}  // namespace brivane
