// The view factory's creators and defaults, and stack-view gravity.

#include <gtest/gtest.h>

#include "lib/qv-managednsview/view/qv_managed_stack_view.h"
#include "lib/qv-managednsview/view/qv_radio_button_group.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/box.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/matrix.h"
#include "platform/ui/pop_up_button.h"
#include "platform/ui/progress_indicator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "toolkit_support.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// A view with a creator of its own.
class PointerRow : public QVManagedView {
  BRIVANE_CLASS_NAME(PointerRow)
 public:
  // The factory asks for a creator by the name "create_" plus the viewtype, so a class adds a view
  // type by answering to one more name. Other names must go on to the base class, or this class
  // would lose the built-in types.
  ViewCreator find_creator(const std::string& name) override {
    if (name == "create_page_pointer") {
      // The creator ignores the record and returns a bare image view. The factory attaches the
      // name and the capability afterwards.
      return [](const Value&) { return std::make_shared<ImageView>(Rect(0, 0, 8, 8)); };
    }
    return QVManagedView::find_creator(name);
  }
};

}  // namespace

// Builds every type in the table from much the same record and pairs it with a check of a property
// typical of the control. Most checks cast to a reference, so a control of the wrong class throws
// std::bad_cast instead of returning false.
TEST(QVViewFactory, EveryViewTypeBuildsItsControl) {
  auto page = make_page();
  const std::vector<std::pair<const char*, std::function<bool(View&)>>> table{
      {"label", [](View& v) { return !dynamic_cast<TextField&>(v).is_editable(); }},
      {"checkbox",
       [](View& v) { return dynamic_cast<Button&>(v).button_type() == ButtonType::checkbox; }},
      {"slider", [](View& v) { return dynamic_cast<Slider&>(v).max_value() == 20; }},
      {"textfield", [](View& v) { return dynamic_cast<TextField&>(v).is_editable(); }},
      {"pathfield", [](View& v) { return dynamic_cast<TextField&>(v).is_editable(); }},
      {"popupbutton", [](View& v) { return dynamic_cast<PopUpButton&>(v).number_of_items() == 2; }},
      {"radiobutton",
       [](View& v) { return dynamic_cast<Matrix&>(v).mode() == Matrix::Mode::radio; }},
      {"radiobuttongroup",
       [](View& v) { return dynamic_cast<QVRadioButtonGroup&>(v).cells().size() == 2; }},
      {"checkboxgroup",
       [](View& v) {
         // Both group types build a QVRadioButtonGroup, so the button type is what tells them
         // apart.
         return dynamic_cast<QVRadioButtonGroup&>(v).button_type() == ButtonType::checkbox;
       }},
      {"button", [](View& v) { return dynamic_cast<Button&>(v).title() == "T"; }},
      {"imageview", [](View& v) { return v.frame() == Rect(0, 0, 16, 16); }},
      {"button_pane", [](View& v) { return dynamic_cast<QVManagedStackView*>(&v) != nullptr; }},
      {"confirm_button_pane",
       [](View& v) { return dynamic_cast<QVManagedStackView&>(v).get_view("submit") != nullptr; }},
      {"stack_view",
       [](View& v) {
         // The record has no gravity, so trailing is the default.
         return dynamic_cast<QVManagedStackView&>(v).gravity() == StackGravity::trailing;
       }},
      {"horizontal_line",
       [](View& v) { return dynamic_cast<Box&>(v).box_type() == Box::Type::separator; }},
      {"progress_bar",
       [](View& v) { return dynamic_cast<ProgressIndicator&>(v).max_value() == 100; }},
  };
  for (const auto& [type, check] : table) {
    std::shared_ptr<View> view;
    // What a creator prints is captured and dropped here; the view leaves the lambda through the
    // captured variable.
    stdout_of([&] {
      view = page->create_view_from_config(Value(
          rec({{"viewtype", type},
               {"var_title", type},
               {"ui_title", "T"},
               {"options",
                make_list({rec({{"ui_title", "one"}, {"tag", 1}, {"var_title", "one"}}),
                           rec({{"ui_title", "two"}, {"tag", 2}, {"var_title", "two"}})})}})));
    });
    // This must stop the test, since the next lines dereference the view.
    ASSERT_NE(view, nullptr) << type;
    EXPECT_TRUE(check(*view)) << type;
    EXPECT_TRUE(QVManagedNSView::is_managed(*view)) << type;
    // Panes take the capability on by class: their creator configures them, not the factory,
    // so they keep a generated name.
    const std::string name = QVManagedNSView::managed(*view)->var_title();
    if (dynamic_cast<QVManagedStackView*>(view.get())) {
      EXPECT_EQ(name, generated_view_name(*view));
    } else {
      EXPECT_EQ(name, type);
    }
  }
}

