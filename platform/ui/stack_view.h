#pragma once
// StackView: arranges views in a row (horizontal) or a column (vertical), in three gravity
// areas: leading, center and trailing (top, center and bottom in a column). The leading area
// packs against the start, the trailing area against the end, the center area stays in the
// middle of the space between them. Views keep the order in which they were added to their area;
// arranged views are subviews of the stack. Across its length the stack stretches its views to
// its full breadth, or lines them up at one edge or the middle at their natural breadth.

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/view.h"

class QBoxLayout;

namespace brivane {

// The platform's gravity numbers: top and leading 1, center 2, bottom and trailing 3.
enum class StackGravity { leading = 1, center = 2, trailing = 3 };
inline constexpr StackGravity stack_gravity_top = StackGravity::leading;
inline constexpr StackGravity stack_gravity_bottom = StackGravity::trailing;

// Where views sit across the stack: stretched over its breadth, or at their natural breadth at
// the leading edge (left, or top in a row), the middle or the trailing edge.
enum class StackAlignment { fill, leading, center, trailing };

class StackView : public View {
  BRIVANE_OBJECT(StackView)
 public:
  explicit StackView(Orientation orientation = Orientation::horizontal);
  ~StackView() override;

  Orientation orientation() const { return orientation_; }
  void set_orientation(Orientation orientation);
  // Space between neighbouring views (8 by default).
  double spacing() const { return spacing_; }
  void set_spacing(double spacing);
  EdgeInsets edge_insets() const { return insets_; }
  void set_edge_insets(EdgeInsets insets);
  // fill by default.
  StackAlignment alignment() const { return alignment_; }
  void set_alignment(StackAlignment alignment);
  // An arranged view pinned to both edges across the stack spans its breadth whatever the
  // alignment; the pin ends when the view leaves the stack or moves within it.
  void set_fills_breadth(const View& view, bool fills);
  bool is_filling_breadth(const View& view) const;

  // Adds view after the views of the area. A view the stack already arranges moves to the end
  // of the given area; a view of another superview is taken from it.
  void add_view(std::shared_ptr<View> view, StackGravity gravity);
  // Inserts at index within the area (clamped).
  void insert_view(std::shared_ptr<View> view, std::size_t index, StackGravity gravity);
  // Takes the view out of the stack and out of the view tree.
  void remove_view(View& view);
  void set_views(const std::vector<std::shared_ptr<View>>& views, StackGravity gravity);

  // All arranged views: leading area, then center, then trailing.
  std::vector<std::shared_ptr<View>> views() const;
  std::vector<std::shared_ptr<View>> views_in_gravity(StackGravity gravity) const;
  // The area of an arranged view.
  std::optional<StackGravity> gravity_of(const View& view) const;

 protected:
  void will_remove_subview(View& subview) override;

 private:
  std::vector<std::shared_ptr<View>>& area(StackGravity gravity);
  const std::vector<std::shared_ptr<View>>& area(StackGravity gravity) const;
  void forget(const View& view);
  void rebuild_layout();

  Orientation orientation_;
  double spacing_ = 8;
  StackAlignment alignment_ = StackAlignment::fill;
  std::set<const View*> filling_;
  EdgeInsets insets_;
  std::vector<std::shared_ptr<View>> areas_[3];
  QBoxLayout* layout_;
};

}  // namespace brivane
