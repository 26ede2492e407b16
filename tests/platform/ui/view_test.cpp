#include "platform/ui/view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "ui_test_support.h"

using namespace brivane;
using brivane::test::part;

namespace {

std::vector<View*> list_of(const View& view) {
  std::vector<View*> out;
  for (const auto& v : view.subviews()) out.push_back(v.get());
  return out;
}

}  // namespace

TEST(ViewTree, SubviewsKeepTheirOrderAndQtParentsFollow) {
  auto parent = std::make_shared<View>();
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>(),
       d = std::make_shared<View>();
  parent->add_subview(a);
  parent->add_subview(b);
  parent->add_subview(c);
  EXPECT_EQ(list_of(*parent), (std::vector<View*>{a.get(), b.get(), c.get()}));

  parent->add_subview(a);  // again: moves to the end
  EXPECT_EQ(list_of(*parent), (std::vector<View*>{b.get(), c.get(), a.get()}));
  parent->insert_subview(d, 0);
  EXPECT_EQ(list_of(*parent), (std::vector<View*>{d.get(), b.get(), c.get(), a.get()}));

  b->remove_from_superview();
  EXPECT_EQ(list_of(*parent), (std::vector<View*>{d.get(), c.get(), a.get()}));
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_EQ(b->widget()->parentWidget(), nullptr);
  EXPECT_EQ(a->superview(), parent.get());
  EXPECT_EQ(a->widget()->parentWidget(), parent->widget());

  // A view added elsewhere leaves its former superview.
  auto other = std::make_shared<View>();
  other->add_subview(c);
  EXPECT_EQ(list_of(*parent), (std::vector<View*>{d.get(), a.get()}));
  EXPECT_EQ(c->superview(), other.get());
  EXPECT_EQ(c->widget()->parentWidget(), other->widget());

  EXPECT_THROW(parent->add_subview(parent), Error);
  a->add_subview(b);
  EXPECT_THROW(b->add_subview(parent), Error);  // an ancestor
  EXPECT_TRUE(b->is_descendant_of(*parent));
}

TEST(ViewTree, SuperviewOwnsItsSubviews) {
  auto parent = std::make_shared<View>();
  std::weak_ptr<View> weak;
  {
    auto child = std::make_shared<View>();
    weak = child;
    parent->add_subview(child);
  }
  EXPECT_FALSE(weak.expired());
  weak.lock()->remove_from_superview();
  EXPECT_TRUE(weak.expired());

  // A subview held elsewhere outlives its superview and can be used again.
  auto held = std::make_shared<View>(Rect(1, 2, 30, 40));
  parent->add_subview(held);
  parent.reset();
  EXPECT_EQ(held->superview(), nullptr);
  EXPECT_EQ(held->widget()->parentWidget(), nullptr);
  auto next = std::make_shared<View>();
  next->add_subview(held);
  EXPECT_EQ(held->frame(), Rect(1, 2, 30, 40));
}

TEST(ViewTree, ObserversHearOfSubviewChanges) {
  auto parent = std::make_shared<View>();
  int changes = 0;
  Token token = parent->observe_key("subviews", [&](Object&, const std::string&) { ++changes; });
  auto child = std::make_shared<View>();
  parent->add_subview(child);
  child->remove_from_superview();
  EXPECT_EQ(changes, 2);
}

TEST(ViewGeometry, FramesAndBoundsReadBackWhatWasSet) {
  auto parent = std::make_shared<View>(Rect(0, 0, 300, 200));
  auto view = std::make_shared<View>();
  EXPECT_EQ(view->frame(), Rect());
  parent->add_subview(view);
  view->set_frame(Rect(10.5, 20.25, 100, 17.5));
  EXPECT_EQ(view->frame(), Rect(10.5, 20.25, 100, 17.5));
  // Qt shows it on whole pixels.
  EXPECT_EQ(view->widget()->geometry(), QRect(11, 20, 100, 18));
  EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 17.5));

  view->set_bounds(Rect(5, 5, 50, 60));
  EXPECT_EQ(view->bounds(), Rect(5, 5, 50, 60));
  EXPECT_EQ(view->frame(), Rect(10.5, 20.25, 50, 60));

  // A frame that Qt changed (a layout did) reads as Qt shows it.
  view->widget()->setGeometry(1, 2, 3, 4);
  EXPECT_EQ(view->frame(), Rect(1, 2, 3, 4));
  EXPECT_EQ(value_from_rect(view->frame()), view->value_for_key("frame"));
}

TEST(ViewGeometry, AutoresizedSubviewsFollowTheSuperview) {
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto stretching = std::make_shared<View>(Rect(10, 10, 80, 20));
  stretching->set_autoresizing_mask(autoresizing::width_sizable | autoresizing::min_y_margin);
  auto pinned = std::make_shared<View>(Rect(10, 50, 20, 20));
  pinned->set_autoresizing_mask(autoresizing::min_x_margin | autoresizing::min_y_margin);
  auto constrained = std::make_shared<View>(Rect(0, 0, 10, 10));
  constrained->set_autoresizing_mask(autoresizing::width_sizable);
  constrained->set_translates_autoresizing_mask_into_constraints(false);
  parent->add_subview(stretching);
  parent->add_subview(pinned);
  parent->add_subview(constrained);

  parent->set_frame_size(Size{200, 150});
  EXPECT_EQ(stretching->frame(), Rect(10, 60, 180, 20));  // top margin took the growth
  EXPECT_EQ(pinned->frame(), Rect(110, 100, 20, 20));     // stays at right and bottom
  EXPECT_EQ(constrained->frame(), Rect(0, 0, 10, 10));    // left to constraint layout
}

