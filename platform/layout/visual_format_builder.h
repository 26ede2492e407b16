#pragma once
// VisualFormatBuilder: turns a parsed visual format into constraints, looking its names up.
//
// Along the format's axis each gap becomes "later.start (relation) earlier.end + spacing", where a
// '|' stands for the superview of the view next to it; "-" is the standard spacing, 8 between
// views and 20 to an edge; "][" is no gap. A view's predicates constrain its width (H) or height
// (V). Alignment options add "earlier.attribute == later.attribute" for every pair of neighbours.

#include <cstddef>
#include <string>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/visual_format.h"

namespace brivane {

class VisualFormatBuilder {
 public:
  static constexpr double standard_sibling_spacing = 8;
  static constexpr double standard_superview_spacing = 20;

  VisualFormatBuilder(const VisualFormat& format, LayoutFormatOptions options,
                      const LayoutMetricLookup& metrics, const LayoutViewLookup& views);

  // Throws LayoutError named like the parser's errors.
  LayoutConstraintList build();

 private:
  [[noreturn]] void fail_at(const std::string& message, std::size_t position) const;
  [[noreturn]] void fail(const std::string& message) const;

  void check_options() const;
  LayoutItem* superview_at_edge(LayoutItem* view, std::size_t edge_position) const;
  std::optional<double> metric(const std::string& name) const;
  double spacing_constant(const VisualFormat::Operand& operand) const;
  LayoutPriority priority_of(const VisualFormat::Predicate& predicate) const;
  void add_sizes(LayoutItem* item, const VisualFormat::View& view);
  void add_spacing(LayoutItem* later, LayoutAttribute later_attribute, LayoutItem* earlier,
                   LayoutAttribute earlier_attribute, const VisualFormat::Connection& connection,
                   double standard_spacing);
  void add_alignments(const std::vector<LayoutItem*>& items);

  const VisualFormat& format_;
  LayoutFormatOptions options_;
  const LayoutMetricLookup& metrics_;
  const LayoutViewLookup& views_;
  LayoutConstraintList constraints_;
};

}  // namespace brivane