// An empty record is enough: the type falls back to label, the title to an empty text and the
// action to handle_notification:. The target is the page whose factory was called.
TEST(QVViewFactory, RecordWithoutViewTypeIsALabelAimedAtTheOwner) {
  auto page = make_page();
  auto view = page->create_view_from_config(Value(rec({})));
  auto& label = dynamic_cast<TextField&>(*view);
  EXPECT_EQ(label.string_value(), "");
  EXPECT_EQ(label.action(), "handle_notification:");
  EXPECT_EQ(label.target(), page.get());
}

// An unknown type is no error. The factory prints the creator name it looked for together with the
// record, then builds a label.
TEST(QVViewFactory, UnknownViewTypeWritesTheDiagnosticAndBuildsALabel) {
  auto page = make_page();
  std::shared_ptr<View> view;
  const std::string out = stdout_of([&] {
    view = page->create_view_from_config(
        Value(rec({{"viewtype", "page_pointer"}, {"ui_title", "x"}})));
  });
  EXPECT_EQ(out.rfind("QVManagedView undefined create_page_pointer for config: \n{", 0), 0u) << out;
  EXPECT_NE(dynamic_cast<TextField*>(view.get()), nullptr);
  const std::string nil_type = stdout_of([&] {
    // A viewtype that is present but nil does not fall back to the default type in silence, as a
    // missing one does. The name looked for is then just "create_".
    page->create_view_from_config(Value(rec({{"viewtype", Value()}})));
  });
  EXPECT_EQ(nil_type.rfind("QVManagedView undefined create_ for config: ", 0), 0u);

  // The type that was unknown to the page is found here, because this class answers to
  // create_page_pointer.
  PointerRow row;
  auto pointer =
      row.create_view_from_config(Value(rec({{"viewtype", "page_pointer"}, {"var_title", "p"}})));
  EXPECT_NE(dynamic_cast<ImageView*>(pointer.get()), nullptr);
  // The creator never saw to the name, so "p" shows that the factory configured the view from the
  // record.
  EXPECT_EQ(QVManagedNSView::managed(*pointer)->var_title(), "p");
}

// The factory supplies its general default for value before the text field's creator runs, so the
// creator finds a value and does not use its own "Enter text here". That text appears only when
// the creator is called directly.
TEST(QVViewFactory, GenericValueDefaultWinsOverTheTextFieldsOwn) {
  auto page = make_page();
  auto through_factory = page->create_view_from_config(Value(rec({{"viewtype", "textfield"}})));
  EXPECT_EQ(dynamic_cast<TextField&>(*through_factory).string_value(), "defstr");
  auto direct = page->create_textfield(Value(rec({})));
  EXPECT_EQ(dynamic_cast<TextField&>(*direct).string_value(), "Enter text here");
  // A creator alone only builds the control; attaching the capability is the factory's step.
  EXPECT_FALSE(QVManagedNSView::is_managed(*direct));

  // A QVViewConfig record gives the same view as its map.
  auto wrapped = page->create_view_from_config(
      Value(QVViewConfig::initialize(rec({{"viewtype", "textfield"}, {"value", "v"}}))));
  EXPECT_EQ(dynamic_cast<TextField&>(*wrapped).string_value(), "v");
}

TEST(QVViewFactory, ButtonPanesEnableTheirPartsAsTheRecordSays) {
  auto page = make_page();
  auto buttons = make_list({rec({{"viewtype", "button"}, {"var_title", "ok"}})});
  // nil stands for a record without the key and false for a record that switches the parts off.
  for (const Value& enabled : {Value(), Value(false)}) {
    auto record = rec({{"viewtype", "button_pane"}, {"views", buttons}});
    // For nil the key is left out altogether, because a key that is present with nil can count as
    // a given value, as it does for an action.
    if (!enabled.is_nil()) record->set(Symbol("enabled"), enabled);
    auto view = page->create_view_from_config(Value(record));
    auto& pane = dynamic_cast<QVManagedStackView&>(*view);
    // is_nil() doubles as the expected state: a missing key gives true, an explicit false gives
    // false.
    EXPECT_EQ(dynamic_cast<Control&>(*pane.get_view("ok")).is_enabled(), enabled.is_nil());
    EXPECT_EQ(pane.gravity_of(*pane.get_view("ok")), std::optional(StackGravity::trailing));
  }
}

