/*
 * Maps a double range onto the integer positions of a QSlider and back. Program changes go from
 * the stored value to the knob with Qt's signals blocked; user changes arrive through
 * valueChanged, go from the position to the stored value and are then reported. A slider that is
 * not continuous notes changes during a drag and reports them once on release. The stored value is
 * not clamped when set by the program; clamping happens in the conversion to a position.
 */
#include "platform/ui/slider.h"

#include <QSlider>

#include <cmath>
#include <cstdlib>

namespace brivane {

namespace {

constexpr int fine_steps = 10000;

}  // namespace

const SelectorTable& Slider::class_selectors() {
  static const SelectorTable table(
      &Control::class_selectors(),
      {{"min_value", brivane::action(&Slider::min_value)},
       {"max_value", brivane::action(&Slider::max_value)},
       {"number_of_tick_marks", [](Object& self, const Value&) {
          return Value(static_cast<Slider&>(self).number_of_tick_marks());
        }}});
  return table;
}

Slider::Slider(double min_value, double max_value, double value)
    : min_(min_value), max_(max_value), value_(value) {
  set_continuous(true);
  auto* slider = new QSlider(Qt::Horizontal);
  // valueChanged is blocked while the program moves the knob, so it reports only the user.
  QObject::connect(slider, &QSlider::valueChanged, [this](int position) {
    handle_user_event("change", [this, position] { user_moved(position); });
  });
  QObject::connect(slider, &QSlider::sliderReleased,
                   [this] { handle_user_event("release", [this] { user_released(); }); });
  set_face(slider);
  apply();
}

Slider::~Slider() {
  discard_face();
}

QSlider* Slider::slider() const {
  return static_cast<QSlider*>(face());
}

// Five ticks with tick values only give 4 steps, positions 0 to 4; otherwise there are 10000.
int Slider::steps() const {
  if (ticks_only_ && ticks_ >= 2) return static_cast<int>(ticks_ - 1);
  return fine_steps;
}

// Inverse of position_of_value() up to rounding: from 0 to 1 with 10000 steps, position 2500 is
// 0.25. An empty or reversed range yields the minimum.
double Slider::value_of_position(int position) const {
  if (max_ <= min_) return min_;
  return min_ + (max_ - min_) * position / steps();
}

int Slider::position_of_value(double value) const {
  if (max_ <= min_) return 0;
  const double clamped = std::clamp(value, min_, max_);
  return static_cast<int>(std::lround((clamped - min_) / (max_ - min_) * steps()));
}

void Slider::apply() {
  QSlider* s = slider();
  // Without the blocker, a range or position change would come back through user_moved() and
  // replace value_ with a rounded one.
  const QSignalBlocker blocker(s);
  s->setOrientation(vertical_ ? Qt::Vertical : Qt::Horizontal);
  s->setRange(0, steps());
  // A key step goes from tick to tick, or a twentieth of the range without ticks: 2500 for five
  // ticks on fine steps, 500 for none. The integer division can give 0, hence the floor of 1 here
  // and for the page step.
  s->setSingleStep(std::max(1, steps() / (ticks_ >= 2 ? static_cast<int>(ticks_ - 1) : 20)));
  s->setPageStep(std::max(1, steps() / 10));
  if (ticks_ >= 2) {
    s->setTickPosition(vertical_ ? QSlider::TicksRight : QSlider::TicksBelow);
    s->setTickInterval(
        std::max(1, static_cast<int>(std::lround(static_cast<double>(steps()) / (ticks_ - 1)))));
  } else {
    s->setTickPosition(QSlider::NoTicks);
  }
  // After setRange(), because QSlider clamps the position to the range it has at that time.
  s->setValue(position_of_value(value_));
  invalidate_intrinsic_content_size();
}

void Slider::set_min_value(double value) {
  min_ = value;
  apply();
}

void Slider::set_max_value(double value) {
  max_ = value;
  apply();
}

void Slider::set_value(double value) {
  value_ = value;
  const QSignalBlocker blocker(slider());
  slider()->setValue(position_of_value(value_));
}

void Slider::set_object_value(const Value& value) {
  if (value.is_number()) return set_value(value.as_double());
  if (value.is_text()) {
    const char* begin = value.as_text().c_str();
    char* end = nullptr;
    // strtod leaves end at begin when no number was read. So "12 px" sets 12, while "abc" leaves
    // the value alone.
    const double d = std::strtod(begin, &end);
    if (end != begin) set_value(d);
  }
}

void Slider::set_number_of_tick_marks(std::size_t count) {
  ticks_ = count;
  apply();
}

void Slider::set_allows_tick_mark_values_only(bool flag) {
  ticks_only_ = flag;
  apply();
}

void Slider::set_vertical(bool vertical) {
  vertical_ = vertical;
  apply();
}

// From 0 to 10 with five ticks, index 3 gives 7.5. The index is not clamped; callers keep it below
// the tick count.
double Slider::tick_mark_value_at_index(std::size_t index) const {
  if (ticks_ < 2) return min_;
  return min_ + (max_ - min_) * static_cast<double>(index) / static_cast<double>(ticks_ - 1);
}

// From 0 to 10 with five ticks the step is 2.5: 6 is 2.4 steps, rounds to 2 and gives 5, and 30 is
// held to the last tick, 10. Without two ticks or a real range the value comes back unchanged.
double Slider::closest_tick_mark_value_to_value(double value) const {
  if (ticks_ < 2 || max_ <= min_) return value;
  const double step = (max_ - min_) / static_cast<double>(ticks_ - 1);
  const double index =
      std::clamp(std::round((value - min_) / step), 0.0, static_cast<double>(ticks_ - 1));
  return min_ + index * step;
}

void Slider::user_moved(int position) {
  value_ = value_of_position(position);
  if (ticks_only_) value_ = closest_tick_mark_value_to_value(value_);
  // Key and wheel steps don't hold the knob down, so they are reported at once even when the
  // slider is not continuous.
  if (is_continuous() || !slider()->isSliderDown()) {
    user_did_change_value();
  } else {
    changed_while_dragging_ = true;
  }
}

void Slider::user_released() {
  // A press and release without movement, or a drag already reported continuously, sends nothing
  // here.
  if (!changed_while_dragging_) return;
  changed_while_dragging_ = false;
  user_did_change_value();
}

}  // namespace brivane
