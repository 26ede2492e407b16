/*
 * Turns the constraints around one container into rows of a CassowarySolver and reads frames back
 * from it. The constructor does most of the work: it collects the constraints that concern the
 * direct subviews, gives each item named in them its own variables, then adds the container's
 * size, the constraints and the items' own sizes, in that order. The order settles conflicts,
 * since a required row that contradicts earlier ones is refused and ends up in broken_. Afterwards
 * frame and container_size read the solution, and set_container_size changes the container's size
 * without adding the rows again.
 */
#include "platform/layout/container_layout_solver.h"

#include <iostream>

namespace brivane {

namespace {

std::string label(const LayoutConstraint& constraint) {
  if (constraint.identifier().empty()) return constraint.equation();
  return "'" + constraint.identifier() + "' " + constraint.equation();
}

// A negative size means that the item states none, and NaN fails the comparison too. Zero counts
// as known, so an intrinsic width of 0 still pulls the item to 0.
bool is_size_known(double value) {
  return value >= 0;
}

}  // namespace

ContainerLayoutSolver::ContainerLayoutSolver(LayoutItem& container,
                                             const std::vector<LayoutItem*>& subviews,
                                             Sizing sizing)
    : ContainerLayoutSolver(container, subviews, Options{.sizing = sizing, .size = {}}) {}

ContainerLayoutSolver::ContainerLayoutSolver(LayoutItem& container,
                                             const std::vector<LayoutItem*>& subviews,
                                             const Options& options)
    : container_(container), report_(options.report), right_to_left_(options.right_to_left) {
  width_ = solver_.add_variable();
  height_ = solver_.add_variable();
  // Filled before collect, because is_usable consults this set through is_known.
  subviews_.insert(subviews.begin(), subviews.end());
  LayoutConstraintList constraints;
  collect(subviews, constraints);
  // Every item gets its variables before any row is added: attribute() looks items up with
  // index_.at, which throws for one that was not placed. The second item is null when a size is
  // set to a constant.
  for (const auto& constraint : constraints) {
    place(constraint->first_item());
    if (constraint->second_item()) place(constraint->second_item());
  }
  // The container's size first: every later row is then written against it, which keeps the
  // tableau sparse; added last it would enter nearly every row in one long pivot chain.
  add_container_sizing(options);
  // Installed constraints go before the items' own, so they win a conflict: with a required width
  // of 100 and a maximum width of 80, the maximum is the one refused and reported.
  for (const auto& constraint : constraints) add(constraint);
  for (LayoutItem* item : placed_items_) add_item_constraints(item);
}

ContainerLayoutSolver::~ContainerLayoutSolver() = default;

void ContainerLayoutSolver::report_line(const std::string& line) const {
  if (report_) *report_ << line << std::endl;
}

bool ContainerLayoutSolver::is_known(const LayoutItem* item) const {
  return item == &container_ || subviews_.count(item) != 0;
}

// Accepts a constraint when each item it names is the container or a direct subview. A second
// attribute without a second item means that the item is gone, so the constraint is dropped. Only
// an item deeper inside the container causes a report; one outside is passed over silently.
bool ContainerLayoutSolver::is_usable(const LayoutConstraint& constraint) {
  const LayoutItem* items[] = {constraint.first_item(), constraint.second_item()};
  if (!items[0]) return false;
  if (constraint.second_attribute() != LayoutAttribute::not_an_attribute && !items[1]) return false;
  for (const LayoutItem* item : items) {
    if (!item || is_known(item)) continue;
    // An item deeper down is laid out by its own superview; one outside was taken away.
    if (item->is_descendant_of(&container_)) {
      report_line("Ignoring the constraint " + label(constraint) + " of '" +
                  container_.layout_name() + "': '" + item->layout_name() +
                  "' is not a direct subview");
    }
    return false;
  }
  return true;
}

void ContainerLayoutSolver::collect(const std::vector<LayoutItem*>& subviews,
                                    LayoutConstraintList& constraints) {
  for (const auto& constraint : container_.constraints()) {
    if (is_usable(*constraint)) constraints.push_back(constraint);
  }
  for (LayoutItem* subview : subviews) {
    for (const auto& constraint : subview->constraints()) {
      // A constraint between the subview and another item, such as one of its children, is not
      // taken here and not reported.
      const bool about_itself =
          constraint->first_item() == subview &&
          (!constraint->second_item() || constraint->second_item() == subview);
      if (about_itself) constraints.push_back(constraint);
    }
  }
}

// Does nothing for an item already placed, nor for the container, which has only width_ and
// height_. The index is taken before the push, so index_ gives the position in both placed_items_
// and variables_. Items stand in the order in which constraints first name them, not in subview
// order.
void ContainerLayoutSolver::place(LayoutItem* item) {
  if (item == &container_ || index_.count(item)) return;
  index_.emplace(item, placed_items_.size());
  placed_items_.push_back(item);
  variables_.push_back(Variables{solver_.add_variable(), solver_.add_variable(),
                                 solver_.add_variable(), solver_.add_variable()});
}

LinearExpression ContainerLayoutSolver::attribute(const LayoutItem* item, LayoutAttribute attribute,
                                                  bool mirrored) const {
  LinearExpression x, y, width, height;
  // The container's x and y stay empty expressions, which makes its left and top 0 and puts every
  // frame in the container's own coordinates.
  if (item == &container_) {
    width.add(width_, 1);
    height.add(height_, 1);
  } else {
    const Variables& v = variables_[index_.at(item)];
    x.add(v.x, 1);
    y.add(v.y, 1);
    width.add(v.width, 1);
    height.add(v.height, 1);
  }
  const bool flip = right_to_left_ && mirrored;
  // In a mirrored constraint horizontal positions are measured from the right, growing leftwards.
  auto horizontal = [&](double at_width) {
    LinearExpression e;
    // Position p becomes -p, so adding a constant moves leftwards. For "item.leading ==
    // container.leading + 10" the two sides are -(x + width) and -W + 10, with W the container's
    // width, which puts the item's right edge at W - 10.
    if (flip) return e.add(x, -1).add(width, -(1 - at_width));
    return e.add(x).add(width, at_width);
  };
  switch (attribute) {
    case LayoutAttribute::left:
      return LinearExpression().add(x);
    case LayoutAttribute::right:
      return LinearExpression().add(x).add(width);
    case LayoutAttribute::leading:
      return horizontal(0);
    case LayoutAttribute::trailing:
      return horizontal(1);
    case LayoutAttribute::center_x:
      return horizontal(0.5);
    case LayoutAttribute::width:
      return width;
    case LayoutAttribute::height:
      return height;
    case LayoutAttribute::top:
      return y;
    case LayoutAttribute::center_y:
      return LinearExpression().add(y).add(height, 0.5);
    // Both baselines are taken at the bottom edge.
    case LayoutAttribute::bottom:
    case LayoutAttribute::last_baseline:
    case LayoutAttribute::first_baseline:
      return LinearExpression().add(y).add(height);
    case LayoutAttribute::not_an_attribute:
      break;
  }
  return LinearExpression();
}

void ContainerLayoutSolver::add(const std::shared_ptr<LayoutConstraint>& constraint) {
  // One directional attribute mirrors both sides, so that a center_x paired with leading is
  // negated as well. Negating one side alone would mix two directions in one row. Two center_x
  // attributes stay unmirrored, and their constant counts rightwards.
  const bool mirrored = is_directional_attribute(constraint->first_attribute()) ||
                        is_directional_attribute(constraint->second_attribute());
  LinearExpression expression =
      attribute(constraint->first_item(), constraint->first_attribute(), mirrored);
  // The row reads first - multiplier * second - constant, compared with 0: "a.width == 2*b.width +
  // 10" becomes a - 2b - 10 == 0.
  if (constraint->second_item()) {
    expression.add(attribute(constraint->second_item(), constraint->second_attribute(), mirrored),
                   -constraint->multiplier());
  }
  expression.add_constant(-constraint->constant());
  // Only a required constraint can be refused. An optional one that cannot be met is accepted and
  // never shows up in broken_.
  if (!solver_.add_constraint(expression, constraint->relation(), constraint->priority())) {
    report_broken(constraint);
  }
}

void ContainerLayoutSolver::report_broken(const std::shared_ptr<LayoutConstraint>& constraint) {
  // Recorded even when report_ is null, so broken_constraints() does not depend on reporting.
  broken_.push_back(constraint);
  report_line("Unable to simultaneously satisfy the constraints of '" + container_.layout_name() +
              "': breaking " + label(*constraint));
}

void ContainerLayoutSolver::add_size(LayoutItem* item, LayoutAttribute attribute,
                                     LayoutRelation relation, double constant,
                                     LayoutPriority priority, const char* identifier) {
  // The parameter hides the method of the same name, hence this->.
  LinearExpression expression = this->attribute(item, attribute, false);
  expression.add_constant(-constant);
  // Made only when needed: a page has several of these per subview.
  if (!solver_.add_constraint(expression, relation, priority)) {
    auto constraint = LayoutConstraint::create(item, attribute, relation, constant, priority);
    constraint->set_identifier(identifier);
    report_broken(constraint);
  }
}

void ContainerLayoutSolver::add_intrinsic_size(LayoutItem* item, LayoutAttribute attribute,
                                               double size, LayoutPriority hugging,
                                               LayoutPriority compression) {
  // With both priorities optional one preference row does the work of two constraints. For size
  // 80, hugging 250 and compression 750, a width of 100 costs 20 at level 250 and a width of 60
  // costs 20 at level 750. A required side takes the two separate rows below, where a refusal is
  // noticed and reported.
  if (hugging < layout_priority::required && compression < layout_priority::required) {
    LinearExpression expression = this->attribute(item, attribute, false);
    expression.add_constant(-size);
    solver_.add_preference(expression, hugging, compression);
    return;
  }
  add_size(item, attribute, LayoutRelation::less_than_or_equal, size, hugging, "content-hugging");
  add_size(item, attribute, LayoutRelation::greater_than_or_equal, size, compression,
           "compression-resistance");
}

void ContainerLayoutSolver::add_item_constraints(LayoutItem* item) {
  using R = LayoutRelation;
  auto own = [&](LayoutAttribute attribute, R relation, double constant, LayoutPriority priority,
                 const char* identifier) {
    add_size(item, attribute, relation, constant, priority, identifier);
  };
  if (item->translates_autoresizing_mask_into_constraints()) {
    const LayoutRect frame = item->layout_frame();
    for (auto [attribute, value] :
         {std::pair{LayoutAttribute::left, frame.x}, std::pair{LayoutAttribute::top, frame.y}}) {
      // Written against the container because LayoutConstraint::create refuses a location set to a
      // plain constant; the container's left and top are 0, so x and y equal the frame's. Using
      // left rather than leading keeps the frame in place when the layout runs right to left.
      auto constraint =
          LayoutConstraint::create(item, attribute, R::equal, &container_, attribute, 1, value);
      constraint->set_identifier("autoresizing-mask");
      add(constraint);
    }
    own(LayoutAttribute::width, R::equal, frame.width, layout_priority::required,
        "autoresizing-mask");
    own(LayoutAttribute::height, R::equal, frame.height, layout_priority::required,
        "autoresizing-mask");
  }
  const LayoutSize minimum = item->minimum_layout_size();
  const LayoutSize maximum = item->maximum_layout_size();
  const LayoutSize intrinsic = item->intrinsic_content_size();
  const struct {
    LayoutAttribute attribute;
    LayoutAxis axis;
    double minimum, maximum, intrinsic;
  } axes[] = {{LayoutAttribute::width, LayoutAxis::horizontal, minimum.width, maximum.width,
               intrinsic.width},
              {LayoutAttribute::height, LayoutAxis::vertical, minimum.height, maximum.height,
               intrinsic.height}};
  for (const auto& axis : axes) {
    // Optional, so it cannot be refused, yet it outranks the container's size.
    own(axis.attribute, R::greater_than_or_equal, 0, non_negative_size_priority,
        "non-negative-size");
    if (is_size_known(axis.minimum)) {
      own(axis.attribute, R::greater_than_or_equal, axis.minimum, layout_priority::required,
          "minimum-size");
    }
    // Added after the minimum, so with a minimum of 100 and a maximum of 80 the maximum is
    // refused.
    if (is_size_known(axis.maximum)) {
      own(axis.attribute, R::less_than_or_equal, axis.maximum, layout_priority::required,
          "maximum-size");
    }
    if (is_size_known(axis.intrinsic)) {
      add_intrinsic_size(item, axis.attribute, axis.intrinsic,
                         item->content_hugging_priority(axis.axis),
                         item->content_compression_resistance_priority(axis.axis));
    }
  }
}

void ContainerLayoutSolver::add_container_sizing(const Options& options) {
  if (options.sizing == Sizing::fit) {
    // The edit variables must exist before set_container_size suggests values for them.
    solver_.add_edit_variable(width_, container_size_priority);
    solver_.add_edit_variable(height_, container_size_priority);
    set_container_size(options.size);
    return;
  }
  // Outside fit, both sizes are pulled towards 0 and the priority decides what may resist. Take
  // required insets of 10 on both sides of an item whose width of 80 is held at 750: minimum gives
  // a container width of 20, preferred gives 100.
  double priority = layout_priority::fitting_size_compression;
  if (options.sizing == Sizing::minimum) priority = container_size_priority;
  if (options.sizing == Sizing::compressed) {
    priority = layout_priority::drag_that_can_resize_window;
  }
  for (CassowarySolver::Variable variable : {width_, height_}) {
    solver_.add_constraint(LinearExpression().add(variable, 1), LayoutRelation::equal, priority);
  }
}

// The suggestion is optional, so container_size may return more than was given: with required
// insets of 10 on both sides, a width of 15 solves to 20, because the item's width of at least 0
// ranks higher.
void ContainerLayoutSolver::set_container_size(LayoutSize size) {
  solver_.suggest_value(width_, size.width);
  solver_.suggest_value(height_, size.height);
}

LayoutSize ContainerLayoutSolver::container_size() const {
  return {solver_.value(width_), solver_.value(height_)};
}

LayoutRect ContainerLayoutSolver::frame(const LayoutItem* item) const {
  const auto it = index_.find(item);
  // An item that was not placed, the container included, gets a default rectangle; places() tells
  // the cases apart.
  if (it == index_.end()) return {};
  const Variables& v = variables_[it->second];
  return {solver_.value(v.x), solver_.value(v.y), solver_.value(v.width), solver_.value(v.height)};
}

}  // namespace brivane
