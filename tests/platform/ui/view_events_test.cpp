// Views hear clicks and drops through their hooks; what a view does not handle goes on to its
// superview, and an error in a hook is printed instead of reaching Qt.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "ui_test_support.h"

using namespace brivane;
using brivane::test::part;
using brivane::test::Recorder;

namespace {

class Clickable : public View {
  BRIVANE_CLASS_NAME(Clickable)
 public:
  explicit Clickable(bool handles) : handles_(handles) {}
  std::vector<Point> clicks;
  bool fail = false;

 protected:
  bool mouse_down(const MouseEvent& event) override {
    if (fail) throw Error("the click failed");
    clicks.push_back(event.location);
    return handles_;
  }

 private:
  bool handles_;
};

class DropTarget : public View {
  BRIVANE_CLASS_NAME(DropTarget)
 public:
  DropTarget() { register_for_dragged_file_names(); }
  std::vector<std::string> dropped;

 protected:
  unsigned dragging_entered(const DraggingInfo& info) override {
    return info.file_names.empty() ? drag_operation::none : drag_operation::copy;
  }
  bool perform_drag_operation(const DraggingInfo& info) override {
    dropped = info.file_names;
    return true;
  }
};

class ViewEvents : public test::WindowTest {};

}  // namespace

TEST_F(ViewEvents, UnhandledClicksGoOnToTheSuperview) {
  auto outer = place(std::make_shared<Clickable>(true), Rect(0, 0, 200, 200));
  auto inner = std::make_shared<Clickable>(false);
  outer->add_subview(inner);
  inner->set_frame(Rect(50, 50, 100, 100));
  QTest::mouseClick(inner->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  ASSERT_EQ(inner->clicks.size(), 1u);
  EXPECT_EQ(inner->clicks[0], (Point{10, 20}));
  ASSERT_EQ(outer->clicks.size(), 1u);
  EXPECT_EQ(outer->clicks[0], (Point{60, 70}));  // in the superview's own coordinates

  inner->fail = true;
  testing::internal::CaptureStdout();
  QTest::mouseClick(inner->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error in Clickable mouse_down: the click failed"), std::string::npos) << out;
}

TEST_F(ViewEvents, DroppedFilesReachTheDropHooks) {
  auto target = place(std::make_shared<DropTarget>(), Rect(0, 0, 200, 200));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/a.pages"), QUrl::fromLocalFile("/tmp/folder")});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->widget(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->widget(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(target->dropped, (std::vector<std::string>{"/tmp/a.pages", "/tmp/folder"}));

  QMimeData text;
  text.setText("no files");
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->widget(), &refused);
  EXPECT_FALSE(refused.isAccepted());
}

TEST_F(ViewEvents, ASliderThatIsNotContinuousSendsWhenLetGo) {
  Recorder recorder;
  auto slider = place(std::make_shared<Slider>(0, 100, 0), Rect(10, 10, 200, 30));
  slider->set_target(&recorder);
  slider->set_action("record:");
  slider->set_continuous(false);
  auto* qt_slider = part<QSlider>(*slider);
  qt_slider->setSliderDown(true);
  qt_slider->setSliderPosition(qt_slider->maximum() / 2);
  qt_slider->setSliderPosition(qt_slider->maximum() / 4);
  EXPECT_EQ(recorder.count(), 0u);
  qt_slider->setSliderDown(false);
  EXPECT_EQ(recorder.count(), 1u);
  EXPECT_NEAR(slider->value(), 25, 0.01);

  slider->set_continuous(true);
  qt_slider->setSliderDown(true);
  qt_slider->setSliderPosition(qt_slider->maximum());
  qt_slider->setSliderDown(false);
  EXPECT_EQ(recorder.count(), 2u);

  // With tick marks only, the user's value lands on a tick.
  slider->set_number_of_tick_marks(5);
  slider->set_allows_tick_mark_values_only(true);
  slider->set_value(40);  // the program's value is kept as given
  EXPECT_EQ(slider->value(), 40);
  QTest::keyClick(qt_slider, Qt::Key_Right);
  EXPECT_EQ(slider->value(), 75);
  EXPECT_EQ(slider->tick_mark_value_at_index(1), 25);
  EXPECT_EQ(slider->closest_tick_mark_value_to_value(60), 50);
}
