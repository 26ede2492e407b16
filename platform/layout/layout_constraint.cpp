/*
 * Creates, checks, installs and prints linear relations between the attributes of one or two
 * layout items. The create functions refuse combinations without a meaning before anything is
 * constructed. Items are held by bare pointers: the constructor enters the constraint in each
 * item's referrers_, and forget_item undoes both sides of that link. Activation installs a
 * constraint on the nearest common ancestor of its items, and a later change of constant or
 * priority asks that holder for a new layout.
 */
#include "platform/layout/layout_constraint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/layout/layout_error.h"
#include "platform/layout/visual_format_builder.h"
#include "platform/layout/visual_format_parser.h"

namespace brivane {

namespace {

const std::string invalid_constraint = "Invalid layout constraint";

[[noreturn]] void refuse(const std::string& reason) {
  throw LayoutError(invalid_constraint, reason);
}

void check_priority(LayoutPriority priority) {
  if (!layout_priority::is_valid(priority)) {
    refuse("A priority must lie between 1 and 1000, not " + layout_number_text(priority) + ".");
  }
}

bool is_absolute_horizontal_location(LayoutAttribute attribute) {
  return attribute == LayoutAttribute::left || attribute == LayoutAttribute::right;
}

void check_pairing(LayoutItem* first_item, LayoutAttribute first_attribute, LayoutItem* second_item,
                   LayoutAttribute second_attribute, double multiplier, double constant) {
  if (!first_item || first_attribute == LayoutAttribute::not_an_attribute) {
    refuse("A constraint needs a first item and a first attribute.");
  }
  // Either both are given or neither is.
  if ((second_item == nullptr) != (second_attribute == LayoutAttribute::not_an_attribute)) {
    refuse("A second item needs a second attribute, and a second attribute a second item.");
  }
  // NaN or infinity in one row would spread to others as the solver combines rows.
  if (!std::isfinite(multiplier) || !std::isfinite(constant)) {
    refuse("The multiplier and the constant of a constraint must be finite numbers.");
  }
  const std::string first_name(attribute_name(first_attribute));
  // A multiplier of 0 cancels the second item, so "a.left == 0*b.right + 20" is refused like a
  // plain constant. A size may be constant, so "a.width == 20" passes.
  if (!is_size_attribute(first_attribute) && (!second_item || multiplier == 0)) {
    refuse("A constraint cannot set the location " + first_name + " equal to a constant.");
  }
  if (!second_item) return;
  const std::string second_name(attribute_name(second_attribute));
  const bool sizes = is_size_attribute(first_attribute);
  // Sizes pair with sizes across axes, which permits an aspect ratio such as width == 2*height.
  // Locations must share an axis, so left with top is refused.
  if (sizes != is_size_attribute(second_attribute) ||
      (!sizes && axis_of(first_attribute) != axis_of(second_attribute))) {
    refuse("Invalid pairing of layout attributes " + first_name + " and " + second_name + ".");
  }
  // ContainerLayoutSolver negates directional positions in a right-to-left layout but not left and
  // right, so such a pair would measure its two sides in opposite directions. It is refused
  // whatever the direction. center_x may join either group, as it can be measured both ways.
  if ((is_directional_attribute(first_attribute) &&
       is_absolute_horizontal_location(second_attribute)) ||
      (is_absolute_horizontal_location(first_attribute) &&
       is_directional_attribute(second_attribute))) {
    refuse("A constraint cannot relate " + first_name + " to " + second_name +
           ": use leading and trailing for both items or for neither.");
  }
}

// Keeps equation() usable after an item is gone and its pointer was cleared.
std::string item_name(const LayoutItem* item) {
  return item ? item->layout_name() : "(destroyed)";
}

}  // namespace

std::string layout_number_text(double value) {
  // Also catches negative zero, which to_chars would write as "-0".
  if (value == 0) return "0";
  char buffer[64];
  // Writes the shortest text that reads back as the same double, whatever the locale: 8.0 gives
  // "8" and 0.1 gives "0.1". That takes at most 24 characters, so the buffer is large enough.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

LayoutConstraint::LayoutConstraint(LayoutItem* first_item, LayoutAttribute first_attribute,
                                   LayoutRelation relation, LayoutItem* second_item,
                                   LayoutAttribute second_attribute, double multiplier,
                                   double constant, LayoutPriority priority)
    : first_item_(first_item),
      first_attribute_(first_attribute),
      relation_(relation),
      second_item_(second_item),
      second_attribute_(second_attribute),
      multiplier_(multiplier),
      constant_(constant),
      priority_(priority) {
  // The items store a bare pointer to this constraint, which the destructor must take out again. A
  // constraint that relates an item to itself is entered once, matching the single removal in
  // forget_item.
  first_item_->referrers_.push_back(this);
  if (second_item_ && second_item_ != first_item_) second_item_->referrers_.push_back(this);
}

LayoutConstraint::~LayoutConstraint() {
  // If both pointers name the same item, this call clears both and the next one receives null and
  // returns.
  forget_item(first_item_);
  forget_item(second_item_);
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(
    LayoutItem* first_item, LayoutAttribute first_attribute, LayoutRelation relation,
    LayoutItem* second_item, LayoutAttribute second_attribute, double multiplier, double constant,
    LayoutPriority priority) {
  // Both checks throw before the object exists, so a refused constraint is never entered in
  // referrers_.
  check_pairing(first_item, first_attribute, second_item, second_attribute, multiplier, constant);
  check_priority(priority);
  return std::shared_ptr<LayoutConstraint>(
      new LayoutConstraint(first_item, first_attribute, relation, second_item, second_attribute,
                           multiplier, constant, priority));
}

std::shared_ptr<LayoutConstraint> LayoutConstraint::create(LayoutItem* item,
                                                           LayoutAttribute attribute,
                                                           LayoutRelation relation, double constant,
                                                           LayoutPriority priority) {
  // Without a second item only width and height pass check_pairing; a location given to this
  // overload throws.
  return create(item, attribute, relation, nullptr, LayoutAttribute::not_an_attribute, 1, constant,
                priority);
}

LayoutConstraintList LayoutConstraint::constraints_with_visual_format(
    std::string_view format, LayoutFormatOptions options, const LayoutMetricLookup& metrics,
    const LayoutViewLookup& views) {
  const VisualFormat parsed = VisualFormatParser(format).parse();
  return VisualFormatBuilder(parsed, options, metrics, views).build();
}

LayoutConstraintList LayoutConstraint::constraints_with_visual_format(
    std::string_view format, LayoutFormatOptions options,
    const std::map<std::string, double>& metrics, const std::map<std::string, LayoutItem*>& views) {
  return constraints_with_visual_format(
      format, options,
      [&](const std::string& name) -> std::optional<double> {
        const auto it = metrics.find(name);
        // A missing name gives nullopt rather than 0, so it can be told from a metric whose value
        // is 0.
        if (it == metrics.end()) return std::nullopt;
        return it->second;
      },
      [&](const std::string& name) -> LayoutItem* {
        const auto it = views.find(name);
        return it == views.end() ? nullptr : it->second;
      });
}

LayoutItem* LayoutConstraint::activation_holder() const {
  // A null second item is normal for a constant constraint; only together with a second attribute
  // does it mean that the item has gone.
  if (!first_item_ || (second_attribute_ != LayoutAttribute::not_an_attribute && !second_item_)) {
    throw LayoutError("Unable to activate constraint",
                      "An item of the constraint " + equation() + " no longer exists.");
  }
  LayoutItem* holder = LayoutItem::nearest_common_ancestor(first_item_, second_item_);
  if (!holder) {
    throw LayoutError("Unable to activate constraint",
                      "The items of the constraint " + equation() +
                          " have no common ancestor: they lie in different view hierarchies.");
  }
  return holder;
}

void LayoutConstraint::activate_constraints(const LayoutConstraintList& constraints) {
  // All holders are found before anything is installed, so if activation_holder throws for one
  // constraint, none of the list has been activated. Null entries and active constraints get a
  // null holder and are skipped.
  std::vector<LayoutItem*> holders;
  holders.reserve(constraints.size());
  for (const auto& constraint : constraints) {
    holders.push_back(constraint && !constraint->is_active() ? constraint->activation_holder()
                                                             : nullptr);
  }
  for (std::size_t i = 0; i < constraints.size(); ++i) {
    if (holders[i]) holders[i]->add_constraint(constraints[i]);
  }
}

void LayoutConstraint::deactivate_constraints(const LayoutConstraintList& constraints) {
  for (const auto& constraint : constraints) {
    if (constraint) constraint->set_active(false);
  }
}

void LayoutConstraint::set_active(bool active) {
  if (active == is_active()) return;
  if (active) {
    // shared_from_this needs a shared_ptr that already owns the constraint, which create provides.
    activation_holder()->add_constraint(shared_from_this());
  } else {
    holder_->uninstall(*this);
  }
}

void LayoutConstraint::set_constant(double constant) {
  // Checked before the comparison, since NaN equals nothing and would be stored.
  if (!std::isfinite(constant)) refuse("The constant of a constraint must be a finite number.");
  if (constant == constant_) return;
  constant_ = constant;
  if (holder_) holder_->set_needs_layout();
}

void LayoutConstraint::set_priority(LayoutPriority priority) {
  check_priority(priority);
  if (priority == priority_) return;
  // Compares the new side of the required boundary with the current one, so it must run before
  // priority_ changes. While installed, 750 to 250 is accepted but 750 to 1000 throws and leaves
  // the priority as it was.
  const bool crosses = (priority >= layout_priority::required) != is_required();
  if (holder_ && crosses) {
    throw LayoutError("Unable to change priority",
                      "A priority cannot change from required to optional, or back, while the "
                      "constraint " +
                          equation() + " is installed.");
  }
  priority_ = priority;
  if (holder_) holder_->set_needs_layout();
}

// Cuts the link between the constraint and one item on both sides; an item it does not name
// changes nothing. The holder is left alone, so the constraint can stay installed with a null
// item.
void LayoutConstraint::forget_item(const LayoutItem* item) {
  if (!item) return;
  if (first_item_ == item || second_item_ == item) {
    auto& referrers = const_cast<LayoutItem*>(item)->referrers_;
    const auto it = std::find(referrers.begin(), referrers.end(), this);
    // The last entry fills the gap, so the order of referrers_ is not kept, and code walking that
    // list must expect this call to change it.
    if (it != referrers.end()) {
      *it = referrers.back();
      referrers.pop_back();
    }
  }
  if (first_item_ == item) first_item_ = nullptr;
  if (second_item_ == item) second_item_ = nullptr;
}

// Builds text such as "a.width == 2*b.width + 8 @750". A multiplier of 1, a constant of 0 next to
// a second item and a required priority are left out; a negative constant is printed as " - 8"
// rather than " + -8".
std::string LayoutConstraint::equation() const {
  std::string text = item_name(first_item_) + "." + std::string(attribute_name(first_attribute_)) +
                     " " + std::string(relation_symbol(relation_)) + " ";
  if (second_attribute_ == LayoutAttribute::not_an_attribute) {
    text += layout_number_text(constant_);
  } else {
    if (multiplier_ != 1) text += layout_number_text(multiplier_) + "*";
    text += item_name(second_item_) + "." + std::string(attribute_name(second_attribute_));
    if (constant_ > 0) text += " + " + layout_number_text(constant_);
    if (constant_ < 0) text += " - " + layout_number_text(-constant_);
  }
  if (!is_required()) text += " @" + layout_number_text(priority_);
  return text;
}

std::string LayoutConstraint::description() const {
  std::ostringstream out;
  // The address tells apart constraints whose equations read the same.
  out << "<LayoutConstraint:0x" << std::hex << reinterpret_cast<std::uintptr_t>(this) << std::dec
      << " ";
  if (!identifier_.empty()) out << "'" << identifier_ << "' ";
  out << equation();
  if (is_active()) out << "   (active)";
  out << ">";
  return out.str();
}

}  // namespace brivane
