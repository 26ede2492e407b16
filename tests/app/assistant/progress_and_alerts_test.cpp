// The progress bar controller that a run drives, and the two confirmation alerts.

#include <gtest/gtest.h>

#include "app/views/conversion_alert_controller.h"
#include "app/views/progress_bar_controller.h"
#include "assistant_test_support.h"
#include "platform/ui/progress_indicator.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// Checks how a progress bar controller moves its indicator and label, directly and by observing
// another object, and how the alerts report the button pressed. An observed change passes from the
// job to the controller at once but reaches the bar only when the event loop runs, so the tests
// look at the bar before and after processing events. Alerts are answered by a helper set up
// before each run.
struct Progress {
  std::shared_ptr<ProgressIndicator> bar = std::make_shared<ProgressIndicator>();
  // Must stay below bar: members are initialised in the order of declaration, and this one takes
  // the finished bar.
  std::shared_ptr<ProgressBarController> controller = ProgressBarController::init_with_view(bar);
};

// Key-value observable "progress".
class Job : public Object {
  BRIVANE_CLASS_NAME(Job)
 public:
  Value value_for_key(const std::string& key) override {
    return key == "progress" ? Value(progress) : Object::value_for_key(key);
  }
  // Assigning to this tells nobody; a test has to call did_change_value_for_key afterwards.
  double progress = 0;
};

}  // namespace

TEST(ProgressBarController, DrivesTheIndicatorAndTheLabel) {
  Progress p;
  EXPECT_EQ(p.controller->view(), p.bar);
  EXPECT_EQ(p.controller->status_label(), nullptr);
  p.controller->update_label("no label yet");  // nothing happens, nothing fails

  p.bar->set_indeterminate(true);
  p.controller->increment_by(5);  // always one step, and determinate again
  EXPECT_EQ(p.bar->double_value(), 1);
  EXPECT_FALSE(p.bar->is_indeterminate());

  p.controller->set_interval(0, 12);
  // Moves the bar off its start, so that reset has something to undo.
  p.controller->increment_by(1);
  p.controller->reset();
  EXPECT_EQ(p.bar->min_value(), 0);
  EXPECT_EQ(p.bar->max_value(), 12);
  EXPECT_EQ(p.controller->current_value(), 0);

  auto label = TextField::label("");
  p.controller->set_status_label(label);
  p.controller->update_label("Copying finished.");
  EXPECT_EQ(label->string_value(), "Copying finished.");
}

TEST(ProgressBarController, FollowsAnObservedProgressFromTheEventLoopOnly) {
  Progress p;
  Job job;
  p.controller->add_observed_object(job);
  job.progress = 40;
  job.did_change_value_for_key("other");
  job.did_change_value_for_key("progress");
  EXPECT_EQ(p.bar->double_value(), 0);  // not yet: the event loop shows it
  QApplication::processEvents();
  EXPECT_EQ(p.bar->double_value(), 40);
  // Reports a key other than "progress". The 70 set next is never announced, so the bar must stay
  // at 40.
  p.controller->observe_value("fraction", job);
  job.progress = 70;
  QApplication::processEvents();
  EXPECT_EQ(p.bar->double_value(), 40);
}

TEST(ConversionAlerts, AnswerWithTheButtonPressedAndKeepTheLastAnswer) {
  RunConversionAlertController run;
  EXPECT_FALSE(run.stat().has_value());
  {
    // Made before run_alert, which returns only after the alert has been answered.
    ModalAnswer answer(QVLocalizationModule::loc_str("Cancel"));
    EXPECT_FALSE(run.run_alert());
    EXPECT_TRUE(answer.answered());
    EXPECT_NE(answer.text().find(QVLocalizationModule::loc_str("convert_warning")),
              std::string::npos);
  }
  // An empty optional does not equal false, so this tells a stored Cancel from an alert that never
  // ran.
  EXPECT_EQ(run.stat(), false);
  {
    ModalAnswer answer(QVLocalizationModule::loc_str("Continue"));
    EXPECT_TRUE(run.run_alert());
  }
  EXPECT_EQ(run.stat(), true);

  FinishedConversionAlertController finished;
  ModalAnswer answer(QVLocalizationModule::loc_str("Continue"));
  EXPECT_TRUE(finished.run_alert());
  EXPECT_NE(answer.text().find(QVLocalizationModule::loc_str("conversion_finished")),
            std::string::npos);
}
