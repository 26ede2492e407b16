// Renders a small window's worth of views to a PNG in the test output folder, for a person to
// look at, and checks that the picture holds what was put into it.

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>

#include <set>

#include <gtest/gtest.h>

#include "platform/ui/box.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/matrix.h"
#include "platform/ui/pop_up_button.h"
#include "platform/ui/progress_indicator.h"
#include "platform/ui/slider.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/text_field.h"
#include "ui_test_support.h"

using namespace brivane;

namespace {

// A view that draws a filled circle, as custom views of the application draw.
class Dot : public View {
  BRIVANE_CLASS_NAME(Dot)
 protected:
  void draw(GraphicsContext& context, const Rect&) override {
    context.set_fill_color(*Color::rgb(0.2, 0.45, 0.85));
    context.fill_ellipse(bounds().inset(2, 2));
  }
};

std::shared_ptr<View> build_page() {
  auto page = std::make_shared<View>(Rect(0, 0, 420, 330));
  auto at = [&](std::shared_ptr<View> view, Rect frame) {
    page->add_subview(view);
    view->set_frame(frame);
    return view;
  };
  auto heading = TextField::label("Choose the target folder");
  heading->set_font(Font::bold_system_font(14));
  at(heading, Rect(16, 12, 300, 20));
  at(std::make_shared<Dot>(), Rect(380, 10, 24, 24));
  at(Box::separator(), Rect(16, 38, 388, 1));

  auto path = std::make_shared<TextField>("/home/user/Documents");
  at(path, Rect(16, 50, 300, 26));
  at(std::make_shared<Button>("Choose…"), Rect(324, 48, 80, 30));

  auto options = std::make_shared<Box>();
  options->set_title("Options");
  at(options, Rect(16, 88, 200, 110));
  auto rebuild = Button::checkbox("Rebuild folder structure");
  rebuild->set_state(Button::state_on);
  options->content_view()->add_subview(rebuild);
  rebuild->set_frame(Rect(4, 4, 180, 22));
  auto copy = Button::checkbox("Copy other files");
  options->content_view()->add_subview(copy);
  copy->set_frame(Rect(4, 30, 180, 22));

  auto formats = std::make_shared<Matrix>(Matrix::Mode::radio, ButtonType::radio, 3, 1);
  const char* titles[] = {"Apple iWork", "Microsoft Office", "PDF"};
  for (std::size_t i = 0; i < 3; ++i) {
    formats->set_cell_title(i, titles[i]);
    formats->set_cell_tag(i, static_cast<std::int64_t>(i + 1));
  }
  formats->select_cell_with_tag(2);
  at(formats, Rect(230, 92, 174, 84));

  auto pop = std::make_shared<PopUpButton>();
  pop->add_items_with_titles({"Pages", "Numbers", "Keynote"});
  at(pop, Rect(16, 208, 200, 28));
  auto slider = std::make_shared<Slider>(0, 20, 5);
  slider->set_number_of_tick_marks(21);
  at(slider, Rect(230, 208, 174, 28));

  auto progress = std::make_shared<ProgressIndicator>();
  progress->set_max_value(10);
  progress->set_double_value(6);
  at(progress, Rect(16, 246, 388, 20));

  auto buttons = std::make_shared<StackView>();
  buttons->add_view(std::make_shared<Button>("Back"), StackGravity::leading);
  buttons->add_view(std::make_shared<Button>("Cancel"), StackGravity::trailing);
  auto go = std::make_shared<Button>("Go");
  go->set_key_equivalent("\r");
  buttons->add_view(go, StackGravity::trailing);
  at(buttons, Rect(16, 284, 388, 34));
  return page;
}

// How many colours a sample of the picture's pixels shows: a blank page shows one or two.
std::size_t colour_count(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  return colours.size();
}

}  // namespace

TEST(Rendering, AViewHierarchyBecomesAPicture) {
  Window window(Rect(60, 60, 420, 330), window_style::titled | window_style::closable);
  window.set_content_view(build_page());
  window.make_key_and_order_front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
  QApplication::processEvents();

  auto picture = window.content_view()->snapshot();
  ASSERT_TRUE(picture->is_valid());
  EXPECT_EQ(picture->size(), (Size{420, 330}));

  ASSERT_TRUE(QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR));
  const std::string path = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/ui_view_hierarchy.png";
  ASSERT_TRUE(picture->write_png(path));
  const QImage written(QString::fromStdString(path));
  ASSERT_FALSE(written.isNull());

  // The custom view drew its blue dot where it was placed.
  const QImage& image = picture->qimage();
  const double ratio = image.devicePixelRatio();
  const QColor centre =
      image.pixelColor(static_cast<int>(392 * ratio), static_cast<int>(22 * ratio));
  EXPECT_GT(centre.blue(), 150);
  EXPECT_LT(centre.red(), 100);
  EXPECT_GT(colour_count(image), 20u);
  window.close();
}

TEST(Rendering, AViewWithoutAWindowRendersOffscreen) {
  auto page = build_page();
  auto picture = page->snapshot();
  ASSERT_TRUE(picture->is_valid());
  EXPECT_EQ(picture->size(), (Size{420, 330}));
  EXPECT_GT(colour_count(picture->qimage()), 20u);
}
