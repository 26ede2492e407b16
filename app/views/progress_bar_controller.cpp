/*
 * Progress reaches the bar by two routes. Direct calls change its value, bounds or mode at once
 * and need a view to have been set beforehand, while the label is optional. An observed object's
 * progress is read the moment it changes but applied later, through the Qt event queue. A queued
 * value can therefore land after a direct call that was made later than the change it reports.
 */
#include "app/views/progress_bar_controller.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/progress_indicator.h"
#include "platform/ui/text_field.h"

namespace brivane {

const SelectorTable& ProgressBarController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"reset", action(&ProgressBarController::reset)},
       {"current_value", action(&ProgressBarController::current_value)},
       {"update_label:", [](Object& self, const Value& text) {
          dynamic_cast<ProgressBarController&>(self).update_label(text.text_or());
          return Value();
        }}});
  return table;
}

std::shared_ptr<ProgressBarController> ProgressBarController::init_with_view(
    std::shared_ptr<ProgressIndicator> view) {
  auto controller = std::make_shared<ProgressBarController>();
  controller->set_view(std::move(view));
  return controller;
}

void ProgressBarController::reset() {
  view_->set_double_value(0);
}

void ProgressBarController::set_indeterminate(bool indeterminate) {
  view_->set_indeterminate(indeterminate);
}

void ProgressBarController::set_interval(double minimum, double maximum) {
  view_->set_min_value(minimum);
  view_->set_max_value(maximum);
}

// Leaves indeterminate mode first, so the step shows as a position on the bar. With the bar at 3,
// a call with 5 moves it to 4, just as a call with 1 does.
void ProgressBarController::increment_by(double) {
  view_->set_indeterminate(false);
  view_->increment_by(1);
}

void ProgressBarController::set_current_value(double value) {
  view_->set_indeterminate(false);
  view_->set_double_value(value);
}

void ProgressBarController::update_label(const std::string& text) {
  if (status_label_) status_label_->set_string_value(text);
}

double ProgressBarController::current_value() const {
  return view_->double_value();
}

void ProgressBarController::add_observed_object(Object& object) {
  // The token is stored with the controller because the callback captures this.
  observations_.push_back(object.observe_key(
      "progress",
      [this](Object& observed, const std::string& key) { observe_value(key, observed); }));
}

void ProgressBarController::observe_value(const std::string& key_path, Object& object) {
  if (key_path != "progress") return;
  // Shown later from the event loop, as the observed work may report from anywhere in a step.
  const double progress = object.value_for_key("progress").as_double();
  // The queued call gets the widget as its context, so Qt runs it in the widget's thread and drops
  // it if the widget is destroyed first. The weak reference covers the indicator itself, which the
  // pending call must not keep alive.
  QPointer<QWidget> widget = view_->widget();
  std::weak_ptr<ProgressIndicator> bar = view_;
  QMetaObject::invokeMethod(
      widget.data(),
      [bar, progress] {
        if (auto view = bar.lock()) view->set_double_value(progress);
      },
      Qt::QueuedConnection);
}

}  // namespace brivane