// The pane has a cancel and a submit button whatever the record says. An action from the record is
// used as given and without a target, while a button without one gets the default action.
TEST(QVViewFactory, ConfirmPaneWiresTheGivenActionsOnly) {
  auto page = make_page();
  auto view = page->create_view_from_config(
      Value(rec({{"viewtype", "confirm_button_pane"}, {"cancel_action", "cancel_sheet:"}})));
  auto& pane = dynamic_cast<QVManagedStackView&>(*view);
  auto& cancel = dynamic_cast<Button&>(*pane.get_view("cancel"));
  auto& submit = dynamic_cast<Button&>(*pane.get_view("submit"));
  EXPECT_EQ(cancel.title(), "Cancel");
  EXPECT_EQ(submit.title(), "Apply");
  EXPECT_EQ(cancel.action(), "cancel_sheet:");
  EXPECT_EQ(cancel.target(), nullptr);
  EXPECT_EQ(submit.action(), "handle_notification:");
  // The default target is the pane itself and not the page, so the submit button reports to the
  // pane first.
  EXPECT_EQ(submit.target(), &pane);
}

TEST(QVViewFactory, StackViewTakesOrientationAndGravityFromTheRecord) {
  auto page = make_page();
  auto plain = page->create_view_from_config(Value(rec({{"viewtype", "stack_view"}})));
  EXPECT_EQ(dynamic_cast<StackView&>(*plain).orientation(), Orientation::horizontal);
  // The table above finds trailing for a record without gravity, so bottom and trailing name the
  // same area. In the same way 1 is top here and leading in the gravity test below.
  EXPECT_EQ(dynamic_cast<QVManagedStackView&>(*plain).gravity(), stack_gravity_bottom);
  auto column = page->create_view_from_config(
      Value(rec({{"viewtype", "stack_view"}, {"orientation", 1}, {"gravity", 1}})));
  EXPECT_EQ(dynamic_cast<StackView&>(*column).orientation(), Orientation::vertical);
  EXPECT_EQ(dynamic_cast<QVManagedStackView&>(*column).gravity(), stack_gravity_top);
}

// A key that is present with nil counts as given and keeps the default out. The action then reads
// back as an empty text; without the key it would be handle_notification:.
TEST(QVViewFactory, ExplicitNilActionWinsOverTheDefault) {
  auto page = make_page();
  auto view =
      page->create_view_from_config(Value(rec({{"viewtype", "checkbox"}, {"action", Value()}})));
  EXPECT_EQ(dynamic_cast<Button&>(*view).action(), "");
}

TEST(QVViewFactory, CreateViewsRefusesAnythingButAList) {
  auto page = make_page();
  EXPECT_TRUE(page->create_views(Value(make_list())).empty());
  std::string out;
  try {
    out = stdout_of([&] { page->create_views(Value(rec({}))); });
    FAIL() << "no error";
  } catch (const TypeError& e) {
    // The error leaves stdout_of before it can return the text, so out was not assigned and the
    // capture is still running. Fetching the text here also ends the capture, which the next one
    // needs, since only one can run at a time.
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.message(), "Expected Array, received Record");
  }
  // The message is both printed, with a line break, and thrown.
  EXPECT_EQ(out, "Expected Array, received Record\n");
  EXPECT_THROW(page->create_view_from_config(Value()), TypeError);
}

// The pane reads its gravity at the moment a view is added. Changing it to 1 later sends the third
// view to the leading area and leaves the first two where they are.
TEST(QVNSStackView, GravityDecidesTheAreaOfLaterViewsOnly) {
  auto pane = QVManagedStackView::make();
  auto first = std::make_shared<View>();
  auto second = std::make_shared<View>();
  auto third = std::make_shared<View>();
  // The qualified call selects the module's own set_gravity with a Value. With nil the gravity is
  // trailing.
  pane->QVNSStackViewModule::set_gravity(Value());
  pane->add_subview(first);
  EXPECT_EQ(pane->gravity(), StackGravity::trailing);
  pane->add_subview(second);
  pane->QVNSStackViewModule::set_gravity(Value(1));
  pane->add_subview(third);
  EXPECT_EQ(pane->views_in_gravity(StackGravity::trailing), (ViewList{first, second}));
  EXPECT_EQ(pane->views_in_gravity(StackGravity::leading), (ViewList{third}));
}

TEST(QVNSStackView, ContainedSubviewInGravityRegistersFirst) {
  auto pane = QVManagedStackView::make();
  auto view = std::make_shared<View>();
  // The name is registered before the view enters the stack, so a refused name leaves the stack
  // empty.
  EXPECT_THROW(pane->add_contained_subview_in_gravity(view, "", StackGravity::center), Error);
  EXPECT_TRUE(pane->views().empty());
  pane->add_contained_subview_in_gravity(view, "middle", StackGravity::center);
  EXPECT_EQ(pane->get_view("middle"), view);
  EXPECT_EQ(pane->gravity_of(*view), std::optional(StackGravity::center));
  // The gravity passed along applies to this one view; later ones still go to the pane's own.
  EXPECT_EQ(pane->gravity(), StackGravity::trailing);
}
