// The disclosure triangle and the inspector title bar: real clicks on the triangle's face and
// real mouse-ups on the bar, relayed to the views that hold them.

#include "inspector_support.h"
#include "lib/qv-managednsview/qv_inspector/qv_disclose_triangle.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_titlebar.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::test;

using TriangleTest = InspectorWindowTest;
using TitlebarTest = InspectorWindowTest;

TEST_F(TriangleTest, NewTriangleIsOnTitlelessAndItsOwnTarget) {
  // A triangle without a holder or window, so these values come from construction alone.
  QVDiscloseTriangle triangle;
  EXPECT_EQ(triangle.state(), Button::state_on);
  EXPECT_EQ(triangle.title(), "");
  EXPECT_EQ(triangle.bezel_style(), BezelStyle::disclosure);
  EXPECT_EQ(triangle.button_type(), ButtonType::push_on_push_off);
  // Being its own target, the triangle receives its own click through disclosure_clicked: and
  // passes the request on from there.
  EXPECT_EQ(triangle.target(), &triangle);
  EXPECT_EQ(triangle.action(), "disclosure_clicked:");
  EXPECT_TRUE(QVManagedNSView::is_managed(triangle));
  EXPECT_EQ(triangle.frame(), Rect());

  // configure puts the state back to on, so calling it on a triangle in use discards a collapsed
  // state.
  triangle.set_state(Button::state_off);
  triangle.configure();
  EXPECT_EQ(triangle.state(), Button::state_on);
}

TEST_F(TriangleTest, ClicksFlipTheStateAndAskTheHolder) {
  // The holder must be the triangle's superview, because that is where the request goes.
  auto holder = place(std::make_shared<OneFlagHolder>(), Rect(10, 10, 60, 30));
  auto triangle = place(std::make_shared<QVDiscloseTriangle>(), Rect(5, 5, 12, 12), holder.get());

  click_face(*triangle);
  EXPECT_EQ(triangle->state(), Button::state_off);
  click_face(*triangle);
  EXPECT_EQ(triangle->state(), Button::state_on);
  // The flag says whether to hide: the click that turns the triangle off sends true, the one that
  // turns it on again sends false.
  EXPECT_EQ(holder->flags, (std::vector<bool>{true, false}));

  // State set from code tells no one.
  triangle->set_state(Button::state_off);
  EXPECT_EQ(holder->flags.size(), 2u);
}

TEST_F(TriangleTest, ActionFromCodeSendsTheMeaningOfTheCurrentState) {
  auto holder = std::make_shared<OneFlagHolder>();
  auto triangle = std::make_shared<QVDiscloseTriangle>();
  holder->add_subview(triangle);
  // Only the on state means shown; off and mixed both ask for hidden content.
  const struct {
    int state;
    bool allows_mixed;
    bool hidden;
  } cases[] = {{Button::state_on, false, false},
               {Button::state_off, false, true},
               {Button::state_mixed, true, true}};
  for (const auto& c : cases) {
    holder->flags.clear();
    // Mixed has to be allowed before it is set, so this line comes before set_state.
    triangle->set_allows_mixed_state(c.allows_mixed);
    triangle->set_state(c.state);
    // The sender makes no difference, be it nil or some text, and the holder's answer comes back
    // as the result.
    for (const Value& sender : {Value(), Value("someone")}) {
      EXPECT_EQ(triangle->disclosure_clicked(sender), Value("answer"));
    }
    // Unlike a real click, a call from code reports the state without flipping it.
    EXPECT_EQ(triangle->state(), c.state);
    EXPECT_EQ(holder->flags, (std::vector<bool>{c.hidden, c.hidden})) << c.state;
  }
}

TEST_F(TriangleTest, WithoutAHolderThatAnswersAClickChangesOnlyTheState) {
  // A plain view has no toggle_content: selector. The button still flips, and the unanswered
  // request raises nothing.
  auto plain = place(std::make_shared<View>(), Rect(10, 10, 60, 30));
  auto triangle = place(std::make_shared<QVDiscloseTriangle>(), Rect(5, 5, 12, 12), plain.get());
  click_face(*triangle);
  EXPECT_EQ(triangle->state(), Button::state_off);
  // With no superview at all the result is nil.
  EXPECT_TRUE(QVDiscloseTriangle().disclosure_clicked(Value()).is_nil());
}

TEST_F(TitlebarTest, CreateWithTitleShowsItsTextEverywhere) {
  // A title that is not text is converted, and nil gives an empty title instead of the default
  // one.
  const struct {
    Value title;
    std::string text;
  } cases[] = {{Value("General"), "General"}, {Value(42), "42"}, {Value(), ""}};
  for (const auto& c : cases) {
    auto bar = QVInspectorTitlebar::create_with_title(c.title);
    auto* label = dynamic_cast<TextField*>(bar->get_view(Value("label")).get());
    ASSERT_NE(label, nullptr);
    auto triangle = bar->get_view(Value("disclose_triangle"));
    EXPECT_EQ(bar->ui_title(), c.text);
    EXPECT_EQ(label->string_value(), c.text);
    // The label and the bar carry the title as both accessibility label and tool tip; the
    // triangle, checked below, carries it as accessibility label only.
    for (View* view : {static_cast<View*>(label), static_cast<View*>(bar.get())}) {
      EXPECT_EQ(view->accessibility_label(), Value(c.text));
      EXPECT_EQ(view->tool_tip(), Value(c.text));
    }
    EXPECT_EQ(triangle->accessibility_label(), Value(c.text));
    EXPECT_TRUE(triangle->tool_tip().is_nil());
    EXPECT_FALSE(bar->is_content_hidden());
    EXPECT_EQ(bar->disclose_triangle()->state(), Button::state_on);
  }
}

