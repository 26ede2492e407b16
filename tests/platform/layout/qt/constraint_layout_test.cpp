// The QLayout adapter with real widgets: children placed by constraints, the container's minimum
// and preferred sizes, re-layout on change, nesting, and constraints leaving with their widgets.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <string>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/qt/constraint_layout.h"
#include "platform/layout/qt/widget_layout_item.h"

namespace brivane {
namespace {

using A = LayoutAttribute;
using R = LayoutRelation;

// A container with a ConstraintLayout and named children that constraints can name.
class Page {
 public:
  // For a container that belongs to someone else. The pointer owned stays empty, so a nested page
  // does not delete a widget that its outer page's container already owns as a child.
  explicit Page(QWidget* container)
      : container(container), layout(new ConstraintLayout(container)) {}
  // The container is taken into ownership only after the delegated constructor has finished.
  // Deleting it at the end also deletes the child widgets, as Qt parents do.
  Page() : Page(new QWidget) { owned.reset(container); }

  template <typename W>
  W* add(const char* name) {
    auto* widget = new W(container);
    widget->setObjectName(name);
    // The item is registered under the same name as the widget, so one name serves for format
    // strings and for the messages that print constraints.
    LayoutItem* item = WidgetLayoutItem::of(widget);
    item->set_translates_autoresizing_mask_into_constraints(false);
    views[name] = item;
    return widget;
  }

  LayoutItem& item() { return layout->container_item(); }

  // The bar in a format stands for the container, as the superview of the named views. No metrics
  // are passed, so formats used with this helper must write their numbers out.
  void install(const std::string& format, LayoutFormatOptions options = 0) {
    item().add_constraints(
        LayoutConstraint::constraints_with_visual_format(format, options, {}, views));
  }

  // Shows the container at a size and lets Qt lay it out.
  void lay_out(int width, int height) {
    container->show();
    container->resize(width, height);
    // Qt normally lays out later, from a posted event. No event loop runs here, so the layout is
    // carried out directly before the geometry is read.
    layout->activate();
  }

