// The assistant's frame (step counter, line, page container) and the step counter's drawing.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "app/assistant/core/assistant_step_counter.h"
#include "assistant_test_support.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"

using namespace brivane;
using namespace brivane::test;

namespace {

class AssistantFrameTest : public ::testing::Test {
 protected:
  TestApplication app;
  AssistantController assistant{nullptr};
};

std::vector<std::string> names_of(QVManagedNSView& view) {
  std::vector<std::string> names;
  for (const auto& [name, _] : view.contained_views().entries()) names.push_back(name.as_text());
  return names;
}

}  // namespace

TEST_F(AssistantFrameTest, ANewFrameHoldsCounterContainerAndLineAndAnEmptyContainer) {
  auto frame = AssistantView::init_with_controller(assistant);
  EXPECT_EQ(names_of(*frame),
            (std::vector<std::string>{"assistant_step_counter", "content_view_container",
                                      "horizontal_line_0"}));
  const auto& subviews = frame->subviews();
  ASSERT_EQ(subviews.size(), 3u);
  EXPECT_EQ(subviews[0], frame->get_view(Value("assistant_step_counter")));
  EXPECT_EQ(subviews[1], frame->get_view(Value("content_view_container")));
  EXPECT_EQ(subviews[2], frame->get_view(Value("horizontal_line_0")));
  EXPECT_TRUE(subviews[1]->subviews().empty());
  EXPECT_TRUE(frame->is_flipped());
  EXPECT_EQ(dynamic_cast<AssistantStepCounter&>(*subviews[0]).controller(), &assistant);
}

TEST_F(AssistantFrameTest, SwappingPagesLeavesOnlyTheNewPageFillingTheContainer) {
  auto frame = AssistantView::init_with_controller(assistant);
  frame->set_frame(Rect(0, 0, 580, 480));
  auto container = frame->get_view(Value("content_view_container"));
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  frame->set_content_view(a);
  frame->set_content_view(b);
  frame->set_content_view(b);  // the page already shown stays, once
  lay_out(*frame);
  EXPECT_EQ(a->superview(), nullptr);
  ASSERT_EQ(container->subviews().size(), 1u);
  EXPECT_EQ(container->subviews()[0], b);
  auto& registry = *QVManagedNSView::managed(*container);
  EXPECT_EQ(names_of(registry), (std::vector<std::string>{"content_view"}));
  EXPECT_EQ(registry.get_view(Value("content_view")), b);
  EXPECT_EQ(b->frame(), Rect(0, 0, container->frame().size.width, container->frame().size.height));
}

TEST_F(AssistantFrameTest, LayoutKeepsTheCounterOnTopAndTheContainerAtLeast320High) {
  auto frame = AssistantView::init_with_controller(assistant);
  for (const Size size : {Size(580, 480), Size(900, 700), Size(580, 300)}) {
    frame->set_frame(Rect(0, 0, size.width, size.height));
    lay_out(*frame);
    const Rect counter = frame->get_view(Value("assistant_step_counter"))->frame();
    const Rect line = frame->get_view(Value("horizontal_line_0"))->frame();
    const Rect container = frame->get_view(Value("content_view_container"))->frame();
    EXPECT_EQ(counter, Rect(0, 8, size.width, 20)) << size.width;
    EXPECT_EQ(line.size.width, size.width);
    EXPECT_EQ(line.origin.y, 36);
    EXPECT_EQ(container.origin.y, line.max_y());
    EXPECT_EQ(container.size.width, size.width);
    EXPECT_GE(container.size.height, 320);
    if (size.height >= 37 + 320) {  // room for all: a thin line, the page to the bottom
      EXPECT_EQ(line.size.height, 1);
      EXPECT_EQ(container.max_y(), size.height);
    }
  }
}

TEST_F(AssistantFrameTest, StepCounterPlacesAndColoursOneCirclePerStep) {
  assistant.set_step(2);
  AssistantStepCounter counter(&assistant);
  EXPECT_FALSE(counter.is_flipped());
  const auto circles = counter.circles(Size(200, 20));
  ASSERT_EQ(circles.size(), 5u);
  const double xs[] = {60, 76, 92, 108, 124};
  using S = AssistantStepCounter::CircleState;
  const S states[] = {S::done, S::done, S::active, S::open, S::open};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(circles[i].rect, Rect(xs[i], 6, 8, 8)) << i;
    EXPECT_EQ(circles[i].state, states[i]) << i;
  }
  // Narrower than the row: the first circles lie left of the view and are clipped, not moved.
  EXPECT_EQ(counter.circles(Size(60, 20))[0].rect.origin.x, -10);

  // Drawn: each circle's centre has its state's colour, and the three colours differ.
  auto shown = std::make_shared<AssistantStepCounter>(&assistant);
  shown->set_frame(Rect(0, 0, 200, 20));
  const QImage image = shown->snapshot()->qimage();
  auto pixel = [&](double x) {
    const double scale = image.devicePixelRatio();
    return image.pixelColor(int((x + 4) * scale), int(10 * scale));
  };
  auto expected = [](S state) {
    auto c = AssistantStepCounter::fill_color(state);
    return QColor::fromRgbF(c->red(), c->green(), c->blue());
  };
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(pixel(xs[i]).rgb(), expected(states[i]).rgb()) << i;
  EXPECT_NE(expected(S::done).rgb(), expected(S::active).rgb());
  EXPECT_NE(expected(S::active).rgb(), expected(S::open).rgb());
}