TEST_F(TitlebarTest, PlainBarHasItsDefaultTitleSemiboldLabelAndTwoParts) {
  // Built without create_with_title, the bar shows its default title.
  QVInspectorTitlebar bar;
  EXPECT_EQ(bar.ui_title(), "default_titlebar");
  auto* label = dynamic_cast<TextField*>(bar.get_view(Value("label")).get());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string_value(), "default_titlebar");
  EXPECT_FALSE(label->is_editable());
  ASSERT_NE(label->font(), nullptr);
  EXPECT_EQ(label->font()->weight(), FontWeight::semibold);
  EXPECT_EQ(label->font()->point_size(), Font::system_font_size);
  ASSERT_EQ(bar.subviews().size(), 2u);
  // The label is added first and the triangle second; code that goes through subviews by index
  // depends on this order.
  EXPECT_EQ(bar.subviews()[0], bar.get_view(Value("label")));
  EXPECT_EQ(bar.subviews()[1], bar.disclose_triangle());

  // A later title replaces the earlier one in the label, the tool tip and the triangle alike.
  bar.set_ui_title(Value("First"));
  bar.set_ui_title(Value("Second"));
  EXPECT_EQ(label->string_value(), "Second");
  EXPECT_EQ(bar.tool_tip(), Value("Second"));
  EXPECT_EQ(bar.disclose_triangle()->accessibility_label(), Value("Second"));
}

TEST_F(TitlebarTest, MouseUpsCollapseAndExpandThroughTheHolder) {
  auto holder = place(std::make_shared<TwoArgumentHolder>(), Rect(10, 10, 300, 40));
  auto bar = place(QVInspectorTitlebar::create_with_title(Value("General")), Rect(0, 0, 300, 20),
                   holder.get());

  // A mouse-up on the bar flips the hidden flag, brings the triangle into step and asks the holder
  // once.
  click_view(*bar, QPoint(200, 10));
  EXPECT_TRUE(bar->is_content_hidden());
  EXPECT_EQ(bar->disclose_triangle()->state(), Button::state_off);
  click_view(*bar->get_view(Value("label")), QPoint(5, 5));  // on the label: the same
  EXPECT_FALSE(bar->is_content_hidden());
  EXPECT_EQ(bar->disclose_triangle()->state(), Button::state_on);
  ASSERT_EQ(holder->requests.size(), 2u);
  // The holder sees the bar as sender, together with the flag as it stands after the flip.
  EXPECT_EQ(holder->requests[0].sender, bar.get());
  EXPECT_EQ(holder->requests[0].hidden, true);
  EXPECT_EQ(holder->requests[1].hidden, false);

  // A double click (press, release, double-click press, release) is two mouse-ups: the
  // section ends as it was.
  const QPoint at(200, 10);
  // For a widget, mouseDClick sends only the second press, so its release is sent by hand. The
  // first release hides, the second shows, and the count goes from 2 to 4.
  QTest::mouseClick(bar->widget(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(bar->widget(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(bar->widget(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_FALSE(bar->is_content_hidden());
  EXPECT_EQ(holder->requests.size(), 4u);
}

TEST_F(TitlebarTest, TriangleClickIsRelayedAndRelayLeavesTheTriangleAlone) {
  auto holder = place(std::make_shared<TwoArgumentHolder>(), Rect(10, 10, 300, 40));
  auto bar = place(QVInspectorTitlebar::create_with_title(Value("General")), Rect(0, 0, 300, 20),
                   holder.get());
  // The triangle has already flipped itself when its request reaches the bar. The single request
  // shows that the same click is not also taken as a mouse-up on the bar, which would undo it.
  click_face(*bar->disclose_triangle());
  EXPECT_TRUE(bar->is_content_hidden());
  ASSERT_EQ(holder->requests.size(), 1u);
  EXPECT_EQ(holder->requests[0].sender, bar.get());
  EXPECT_EQ(holder->requests[0].hidden, true);

  // The triangle is put out of step on purpose. The one-argument toggle_content, the road a
  // triangle's click takes, stores the flag and tells the holder but does not write the triangle's
  // state; a mouse-up on the bar does.
  bar->disclose_triangle()->set_state(Button::state_on);
  bar->toggle_content(true);
  EXPECT_TRUE(bar->is_content_hidden());
  EXPECT_EQ(bar->disclose_triangle()->state(), Button::state_on);
  EXPECT_EQ(holder->requests.back().hidden, true);
}

TEST_F(TitlebarTest, LayoutPutsTheTriangleAndLabelInTheirPlaces) {
  auto bar = place(QVInspectorTitlebar::create_with_title(Value("General")), Rect(0, 0, 320, 20));
  // The frames read next are the ones that layout assigns.
  lay_out(*bar);
  const Rect triangle = bar->disclose_triangle()->frame();
  const Rect label = bar->get_view(Value("label"))->frame();
  EXPECT_EQ(triangle, Rect(10, 5, 9, 9));
  EXPECT_EQ(label.origin.y, 0);
  EXPECT_EQ(label.size.height, 20);
  EXPECT_GE(label.size.width, 100);
  // The label begins 8 points after the triangle: 10 + 9 + 8 = 27.
  EXPECT_EQ(label.origin.x, triangle.max_x() + 8);
  // The bar's own layout asks for 20 points of height.
  EXPECT_EQ(bar->widget()->sizeHint().height(), 20);
}
