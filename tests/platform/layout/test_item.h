#pragma once
// A LayoutItem for tests: a name, a superview, an intrinsic size and a count of layout requests.

#include <map>
#include <memory>
#include <string>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/layout_item.h"

#include <ostream>

#include "platform/layout/layout_geometry.h"

namespace brivane {

inline void PrintTo(const LayoutRect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
inline void PrintTo(const LayoutSize& s, std::ostream* out) {
  *out << "{" << s.width << ", " << s.height << "}";
}

}  // namespace brivane

namespace brivane::testing {

class TestItem : public LayoutItem {
 public:
  explicit TestItem(std::string name, TestItem* superview = nullptr)
      : name_(std::move(name)), superview_(superview) {
    set_translates_autoresizing_mask_into_constraints(false);
  }

  std::string layout_name() const override { return name_; }
  LayoutItem* layout_superview() const override { return superview_; }
  LayoutSize intrinsic_content_size() const override { return intrinsic_; }
  LayoutSize minimum_layout_size() const override { return minimum_; }
  LayoutRect layout_frame() const override { return frame_; }
  void set_needs_layout() override { ++layout_requests; }

  void set_superview(TestItem* superview) { superview_ = superview; }
  void set_intrinsic(double width, double height) { intrinsic_ = {width, height}; }
  void set_minimum(double width, double height) { minimum_ = {width, height}; }
  void set_frame(LayoutRect frame) { frame_ = frame; }

  int layout_requests = 0;

 private:
  std::string name_;
  TestItem* superview_;
  LayoutSize intrinsic_{no_intrinsic_metric, no_intrinsic_metric};
  LayoutSize minimum_{no_intrinsic_metric, no_intrinsic_metric};
  LayoutRect frame_;
};

// A container named "super" whose subviews are made on first mention, the way a page registers
// its parts before laying them out.
class TestPage {
 public:
  TestItem root{"super"};

  TestItem* view(const std::string& name) {
    auto& slot = views_[name];
    if (!slot) slot = std::make_unique<TestItem>(name, &root);
    return slot.get();
  }

  LayoutConstraintList constraints(const std::string& format, LayoutFormatOptions options = 0,
                                   const std::map<std::string, double>& metrics = {}) {
    return LayoutConstraint::constraints_with_visual_format(
        format, options,
        [&](const std::string& name) -> std::optional<double> {
          const auto it = metrics.find(name);
          if (it == metrics.end()) return std::nullopt;
          return it->second;
        },
        [&](const std::string& name) -> LayoutItem* { return view(name); });
  }

  // Lays the page out with the given constraints installed on it.
  void install(const std::string& format, LayoutFormatOptions options = 0) {
    root.add_constraints(constraints(format, options));
  }

 private:
  std::map<std::string, std::unique_ptr<TestItem>> views_;
};

}  // namespace brivane::testing