  QWidget* container;
  std::unique_ptr<QWidget> owned;
  ConstraintLayout* layout;
  std::map<std::string, LayoutItem*> views;
};

// Across 400 pixels the button starts at 400 - 20 - 80 = 300. The label runs from 20 to 300 - 8 =
// 292, so it is stretched to 272 wide. At 600 the button moves to 500.
TEST(ConstraintLayout, PlacesChildrenByTheConstraintsAndLeavesTheOthersAlone) {
  Page page;
  auto* label = page.add<QLabel>("label");
  label->setText("Target folder");
  auto* button = page.add<QPushButton>("button");
  button->setText("Choose");
  auto* loose = new QWidget(page.container);
  loose->setGeometry(3, 4, 5, 6);
  page.install("H:|-[label]-[button(80)]-|", layout_format::align_all_center_y);
  page.install("V:|-[button]-(>=8)-|");

  page.lay_out(400, 100);
  EXPECT_EQ(button->geometry(), QRect(300, 20, 80, button->sizeHint().height()));
  EXPECT_EQ(label->geometry().x(), 20);
  EXPECT_EQ(label->geometry().x() + label->geometry().width() + 8, 300);
  EXPECT_EQ(label->geometry().height(), label->sizeHint().height());
  // Centres are rounded to whole pixels, so two heights of different parity can leave them one
  // pixel apart.
  EXPECT_NEAR(label->geometry().center().y(), button->geometry().center().y(), 1);
  // No constraint names this widget, so the layout must not touch the geometry it was given by
  // hand.
  EXPECT_EQ(loose->geometry(), QRect(3, 4, 5, 6));

  page.lay_out(600, 100);
  EXPECT_EQ(button->geometry().x(), 500);
}

TEST(ConstraintLayout, GivesTheContainerTheSizesItsConstraintsNeed) {
  Page page;
  auto* label = page.add<QLabel>("label");
  label->setText("A caption of some length");
  page.install("H:|-[label(>=100)]-|");
  page.install("V:|-(10)-[label]-(10)-|");
  const QSize hint = label->sizeHint();
  // The expected widths below hold only if the caption is wider than its required minimum of 100.
  // Otherwise that minimum would decide the size.
  ASSERT_GT(hint.width(), 100);

  EXPECT_EQ(page.container->sizeHint(), QSize(hint.width() + 40, hint.height() + 20));
  // Compression resistance outranks a window drag, so the caption keeps its size.
  EXPECT_EQ(page.container->minimumSizeHint(), page.container->sizeHint());
  // Only required constraints count here: 20 + 100 + 20 across, and 10 + 0 + 10 down, since
  // nothing requires a height of the label.
  EXPECT_EQ(page.layout->required_minimum_size(), QSize(140, 20));

  // At 400 the caption may be squeezed across, so the minimum width falls to 140. The vertical
  // priority is unchanged and keeps the full height, and the preferred size does not move either.
  page.views["label"]->set_content_compression_resistance_priority(400, LayoutAxis::horizontal);
  EXPECT_EQ(page.container->minimumSizeHint(), QSize(140, hint.height() + 20));
  EXPECT_EQ(page.container->sizeHint(), QSize(hint.width() + 40, hint.height() + 20));
}

TEST(ConstraintLayout, LaysOutAgainWhenAConstraintChanges) {
  Page page;
  auto* box = page.add<QWidget>("box");
  page.install("H:|-(10)-[box(50)]");
  page.install("V:|[box(30)]");
  page.lay_out(200, 100);
  EXPECT_EQ(box->geometry(), QRect(10, 0, 50, 30));

  // The first constraint is the leading margin, because a format's constraints come in reading
  // order and this format was installed first.
  page.item().constraints().front()->set_constant(25);
  page.layout->activate();
  EXPECT_EQ(box->geometry(), QRect(25, 0, 50, 30));

  // Without the leading margin the box hangs from the other side: 200 - 5 - 50 = 145. Its width of
  // 50 comes from the constraint that was left in place.
  page.item().remove_constraints({page.item().constraints().front()});
  page.install("H:[box]-(5)-|");
  page.layout->activate();
  EXPECT_EQ(box->geometry(), QRect(145, 0, 50, 30));
}

TEST(ConstraintLayout, ANestedContainerBringsItsOwnSizes) {
  Page outer;
  auto* inner_widget = outer.add<QWidget>("inner");
  // The same widget is now a child in the outer layout and the container of the inner one. The
  // outer page gets its size from the inner constraints: 5 + 50 + 5 = 60 wide and 20 high.
  Page inner(inner_widget);
  auto* label = inner.add<QWidget>("label");
  inner.install("H:|-(5)-[label(50)]-(5)-|");
  inner.install("V:|-(0)-[label(20)]-(0)-|");
  outer.install("H:|-[inner]");
  outer.install("V:|-[inner]");

  outer.lay_out(300, 200);
  EXPECT_EQ(inner_widget->geometry(), QRect(20, 20, 60, 20));
  EXPECT_EQ(label->geometry(), QRect(5, 0, 50, 20));

  // Its required size outranks what the outer page would like.
  outer.install("V:[inner(<=10@900)]");
  outer.install("H:[inner(>=100)]");
  outer.lay_out(300, 200);
  // The height limit of 10 has priority 900 and loses to the required inner height of 20. The
  // width may grow from 60 to 100.
  EXPECT_EQ(inner_widget->geometry(), QRect(20, 20, 100, 20));
  inner.layout->activate();
  EXPECT_EQ(label->geometry(), QRect(5, 0, 50, 20));
}

TEST(ConstraintLayout, ReadsLeadingAndTrailingInTheContainersDirection) {
  Page page;
  // Leading now means the right edge, so a margin of 10 puts the box at 200 - 10 - 50 = 140.
  page.container->setLayoutDirection(Qt::RightToLeft);
  auto* box = page.add<QWidget>("box");
  page.install("H:|-(10)-[box(50)]");
  page.install("V:|[box(30)]");
  page.lay_out(200, 100);
  EXPECT_EQ(box->geometry(), QRect(140, 0, 50, 30));
}

// Both widths are required and cannot hold together. The one installed later is given up, so the
// box stays 50 wide.
TEST(ConstraintLayout, ReportsABrokenConstraintOnStandardOutput) {
  Page page;
  page.container->setObjectName("page");
  auto* box = page.add<QWidget>("box");
  page.install("H:|[box(50)]");
  page.install("H:[box(60)]");
  page.install("V:|[box(10)]");
  ::testing::internal::CaptureStdout();
  page.lay_out(200, 100);
  // The whole output is compared, so the conflict must be reported exactly once, although the
  // container is shown, resized and laid out.
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(output,
            "Unable to simultaneously satisfy the constraints of 'page': breaking box.width == "
            "60\n");
  EXPECT_EQ(box->geometry(), QRect(0, 0, 50, 10));
}

TEST(ConstraintLayout, ConstraintsLeaveWithTheirWidget) {
  Page page;
  auto* a = page.add<QWidget>("a");
  auto* b = page.add<QWidget>("b");
  auto* c = page.add<QWidget>("c");
  page.install("H:|-[a]-[b]-[c]-|");
  page.install("V:|[a][b][c]");
  // The row gives four constraints, two edges and two gaps, and the column gives three, as it has
  // no bottom edge.
  ASSERT_EQ(page.item().constraints().size(), 7u);

  // Leaving the container is enough: the four constraints that name a go, and three that relate b,
  // c and the container remain. The widget has no parent now, so the test deletes it itself, which
  // changes nothing further.
  a->setParent(nullptr);
  EXPECT_EQ(page.item().constraints().size(), 3u);
  delete a;
  EXPECT_EQ(page.item().constraints().size(), 3u);
  // The remaining three all name c, so deleting it empties the list, and b can then be placed
  // afresh.
  delete c;
  EXPECT_TRUE(page.item().constraints().empty());
  page.install("V:|-(7)-[b]");
  page.lay_out(300, 100);
  EXPECT_EQ(b->geometry().y(), 7);
}

// A view class of the layer above: the widget is its own layout item, without registration.
class ItemWidget : public QWidget, public LayoutItem {
 public:
  explicit ItemWidget(QWidget* parent) : QWidget(parent) {
    set_translates_autoresizing_mask_into_constraints(false);
  }
  std::string layout_name() const override { return "item_widget"; }
  // The superview is looked up through the parent widget, so the item follows its place in the Qt
  // tree and stores no second pointer.
  LayoutItem* layout_superview() const override {
    return ConstraintLayout::layout_item(parentWidget());
  }
  LayoutSize intrinsic_content_size() const override { return {70, 15}; }
};

// Both lookups must return the widget itself and not a wrapper, or constraints could name two
// different items for one widget. Its place follows from its intrinsic size: x = 100 - 4 - 70 =
// 26.
TEST(ConstraintLayout, FindsWidgetsThatAreLayoutItemsThemselves) {
  Page page;
  auto* view = new ItemWidget(page.container);
  EXPECT_EQ(ConstraintLayout::layout_item(view), view);
  EXPECT_EQ(WidgetLayoutItem::of(view), view);
  page.item().add_constraints(
      {LayoutConstraint::create(view, A::trailing, R::equal, &page.item(), A::trailing, 1, -4),
       LayoutConstraint::create(view, A::top, R::equal, &page.item(), A::top, 1, 6)});
  page.lay_out(100, 50);
  EXPECT_EQ(view->geometry(), QRect(26, 6, 70, 15));
}

}  // namespace
}  // namespace brivane
