#pragma once
// QVLayoutBridge: the constraint layout engine seen through the views' widgets. The widget layer
// and the layout engine each define the layout priorities and the "no intrinsic metric" marker,
// so no source file can include both; the toolkit talks to the engine only through this header,
// which names neither.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace brivane {

class LayoutConstraint;
class LayoutItem;
using LayoutConstraintList = std::vector<std::shared_ptr<LayoutConstraint>>;

class QVLayoutBridge {
 public:
  // The item a widget stands for (made on first use, owned by the widget); its parent's item is
  // made first, since constraints find a part's superview through it.
  static LayoutItem& item_of(QWidget* widget);
  // The widget as a container of constrained parts: its item, and a ConstraintLayout unless the
  // widget has a layout of its own.
  static LayoutItem& container_item_of(QWidget* widget);
  // A part placed by explicit constraints only, named for reports, with its own priorities
  // (horizontal, vertical).
  static void prepare_part(QWidget* widget, const std::string& name, std::array<double, 2> hugging,
                           std::array<double, 2> compression);
  // The widget an item stands for; nullptr for items of no widget.
  static QWidget* widget_of(const LayoutItem* item);
  // Whether no constraint held by the parent fixes the part's position on one of the axes.
  static bool is_ambiguous(QWidget* part);
  // Lays the widget and its descendants out now at their current sizes.
  static void layout_now(QWidget* widget);

  // ---- Constraints held by a widget ----
  static LayoutConstraintList constraints_of(QWidget* widget);
  static void activate(const LayoutConstraintList& constraints);
  static void deactivate(const LayoutConstraintList& constraints);
  static void remove_all(QWidget* widget);
  static bool is_active(const LayoutConstraint& constraint);
  // "active: label(5) 0 (5)": state, first item's name, attribute number, relation number,
  // second item's name, attribute number.
  static std::string dump_line(const LayoutConstraint& constraint,
                               const std::function<std::string(QWidget*)>& name_of);

  // Parses the visual format against the named widgets and installs the constraints on target.
  // Throws the engine's LayoutError (layout_error.h) for a refused format or constraint.
  static void add_visual_format(
      QWidget* target, const std::string& format, std::uint32_t options,
      const std::function<std::optional<double>(const std::string&)>& metrics,
      const std::function<QWidget*(const std::string&)>& views);
};

}  // namespace brivane