TEST(ViewLayoutHooks, DefaultsAndIntrinsicSizes) {
  auto plain = std::make_shared<View>();
  EXPECT_TRUE(plain->translates_autoresizing_mask_into_constraints());
  EXPECT_EQ(plain->content_hugging_priority(Orientation::horizontal), 250);
  EXPECT_EQ(plain->content_hugging_priority(Orientation::vertical), 250);
  EXPECT_EQ(plain->content_compression_resistance_priority(Orientation::horizontal), 750);
  EXPECT_EQ(plain->content_compression_resistance_priority(Orientation::vertical), 750);
  EXPECT_EQ(plain->intrinsic_content_size(), (Size{no_intrinsic_metric, no_intrinsic_metric}));

  plain->set_content_hugging_priority(251, Orientation::vertical);
  EXPECT_EQ(plain->content_hugging_priority(Orientation::vertical), 251);
  EXPECT_EQ(plain->content_hugging_priority(Orientation::horizontal), 250);

  auto button = std::make_shared<Button>("Go");
  const Size small = button->intrinsic_content_size();
  EXPECT_GT(small.width, 0);
  EXPECT_GT(small.height, 0);
  int invalidations = 0;
  Token token = button->observe_key("intrinsic_content_size",
                                    [&](Object&, const std::string&) { ++invalidations; });
  button->set_title("A much longer title than before");
  EXPECT_GE(invalidations, 1);
  EXPECT_GT(button->intrinsic_content_size().width, small.width);
}

TEST(ViewAppearance, ToolTipAndAccessibilityLabelAreClearedByNil) {
  auto button = std::make_shared<Button>("Apply");
  auto* face = part<QAbstractButton>(*button);
  ASSERT_NE(face, nullptr);

  button->set_tool_tip("Apply the paths");
  button->set_accessibility_label("Apply");
  EXPECT_EQ(button->tool_tip(), Value("Apply the paths"));
  EXPECT_EQ(face->toolTip(), "Apply the paths");
  EXPECT_EQ(face->accessibleName(), "Apply");

  button->set_tool_tip(Value());
  button->set_accessibility_label(Value());
  EXPECT_TRUE(button->tool_tip().is_nil());
  EXPECT_TRUE(button->accessibility_label().is_nil());
  EXPECT_TRUE(face->toolTip().isEmpty());
  EXPECT_TRUE(face->accessibleName().isEmpty());

  // Other values show as text; the empty text is kept as a text.
  button->set_tool_tip(3);
  EXPECT_EQ(button->tool_tip(), Value("3"));
  button->set_tool_tip("");
  EXPECT_EQ(button->tool_tip(), Value(""));

  // A face made later (another button type) carries the label over.
  button->set_accessibility_label("Kept");
  button->set_button_type(ButtonType::checkbox);
  EXPECT_EQ(part<QAbstractButton>(*button)->accessibleName(), "Kept");

  auto plain = std::make_shared<View>();
  plain->set_tool_tip("plain");
  EXPECT_EQ(plain->widget()->toolTip(), "plain");
}

TEST(ViewAppearance, EnabledAndHiddenStates) {
  auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
  auto field = std::make_shared<TextField>("x");
  parent->add_subview(field);
  EXPECT_TRUE(field->is_enabled());
  field->set_enabled(false);
  EXPECT_FALSE(field->is_enabled());
  EXPECT_FALSE(field->widget()->isEnabled());
  EXPECT_EQ(field->value_for_key("enabled"), Value(false));
  field->set_value_for_key("enabled", true);
  EXPECT_TRUE(field->is_enabled());

  field->set_hidden(true);
  EXPECT_TRUE(field->widget()->isHidden());
  field->set_hidden(false);
  EXPECT_FALSE(field->widget()->isHidden());
  // A hidden view stays hidden when it moves.
  field->set_hidden(true);
  auto other = std::make_shared<View>();
  other->add_subview(field);
  EXPECT_TRUE(field->widget()->isHidden());
}

TEST(ViewTree, ViewForWidgetFindsTheOwningView) {
  auto button = std::make_shared<Button>("Go");
  EXPECT_EQ(View::view_for_widget(part<QAbstractButton>(*button)), button.get());
  EXPECT_EQ(View::view_for_widget(button->widget()), button.get());
  QWidget stray;
  EXPECT_EQ(View::view_for_widget(&stray), nullptr);
}

// A control whose face is made anew (a check box moving its box to the left) must not leave its
// old face's accessibility interface cached: the new face, often at the old one's address, would
// be answered with a dead interface and vanish from a screen reader's view.
TEST(ViewFaces, AMadeAnewFaceLeavesNoDeadAccessibilityInterfaceBehind) {
  auto box = Button::checkbox("Copy files that cannot be converted");
  QWidget* old_face = box->widget()->findChild<QAbstractButton*>();
  QAccessibleInterface* old_iface = QAccessible::queryAccessibleInterface(old_face);
  ASSERT_NE(old_iface, nullptr);
  const QAccessible::Id old_id = QAccessible::uniqueId(old_iface);
  box->set_image_position(ImagePosition::image_left);
  EXPECT_EQ(QAccessible::accessibleInterface(old_id), nullptr);
  auto* new_face = box->widget()->findChild<QAbstractButton*>();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(new_face);
  ASSERT_NE(iface, nullptr);
  EXPECT_TRUE(iface->isValid());
  EXPECT_EQ(iface->object(), new_face);
  EXPECT_EQ(box->accessible_name(), "Copy files that cannot be converted");
}
