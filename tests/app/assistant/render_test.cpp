// Each page of the assistant in the real 580 x 480 window: every part lies inside the page,
// no text is cut off, and a picture of each page goes to the test output folder to be looked at.

#include <QAbstractButton>
#include <QDir>

#include <gtest/gtest.h>

#include "assistant_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::test;

TEST(AssistantRender, EveryPageFitsTheWindowWithNoTextCutOff) {
  TestApplication app;
  auto controller = app.test_window_controller();
  show(*controller->window);
  auto assistant = controller->assistant;
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  for (int step = 0; step < 5; ++step) {
    assistant->set_step(step);
    lay_out(*assistant->view());
    QApplication::processEvents();
    auto page = assistant->current_view();
    const Rect bounds = page->bounds();
    for (const auto& [name, value] : page->contained_views().entries()) {
      auto part = value.shared_as<View>();
      const Rect frame = part->frame();
      const std::string where = "page " + std::to_string(step + 1) + " " + name.as_text();
      EXPECT_GE(frame.min_x(), 0) << where;
      EXPECT_GE(frame.min_y(), 0) << where;
      EXPECT_LE(frame.max_x(), bounds.max_x()) << where;
      EXPECT_LE(frame.max_y(), bounds.max_y()) << where;
      const bool wraps =
          dynamic_cast<TextField*>(part.get()) && dynamic_cast<TextField&>(*part).wraps();
      if (auto* face = part->widget()->findChild<QAbstractButton*>()) {
        // A button narrower than Qt would make it (Next is 64 wide) still shows its title.
        const int title = face->fontMetrics().horizontalAdvance(face->text());
        EXPECT_GE(frame.size.width, title + 8) << where;
      } else if (dynamic_cast<Control*>(part.get()) && !wraps) {
        EXPECT_GE(frame.size.width + 0.5, part->intrinsic_content_size().width) << where;
      }
    }
    const std::string path = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/assistant_page_" +
                             std::to_string(step + 1) + ".png";
    EXPECT_TRUE(assistant->view()->snapshot()->write_png(path)) << path;
  }
}
