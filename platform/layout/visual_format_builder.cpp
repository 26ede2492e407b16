/*
 * Turns a parsed format into a list of constraints in one pass over its views. The options are
 * checked first, then each view name is resolved to an item, so the later steps can work by index
 * on items that are known to exist. Edge gaps, sizes and gaps between neighbours follow in reading
 * order, and alignments come last. The steps append to one shared list, which build hands over at
 * the end, and a name or option that makes no sense ends the work with a LayoutError.
 */
#include "platform/layout/visual_format_builder.h"

#include "platform/layout/layout_error.h"
#include "platform/layout/visual_format_parser.h"

namespace brivane {

namespace {

constexpr LayoutAttribute alignable_attributes[] = {
    LayoutAttribute::left,          LayoutAttribute::right,    LayoutAttribute::top,
    LayoutAttribute::bottom,        LayoutAttribute::leading,  LayoutAttribute::trailing,
    LayoutAttribute::center_x,      LayoutAttribute::center_y, LayoutAttribute::last_baseline,
    LayoutAttribute::first_baseline};

// An attribute's bit is numbered by its enum value, so renumbering the enum changes what stored
// options mean.
LayoutFormatOptions option_bit(LayoutAttribute attribute) {
  return LayoutFormatOptions{1} << static_cast<int>(attribute);
}

std::string quoted(const std::string& name) {
  return "'" + name + "'";
}

}  // namespace

// The format and both lookups are held by reference and must outlive the builder.
VisualFormatBuilder::VisualFormatBuilder(const VisualFormat& format, LayoutFormatOptions options,
                                         const LayoutMetricLookup& metrics,
                                         const LayoutViewLookup& views)
    : format_(format), options_(options), metrics_(metrics), views_(views) {}

void VisualFormatBuilder::fail_at(const std::string& message, std::size_t position) const {
  throw LayoutError(VisualFormatParser::error_name,
                    LayoutError::format_reason(message, format_.text, position));
}

// For errors that concern the options and not a place in the text: the format is shown without a
// position.
void VisualFormatBuilder::fail(const std::string& message) const {
  throw LayoutError(VisualFormatParser::error_name, message + "\n" + format_.text);
}

void VisualFormatBuilder::check_options() const {
  // Compares the direction as a number, so right_to_left has to stay the largest direction value.
  if ((options_ & layout_format::direction_mask) > layout_format::direction_right_to_left) {
    fail("The options name no known direction");
  }
  LayoutFormatOptions known = 0;
  for (LayoutAttribute attribute : alignable_attributes) known |= option_bit(attribute);
  // What remains after masking is an alignment bit that none of the listed attributes owns.
  if (options_ & layout_format::alignment_mask & ~known) {
    fail("The options name an alignment that does not exist");
  }
  for (LayoutAttribute attribute : alignable_attributes) {
    // Aligning along the format's own axis would fight the gaps: in "V:[a][b]" b.top equals
    // a.bottom, so a.top == b.top as well would force a to zero height.
    if ((options_ & option_bit(attribute)) && axis_of(attribute) == format_.axis) {
      const bool horizontal = format_.axis == LayoutAxis::horizontal;
      fail("The options align every view on " + std::string(attribute_name(attribute)) +
           ", an attribute of the " + (horizontal ? "horizontal" : "vertical") + " axis; a " +
           (horizontal ? "horizontal" : "vertical") + " format can only align on " +
           (horizontal ? "a vertical" : "a horizontal") + " attribute");
    }
  }
}

// The item itself is given only for the view beside the '|', so that view alone decides which
// superview the edge means.
LayoutItem* VisualFormatBuilder::superview_at_edge(LayoutItem* view,
                                                   std::size_t edge_position) const {
  LayoutItem* superview = view->layout_superview();
  if (!superview) {
    fail_at(
        "Unable to interpret '|': the view " + quoted(view->layout_name()) + " has no superview",
        edge_position);
  }
  return superview;
}

std::optional<double> VisualFormatBuilder::metric(const std::string& name) const {
  // An empty lookup is allowed and counts as knowing no metrics.
  return metrics_ ? metrics_(name) : std::nullopt;
}

double VisualFormatBuilder::spacing_constant(const VisualFormat::Operand& operand) const {
  if (operand.number) return *operand.number;
  if (const auto value = metric(operand.name)) return *value;
  // The view lookup serves just to choose the clearer message; both paths throw.
  if (views_ && views_(operand.name)) {
    fail_at("A spacing cannot be related to the view " + quoted(operand.name), operand.position);
  }
  fail_at(quoted(operand.name) + " is not a metric", operand.position);
}

LayoutPriority VisualFormatBuilder::priority_of(const VisualFormat::Predicate& predicate) const {
  // Without an '@' the constraint is required. Otherwise the priority is a number or a metric, and
  // its range is checked after the lookup, so a metric's value is held to the same limits as a
  // literal.
  if (!predicate.priority) return layout_priority::required;
  const VisualFormat::Operand& operand = *predicate.priority;
  std::optional<double> value = operand.number;
  if (!value) value = metric(operand.name);
  if (!value) fail_at(quoted(operand.name) + " is not a metric", operand.position);
  if (!layout_priority::is_valid(*value)) {
    fail_at("A priority must lie between 1 and 1000", operand.position);
  }
  return *value;
}

void VisualFormatBuilder::add_sizes(LayoutItem* item, const VisualFormat::View& view) {
  const LayoutAttribute attribute =
      format_.axis == LayoutAxis::horizontal ? LayoutAttribute::width : LayoutAttribute::height;
  for (const VisualFormat::Predicate& predicate : view.predicates) {
    const LayoutPriority priority = priority_of(predicate);
    const VisualFormat::Operand& object = predicate.object;
    std::optional<double> constant = object.number;
    // A metric wins over a view of the same name. "[a(b)]" therefore sets a fixed width when b is
    // a metric, and a.width == b.width when b is a view.
    if (!constant) constant = metric(object.name);
    if (constant) {
      constraints_.push_back(
          LayoutConstraint::create(item, attribute, predicate.relation, *constant, priority));
      continue;
    }
    LayoutItem* other = views_ ? views_(object.name) : nullptr;
    if (!other) fail_at(quoted(object.name) + " is neither a metric nor a view", object.position);
    constraints_.push_back(LayoutConstraint::create(item, attribute, predicate.relation, other,
                                                    attribute, 1, 0, priority));
  }
}

void VisualFormatBuilder::add_spacing(LayoutItem* later, LayoutAttribute later_attribute,
                                      LayoutItem* earlier, LayoutAttribute earlier_attribute,
                                      const VisualFormat::Connection& connection,
                                      double standard_spacing) {
  // Read right to left, the earlier item lies to the right: the gap runs the other way round.
  const bool reversed =
      format_.axis == LayoutAxis::horizontal &&
      (options_ & layout_format::direction_mask) == layout_format::direction_right_to_left;
  // Swapping the items keeps the constant positive and the relation's sense. For "[a]-8-[b]" read
  // left to right this gives b.left == a.right + 8; read right to left it gives a.left == b.right
  // + 8, and ">=8" still means a gap of at least 8.
  auto add = [&](LayoutRelation relation, double constant, LayoutPriority priority) {
    constraints_.push_back(
        reversed ? LayoutConstraint::create(earlier, earlier_attribute, relation, later,
                                            later_attribute, 1, constant, priority)
                 : LayoutConstraint::create(later, later_attribute, relation, earlier,
                                            earlier_attribute, 1, constant, priority));
  };
  switch (connection.kind) {
    case VisualFormat::Connection::Kind::flush:
      add(LayoutRelation::equal, 0, layout_priority::required);
      break;
    case VisualFormat::Connection::Kind::standard:
      add(LayoutRelation::equal, standard_spacing, layout_priority::required);
      break;
    case VisualFormat::Connection::Kind::explicit_spacing:
      // Each predicate becomes a constraint of its own, so "-(>=8,<=20)-" bounds the gap from both
      // sides.
      for (const VisualFormat::Predicate& predicate : connection.predicates) {
        add(predicate.relation, spacing_constant(predicate.object), priority_of(predicate));
      }
      break;
  }
}

void VisualFormatBuilder::add_alignments(const std::vector<LayoutItem*>& items) {
  for (LayoutAttribute attribute : alignable_attributes) {
    if (!(options_ & option_bit(attribute))) continue;
    // Chains neighbours instead of tying all views to the first: three views aligned on top give
    // two constraints, and a single view gives none.
    for (std::size_t i = 1; i < items.size(); ++i) {
      constraints_.push_back(LayoutConstraint::create(items[i - 1], attribute,
                                                      LayoutRelation::equal, items[i], attribute));
    }
  }
}

LayoutConstraintList VisualFormatBuilder::build() {
  check_options();
  std::vector<LayoutItem*> items;
  // Resolves all views before any constraint is made, so an unknown view name is reported ahead of
  // an unknown metric, wherever the two stand in the format.
  for (const VisualFormat::View& view : format_.views) {
    LayoutItem* item = views_ ? views_(view.name) : nullptr;
    if (!item) fail_at(quoted(view.name) + " is not the name of a view", view.position);
    items.push_back(item);
  }

  // A vertical format runs from top to bottom and ignores the direction option here.
  LayoutAttribute start = LayoutAttribute::top;
  LayoutAttribute end = LayoutAttribute::bottom;
  if (format_.axis == LayoutAxis::horizontal) {
    switch (options_ & layout_format::direction_mask) {
      case layout_format::direction_left_to_right:
        start = LayoutAttribute::left;
        end = LayoutAttribute::right;
        break;
      case layout_format::direction_right_to_left:
        start = LayoutAttribute::right;
        end = LayoutAttribute::left;
        break;
      // check_options has already refused values above right_to_left, so this is the direction
      // that follows leading and trailing.
      default:
        start = LayoutAttribute::leading;
        end = LayoutAttribute::trailing;
    }
  }

  if (format_.leading_edge) {
    // front and back need at least one view, which the parser guarantees by refusing a format
    // without one.
    LayoutItem* superview = superview_at_edge(items.front(), *format_.leading_edge);
    add_spacing(items.front(), start, superview, start, format_.leading_connection,
                standard_superview_spacing);
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    add_sizes(items[i], format_.views[i]);
    if (i + 1 < items.size()) {
      // The parser stores one connection for each view after the first, so index i is valid
      // whenever a next view exists.
      add_spacing(items[i + 1], start, items[i], end, format_.connections[i],
                  standard_sibling_spacing);
    }
  }
  if (format_.trailing_edge) {
    LayoutItem* superview = superview_at_edge(items.back(), *format_.trailing_edge);
    // At the closing edge the superview takes the later place, so that the spacing stays positive:
    // superview.right == last.right + 20 for a standard gap read left to right.
    add_spacing(superview, end, items.back(), end, format_.trailing_connection,
                standard_superview_spacing);
  }
  add_alignments(items);
  // A member is not moved implicitly on return, so the move avoids a copy. It also empties the
  // builder's list, which makes build a call for one use.
  return std::move(constraints_);
}

}  // namespace brivane
