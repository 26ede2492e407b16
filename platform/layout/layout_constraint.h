#pragma once
// LayoutConstraint: first_item.first_attribute (relation) multiplier * second_item.second_attribute
// + constant, held with a priority. A constraint is active while it is installed on an item.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/layout/layout_attribute.h"
#include "platform/layout/layout_format_options.h"
#include "platform/layout/layout_item.h"
#include "platform/layout/layout_priority.h"

namespace brivane {

// How a visual format finds the views and metrics it names; nullptr or nullopt for an unknown name.
using LayoutViewLookup = std::function<LayoutItem*(const std::string& name)>;
using LayoutMetricLookup = std::function<std::optional<double>(const std::string& name)>;

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
 public:
  // Throws LayoutError for a pairing that can never hold a meaning: no first item or attribute, a
  // location set to a plain constant, attributes of different axes or kinds, leading or trailing
  // against left or right, a priority outside 1...1000.
  static std::shared_ptr<LayoutConstraint> create(
      LayoutItem* first_item, LayoutAttribute first_attribute, LayoutRelation relation,
      LayoutItem* second_item, LayoutAttribute second_attribute, double multiplier = 1,
      double constant = 0, LayoutPriority priority = layout_priority::required);
  // item.attribute (relation) constant.
  static std::shared_ptr<LayoutConstraint> create(
      LayoutItem* item, LayoutAttribute attribute, LayoutRelation relation, double constant,
      LayoutPriority priority = layout_priority::required);

  // The constraints a visual-format string describes, not yet active. Throws LayoutError named
  // "Unable to parse constraint format" whose reason points at the offending character.
  static LayoutConstraintList constraints_with_visual_format(std::string_view format,
                                                             LayoutFormatOptions options,
                                                             const LayoutMetricLookup& metrics,
                                                             const LayoutViewLookup& views);
  static LayoutConstraintList constraints_with_visual_format(
      std::string_view format, LayoutFormatOptions options,
      const std::map<std::string, double>& metrics,
      const std::map<std::string, LayoutItem*>& views);

  // Installs each constraint on the nearest common ancestor of its items. Throws LayoutError, and
  // activates none, when one of them has items without a common ancestor.
  static void activate_constraints(const LayoutConstraintList& constraints);
  static void deactivate_constraints(const LayoutConstraintList& constraints);

  LayoutConstraint(const LayoutConstraint&) = delete;
  LayoutConstraint& operator=(const LayoutConstraint&) = delete;
  ~LayoutConstraint();

  // nullptr once the item is destroyed.
  LayoutItem* first_item() const { return first_item_; }
  LayoutAttribute first_attribute() const { return first_attribute_; }
  LayoutRelation relation() const { return relation_; }
  LayoutItem* second_item() const { return second_item_; }
  LayoutAttribute second_attribute() const { return second_attribute_; }
  double multiplier() const { return multiplier_; }
  double constant() const { return constant_; }
  void set_constant(double constant);
  LayoutPriority priority() const { return priority_; }
  // A priority outside 1...1000, or a change across 1000 while installed, throws LayoutError.
  void set_priority(LayoutPriority priority);
  bool is_required() const { return priority_ >= layout_priority::required; }

  bool is_active() const { return holder_ != nullptr; }
  void set_active(bool active);
  // The item the constraint is installed on; nullptr while inactive.
  LayoutItem* holder() const { return holder_; }

  const std::string& identifier() const { return identifier_; }
  void set_identifier(std::string identifier) { identifier_ = std::move(identifier); }

  // "label.leading == container.leading + 20", "go_button.width == 64 @750".
  std::string equation() const;
  // "<LayoutConstraint:0x55d0 'identifier' label.width >= 200   (active)>".
  std::string description() const;

 private:
  friend class LayoutItem;

  LayoutConstraint(LayoutItem* first_item, LayoutAttribute first_attribute, LayoutRelation relation,
                   LayoutItem* second_item, LayoutAttribute second_attribute, double multiplier,
                   double constant, LayoutPriority priority);
  void forget_item(const LayoutItem* item);
  LayoutItem* activation_holder() const;

  LayoutItem* first_item_;
  LayoutAttribute first_attribute_;
  LayoutRelation relation_;
  LayoutItem* second_item_;
  LayoutAttribute second_attribute_;
  double multiplier_;
  double constant_;
  LayoutPriority priority_;
  LayoutItem* holder_ = nullptr;
  std::string identifier_;
};

// Shortest decimal text that reads back: 20, 0.5, -8.
std::string layout_number_text(double value);

}  // namespace brivane
