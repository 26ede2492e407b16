#pragma once
// ContainerLayoutSolver: lays the subviews of one container out by the constraints that concern
// them: those installed on the container, and those each subview holds about itself alone.
//
// Besides those constraints every placed subview brings its intrinsic size (held by its hugging and
// compression-resistance priorities), its minimum and maximum size (required), a size of at least
// zero, and, while it translates its autoresizing mask, its current frame (required). A required
// constraint that cannot hold together with the ones added before it is left out and reported:
// constraints are added in the order they were installed, so the same constraints always break the
// same way.

#include <iostream>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/layout/cassowary_solver.h"
#include "platform/layout/layout_constraint.h"
#include "platform/layout/layout_item.h"

namespace brivane {

class ContainerLayoutSolver {
 public:
  enum class Sizing {
    fit,         // the container's size is given
    minimum,     // as small as the required constraints allow
    compressed,  // as small as a window can be dragged: what outranks the drag still holds
    preferred,   // as small as every constraint allows, intrinsic sizes included
  };

  // Above every optional constraint, below required: the container's size is a given, yet internal
  // contradictions show as a misplaced subview rather than a broken constraint.
  static constexpr double container_size_priority = 999.5;
  // Above the container's size: a subview is never given a negative width or height. In a
  // container too small for its required constraints the subviews overflow it instead.
  static constexpr double non_negative_size_priority = 999.75;

  struct Options {
    Sizing sizing = Sizing::fit;
    // Fit: the container's size to start from; solving from the real size spares the long walk
    // from an empty container that a later set_container_size would take.
    LayoutSize size;
    // Where broken and ignored constraints are reported; nullptr for nowhere.
    std::ostream* report = &std::cout;
    // Leading and trailing lie on the right and on the left.
    bool right_to_left = false;
  };

  // subviews: the container's subviews in their order; only those named by a constraint are placed.
  ContainerLayoutSolver(LayoutItem& container, const std::vector<LayoutItem*>& subviews,
                        const Options& options);
  // Reports on standard output.
  ContainerLayoutSolver(LayoutItem& container, const std::vector<LayoutItem*>& subviews,
                        Sizing sizing);
  ~ContainerLayoutSolver();

  // Fit only: the size the container has now; re-solves incrementally.
  void set_container_size(LayoutSize size);
  LayoutSize container_size() const;

  bool places(const LayoutItem* item) const { return index_.count(item) != 0; }
  const std::vector<LayoutItem*>& placed_items() const { return placed_items_; }
  // The frame of a placed subview, in the container's coordinates.
  LayoutRect frame(const LayoutItem* item) const;
  // Required constraints left out, in the order they were found.
  const LayoutConstraintList& broken_constraints() const { return broken_; }

 private:
  struct Variables {
    CassowarySolver::Variable x, y, width, height;
  };

  void collect(const std::vector<LayoutItem*>& subviews, LayoutConstraintList& constraints);
  bool is_usable(const LayoutConstraint& constraint);
  bool is_known(const LayoutItem* item) const;
  void place(LayoutItem* item);
  LinearExpression attribute(const LayoutItem* item, LayoutAttribute attribute,
                             bool mirrored) const;
  void add(const std::shared_ptr<LayoutConstraint>& constraint);
  void add_size(LayoutItem* item, LayoutAttribute attribute, LayoutRelation relation,
                double constant, LayoutPriority priority, const char* identifier);
  void add_intrinsic_size(LayoutItem* item, LayoutAttribute attribute, double size,
                          LayoutPriority hugging, LayoutPriority compression);
  void report_broken(const std::shared_ptr<LayoutConstraint>& constraint);
  void add_item_constraints(LayoutItem* item);
  void add_container_sizing(const Options& options);
  void report_line(const std::string& line) const;

  LayoutItem& container_;
  std::ostream* report_;
  bool right_to_left_;
  mutable CassowarySolver solver_;  // solves lazily on the first read
  CassowarySolver::Variable width_;
  CassowarySolver::Variable height_;
  std::unordered_map<const LayoutItem*, std::size_t> index_;
  std::vector<LayoutItem*> placed_items_;
  std::vector<Variables> variables_;
  std::unordered_set<const LayoutItem*> subviews_;
  LayoutConstraintList broken_;
};

}  // namespace brivane
