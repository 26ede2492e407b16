/*
 * Drives a QProgressBar from a handful of plain fields. The setters store what they are given and
 * then call apply(), which derives the bar's range, position and visibility from the whole state
 * at once, so their order doesn't matter to the result. Calls by selector and the value binding
 * end in the same setters. The bar is created in the constructor, before the first apply().
 */
#include "platform/ui/progress_indicator.h"

#include <QProgressBar>

#include <cmath>

namespace brivane {

namespace {

// QProgressBar counts in integers: the range is mapped onto this many steps.
constexpr int steps = 10000;

}  // namespace

// The lambdas cast self unchecked, so the table must be used with ProgressIndicator objects. An
// argument that is not a number counts as 0: it sets the value to 0, but leaves it unchanged when
// incrementing.
const SelectorTable& ProgressIndicator::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"min_value", brivane::action(&ProgressIndicator::min_value)},
       {"max_value", brivane::action(&ProgressIndicator::max_value)},
       {"double_value", brivane::action(&ProgressIndicator::double_value)},
       {"set_double_value:",
        [](Object& self, const Value& v) {
          static_cast<ProgressIndicator&>(self).set_double_value(v.is_number() ? v.as_double() : 0);
          return Value();
        }},
       {"increment_by:",
        [](Object& self, const Value& v) {
          static_cast<ProgressIndicator&>(self).increment_by(v.is_number() ? v.as_double() : 0);
          return Value();
        }},
       {"start_animation:",
        [](Object& self, const Value&) {
          static_cast<ProgressIndicator&>(self).start_animation();
          return Value();
        }},
       {"stop_animation:", [](Object& self, const Value&) {
          static_cast<ProgressIndicator&>(self).stop_animation();
          return Value();
        }}});
  return table;
}

ProgressIndicator::ProgressIndicator() {
  auto* bar = new QProgressBar();
  bar->setTextVisible(false);
  set_face(bar);
  // Needs the face in place, since apply() reaches the bar through it.
  apply();
}

ProgressIndicator::~ProgressIndicator() {
  discard_face();
}

QProgressBar* ProgressIndicator::bar() const {
  // The cast holds because the constructor installs a QProgressBar as the face.
  return static_cast<QProgressBar*>(face());
}

void ProgressIndicator::apply() {
  QProgressBar* b = bar();
  // Qt shows a busy bar when minimum and maximum are both 0.
  const bool busy = indeterminate_ && animating_;
  b->setRange(0, busy ? 0 : steps);
  if (!busy) {
    // The range test keeps an empty or reversed range away from both std::clamp and the division;
    // the bar then stays at 0, as it does for a stopped indeterminate one. With 0 to 200, a value
    // of 50 gives 0.25 and step 2500, and 250 is clamped to step 10000.
    double fraction = 0;
    if (!indeterminate_ && max_ > min_)
      fraction = (std::clamp(value_, min_, max_) - min_) / (max_ - min_);
    b->setValue(static_cast<int>(std::lround(fraction * steps)));
  }
  // Hides the bar in one case: indeterminate, stopped and not displayed when stopped.
  b->setVisible(displayed_when_stopped_ || animating_ || !indeterminate_);
}

void ProgressIndicator::set_min_value(double value) {
  min_ = value;
  apply();
}

void ProgressIndicator::set_max_value(double value) {
  max_ = value;
  apply();
}

void ProgressIndicator::set_double_value(double value) {
  value_ = value;
  apply();
}

void ProgressIndicator::set_indeterminate(bool flag) {
  indeterminate_ = flag;
  apply();
}

void ProgressIndicator::set_style(Style style) {
  style_ = style;
  apply();
}

void ProgressIndicator::start_animation() {
  animating_ = true;
  apply();
}

void ProgressIndicator::stop_animation() {
  animating_ = false;
  apply();
}

void ProgressIndicator::set_displayed_when_stopped(bool flag) {
  displayed_when_stopped_ = flag;
  apply();
}

std::vector<std::string> ProgressIndicator::exposed_bindings() const {
  auto names = View::exposed_bindings();
  // Put in front of the names inherited from View.
  names.insert(names.begin(), binding_name::value);
  return names;
}

Value ProgressIndicator::value_for_binding(const std::string& binding) const {
  if (binding == binding_name::value) return value_;
  return View::value_for_binding(binding);
}

void ProgressIndicator::set_value_for_binding(const std::string& binding, const Value& value) {
  if (binding == binding_name::value)
    set_double_value(value.is_number() ? value.as_double() : 0);
  else
    View::set_value_for_binding(binding, value);
}

Size ProgressIndicator::intrinsic_content_size() const {
  // A bar stretches along its length; its thickness is the style's.
  return Size{no_intrinsic_metric, static_cast<double>(bar()->sizeHint().height())};
}

}  // namespace brivane
