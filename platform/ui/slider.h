#pragma once
// Slider: picks a number between a minimum and a maximum by dragging a knob. Its value is a
// double. With tick marks, the ticks stand at equal steps from the minimum to the maximum; with
// allows_tick_mark_values_only the user's knob stops only at ticks (a value set by the program
// is kept as given).
//
// A continuous slider sends its action while the user drags; otherwise when the knob is let go
// (and after each key step). Values set by the program send nothing.

#include "platform/ui/control.h"

class QSlider;

namespace brivane {

class Slider : public Control {
  BRIVANE_OBJECT(Slider)
 public:
  Slider(double min_value = 0, double max_value = 1, double value = 0);
  ~Slider() override;

  double min_value() const { return min_; }
  void set_min_value(double value);
  double max_value() const { return max_; }
  void set_max_value(double value);
  // Kept within the range when shown; the value is stored as given.
  double value() const { return value_; }
  void set_value(double value);

  std::size_t number_of_tick_marks() const { return ticks_; }
  void set_number_of_tick_marks(std::size_t count);
  bool allows_tick_mark_values_only() const { return ticks_only_; }
  void set_allows_tick_mark_values_only(bool flag);
  double tick_mark_value_at_index(std::size_t index) const;
  double closest_tick_mark_value_to_value(double value) const;
  bool is_vertical() const { return vertical_; }
  void set_vertical(bool vertical);

  Value object_value() const override { return Value(value_); }
  // Numbers (and texts that begin with one) set the value; other values change nothing.
  void set_object_value(const Value& value) override;

 private:
  QSlider* slider() const;
  // The knob's integer steps: one per tick when the knob stops at ticks, fine steps otherwise.
  int steps() const;
  double value_of_position(int position) const;
  int position_of_value(double value) const;
  void apply();
  void user_moved(int position);
  void user_released();

  double min_;
  double max_;
  double value_;
  std::size_t ticks_ = 0;
  bool ticks_only_ = false;
  bool vertical_ = false;
  bool changed_while_dragging_ = false;
};

}  // namespace brivane
