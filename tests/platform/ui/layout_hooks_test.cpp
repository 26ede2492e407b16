// Views and the layout engine meet in the same code: their priorities and intrinsic sizes agree.
#include <gtest/gtest.h>

#include "platform/layout/qt/widget_layout_item.h"
#include "platform/ui/button.h"

using namespace brivane;

TEST(LayoutHooks, AWrappedViewReportsTheViewsIntrinsicSizeAndPriorities) {
  auto button = std::make_shared<Button>("Go");
  LayoutItem* item = WidgetLayoutItem::of(button->widget());
  const Size view_size = button->intrinsic_content_size();
  const LayoutSize item_size = item->intrinsic_content_size();
  EXPECT_GT(view_size.width, 0);
  EXPECT_EQ(item_size.width, view_size.width);
  EXPECT_EQ(item_size.height, view_size.height);
  EXPECT_EQ(button->content_hugging_priority(Orientation::horizontal),
            item->content_hugging_priority(LayoutAxis::horizontal));
  EXPECT_EQ(button->content_compression_resistance_priority(Orientation::vertical),
            layout_priority::default_high);
  EXPECT_EQ(no_intrinsic_metric, -1);
}
