#pragma once
// ProgressIndicator: shows how far a task has come as a bar between a minimum and a maximum,
// or, when indeterminate, that something is going on. Values are doubles; the indicator takes
// no input and sends no action.

#include "platform/ui/view.h"

class QProgressBar;

namespace brivane {

class ProgressIndicator : public View {
  BRIVANE_OBJECT(ProgressIndicator)
 public:
  enum class Style { bar = 0, spinning = 1 };

  // A determinate bar from 0 to 100 at 0, like the platform's.
  ProgressIndicator();
  ~ProgressIndicator() override;

  double min_value() const { return min_; }
  void set_min_value(double value);
  double max_value() const { return max_; }
  void set_max_value(double value);
  double double_value() const { return value_; }
  // Shown clamped to the range; stored as given.
  void set_double_value(double value);
  void increment_by(double delta) { set_double_value(value_ + delta); }

  bool is_indeterminate() const { return indeterminate_; }
  void set_indeterminate(bool flag);
  Style style() const { return style_; }
  void set_style(Style style);
  // An indeterminate indicator moves only while animated.
  void start_animation();
  void stop_animation();
  bool is_animating() const { return animating_; }
  bool is_displayed_when_stopped() const { return displayed_when_stopped_; }
  void set_displayed_when_stopped(bool flag);

  // The "value" binding sets the double value.
  std::vector<std::string> exposed_bindings() const override;
  Value value_for_binding(const std::string& binding) const override;
  void set_value_for_binding(const std::string& binding, const Value& value) override;
  Size intrinsic_content_size() const override;
  // The bar on screen, for those that follow its moves.
  QProgressBar* bar() const;

 private:
  void apply();

  double min_ = 0;
  double max_ = 100;
  double value_ = 0;
  bool indeterminate_ = false;
  Style style_ = Style::bar;
  bool animating_ = false;
  bool displayed_when_stopped_ = true;
};

}  // namespace brivane
