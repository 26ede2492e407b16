// Managed views: attaching the capability, configuration from records, actions, bindings,
// layout fragments and the enable switch.

#include <gtest/gtest.h>

#include "lib/qv-managednsview/model/qv_config_model.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "toolkit_support.h"

using namespace brivane;
using namespace brivane::test;

// The result tells the two cases apart: nil when the capability was attached now, true when it was
// there already. In the second case the new record is ignored, so the name, the tool tip and the
// capability object all stay as the first call left them.
TEST(QVManagedNSView, SecondAttachmentChangesNothing) {
  auto box = Button::checkbox("x");
  EXPECT_TRUE(QVManagedNSView::make_managed_nsview(
                  *box, Value(rec({{"var_title", "first"}, {"ui_title", "First"}})))
                  .is_nil());
  auto* managed = QVManagedNSView::managed(*box);
  EXPECT_EQ(QVManagedNSView::make_managed_nsview(*box, Value(rec({{"var_title", "second"}}))),
            Value(true));
  EXPECT_EQ(managed, QVManagedNSView::managed(*box));
  EXPECT_EQ(managed->var_title(), "first");
  EXPECT_EQ(box->tool_tip(), Value("First"));

  // A view whose class takes the capability on counts as managed from the start.
  auto page = make_page();
  EXPECT_EQ(QVManagedNSView::make_managed_nsview(*page), Value(true));
}

// Attaching without a record still configures the view from the defaults. The tool tip and
// accessibility label set earlier are overwritten with nil, so a caller who wants to keep such
// texts has to pass them in the record.
TEST(QVManagedNSView, PlainViewWithoutRecordIsNamedByTheDefaultsAndWiresNothing) {
  auto view = std::make_shared<View>();
  view->set_tool_tip("old");
  view->set_accessibility_label("old");
  QVManagedNSView::make_managed_nsview(*view);
  auto* managed = QVManagedNSView::managed(*view);
  EXPECT_EQ(managed->var_title(), "qvviewconfig_unnamed_view");
  EXPECT_TRUE(managed->contained_views().empty());
  EXPECT_TRUE(view->tool_tip().is_nil());
  EXPECT_TRUE(view->accessibility_label().is_nil());
  // false means that nothing was wired, as a plain view has no action to set.
  EXPECT_EQ(managed->configure_action(), Value(false));
}

TEST(QVManagedNSView, FactoryControlTakesTitleAsLabelAndTipAndReportsToThePage) {
  auto page = make_page();
  auto box = page->create_view_from_config(Value(
      rec({{"viewtype", "checkbox"}, {"var_title", "rebuild_struct"}, {"ui_title", "Rebuild"}})));
  auto& control = dynamic_cast<Button&>(*box);
  EXPECT_EQ(box->tool_tip(), Value("Rebuild"));
  EXPECT_EQ(box->accessibility_label(), Value("Rebuild"));
  // The record names neither action nor target, so the factory's defaults apply: the control
  // reports to the page that made it.
  EXPECT_EQ(control.action(), "handle_notification:");
  EXPECT_EQ(control.target(), page.get());

  // Without a title the factory's empty one serves; a false label falls back to the title.
  auto plain = page->create_view_from_config(Value(rec({{"viewtype", "button"}})));
  // An empty text is not nil. A bare view attached without the factory gets nil here.
  EXPECT_EQ(plain->tool_tip(), Value(""));
  auto labelled = page->create_view_from_config(Value(rec({{"viewtype", "button"},
                                                           {"ui_title", "T"},
                                                           {"accessibility_label", false},
                                                           {"toolTip", "tip"}})));
  EXPECT_EQ(labelled->accessibility_label(), Value("T"));
  EXPECT_EQ(labelled->tool_tip(), Value("tip"));

  // A label is named by the text it shows, also after the text changed (a status line); an
  // explicit label still wins.
  for (const char* title : {"", "Copying finished."}) {
    auto label = std::dynamic_pointer_cast<TextField>(page->create_view_from_config(
        Value(rec({{"viewtype", "label"}, {"var_title", "status"}, {"ui_title", title}}))));
    // The loop starts once with an empty title and once with a filled one. If the title were
    // stored as a fixed label, the second round would go on answering "Copying finished." after
    // the text changed.
    EXPECT_EQ(label->accessible_name(), title);
    label->set_string_value("3 of 240 documents could not be converted.");
    EXPECT_EQ(label->accessible_name(), "3 of 240 documents could not be converted.");
  }
  auto named =
      page->create_view_from_config(Value(rec({{"viewtype", "label"},
                                               {"ui_title", "/some/path"},
                                               {"accessibility_label", "Target folder"}})));
  EXPECT_EQ(named->accessible_name(), "Target folder");
}

// Follows one change from the control to the observer. The click sends the action to the page,
// which posts a record under its own notification name, with the control's var_title as the key
// and its state as the value.
TEST(QVManagedNSView, ClickedControlPostsItsChangeUnderThePagesName) {
  auto page = make_page();
  page->set_notification_name("config_changed");
  auto box = page->create_view_from_config(
      Value(rec({{"viewtype", "checkbox"}, {"var_title", "rebuild_struct"}})));
  Value posted;
  // The observer must be in place before the click, because posted is read right after it.
  Token token = NotificationCenter::default_center().add_observer(
      "config_changed", nullptr, [&](const Notification& n) { posted = n.object; });
  dynamic_cast<Button&>(*box).perform_click();
  EXPECT_EQ(ValueChangeRecord::key_of(posted), Value("rebuild_struct"));
  // The box starts unchecked, so one click leaves it on, and the state arrives as the number 1.
  EXPECT_EQ(ValueChangeRecord::value_of(posted), Value(1));
}

// With a notification name but neither action nor target, a control is wired to its own
// capability. It can then post its changes without a page or any other owner around it.
TEST(QVManagedNSView, ControlWithOnlyANotificationNameReportsToItself) {
  auto field = std::make_shared<TextField>("abc");
  QVManagedNSView::make_managed_nsview(
      *field, Value(rec({{"var_title", "trg_dir"}, {"notification_name", "config_changed"}})));
  auto* managed = QVManagedNSView::managed(*field);
  EXPECT_EQ(field->action(), "handle_notification:");
  ASSERT_NE(field->target(), nullptr);
  // The target is the object of the capability and not the text field itself, although the two
  // belong together.
  EXPECT_EQ(field->target(), &managed->capability_object());
  Value posted;
  Token token = NotificationCenter::default_center().add_observer(
      "config_changed", nullptr, [&](const Notification& n) { posted = n.object; });
  field->send_action();
  EXPECT_EQ(ValueChangeRecord::key_of(posted), Value("trg_dir"));
  EXPECT_EQ(ValueChangeRecord::value_of(posted), Value("abc"));

  // A plain view with the same record gets nothing wired.
  auto view = std::make_shared<View>();
  QVManagedNSView::make_managed_nsview(*view,
                                       Value(rec({{"notification_name", "config_changed"}})));
  EXPECT_EQ(QVManagedNSView::managed(*view)->configure_action(), Value(false));
}

// The record is applied as a whole: an action without a target sets the target to null, even where
// the button had one before. Keeping a target therefore means naming it in the record.
TEST(QVManagedNSView, ActionWithoutTargetClearsTheTarget) {
  auto button = std::make_shared<Button>("Go");
  button->set_target(button.get());
  QVManagedNSView::make_managed_nsview(*button, Value(rec({{"action", "next_step:"}})));
  EXPECT_EQ(button->action(), "next_step:");
  EXPECT_EQ(button->target(), nullptr);
  // true reports that there was an action to wire, in contrast to the false of a plain view.
  EXPECT_EQ(QVManagedNSView::managed(*button)->configure_action(), Value(true));
}

namespace {

// A model with the single setting trg_dir, which starts as /tmp, for the binding test to follow.
class TargetModel : public QVConfigModel {
  BRIVANE_CLASS_NAME(TargetModel)
 public:
  // While this constructor runs, virtual calls already reach the overrides below. From the
  // constructor of the base class they would reach the base versions, and the default of this
  // class would be missed.
  TargetModel() { init(); }
  RecordRef default_config() override {
    // The setting is an object that holds its value, which is why the binding's key path is
    // trg_dir.value and not trg_dir alone.
    return make_record({{"trg_dir", Value(std::make_shared<QVConfigObject>("string", "/tmp"))}});
  }
  std::optional<std::string> notification_name() const override { return "target_changed"; }
};

}  // namespace

// The binding copies the setting into the field at once, giving /tmp, and again whenever the
// setting changes, giving /home.
TEST(QVManagedNSView, BindingDefaultsToTheValueBindingAndFollowsTheSetting) {
  TargetModel config;
  auto field = std::make_shared<TextField>();
  // The model lives on the stack, so the record only borrows it and must not be used after the
  // test has ended.
  auto description =
      rec({{"toObject", Value::borrowed(&config)}, {"withKeyPath", "trg_dir.value"}});
  QVManagedNSView::make_managed_nsview(*field, Value(rec({{"bind", description}})));
  // The missing binding name is written into the caller's own record, not into a copy. Code that
  // uses one description for several views will find it filled in.
  EXPECT_EQ(description->get(Symbol("binding")), Value("value"));
  EXPECT_EQ(field->string_value(), "/tmp");
  config.set_value_for_key("trg_dir", "/home");
  EXPECT_EQ(field->string_value(), "/home");
  // Ends the binding while the model it observes still exists.
  field->unbind("value");
}

TEST(QVManagedNSView, FragmentsNameTheViewWithItsSize) {
  auto page = make_page();
  auto go_view = page->create_view_from_config(
      Value(rec({{"viewtype", "button"}, {"var_title", "go_button"}})));
  auto* go = QVManagedNSView::managed(*go_view);
  // Without a size the fragment is just the name in brackets. A width then goes into the
  // horizontal fragment only and a height into the vertical one, and a size may be a number or a
  // text with a relation such as >=20.
  EXPECT_EQ(go->h_constraint(), "[go_button]");
  go->set_width(200);
  go->set_height(">=20");
  EXPECT_EQ(go->h_constraint(), "[go_button(200)]");
  EXPECT_EQ(go->v_constraint(), "[go_button(>=20)]");

  auto unnamed_view = page->create_view_from_config(Value(rec({{"var_title", "unnamed_view"}})));
  auto* unnamed = QVManagedNSView::managed(*unnamed_view);
  // The name "unnamed_view" still gives a usable fragment, but h_constraint prints a notice about
  // it. v_constraint does not, and neither does h_constraint for a view with a proper name.
  EXPECT_NE(stdout_of([&] { unnamed->h_constraint(); }).find("\th_constraint [unnamed_view] for "),
            std::string::npos);
  EXPECT_EQ(stdout_of([&] { unnamed->v_constraint(); }), "");
  EXPECT_EQ(stdout_of([&] { go->h_constraint(); }), "");

  auto nameless_view = page->create_view_from_config(Value(rec({})));
  auto* nameless = QVManagedNSView::managed(*nameless_view);
  // The name has to be cleared by hand, because a record without one would get the default name.
  // With nil there is nothing to put into the brackets, so the fragment is refused with an error.
  set_config_value(nameless->view_config(), Symbol("var_title"), Value());
  EXPECT_THROW(nameless->h_constraint(), Error);
}

TEST(QVManagedNSView, AddSubviewSkipsDirectSubviewsOnly) {
  auto page = make_page();
  auto child = std::make_shared<View>();
  auto grandchild = std::make_shared<View>();
  page->add_subview(child);
  child->add_subview(grandchild);
  // The qualified call picks the capability's add_subview rather than the view's own. The child is
  // already a direct subview, so nothing happens.
  page->QVManagedNSView::add_subview(child);
  EXPECT_EQ(page->subviews().size(), 1u);
  // The grandchild is inside the page but not directly, so it is added. As a view has one
  // superview, this moves it out of child, and the page then has two subviews.
  page->QVManagedNSView::add_subview(grandchild);
  EXPECT_EQ(page->subviews().size(), 2u);
  EXPECT_EQ(grandchild->superview(), page.get());
}

TEST(QVManagedNSView, ContainedSubviewsKeepTheLaterViewOfARepeatedName) {
  auto page = make_page();
  auto hidden = page->add_view_to_container(std::make_shared<View>(), "registered_earlier");
  // Even an empty list puts the parts on show that were registered before but not yet added as
  // subviews.
  page->create_contained_subviews(Value(make_list()));
  EXPECT_EQ(hidden->superview(), page.get());

  const Value views = page->create_contained_subviews(
      Value(make_list({rec({{"var_title", "a"}, {"ui_title", "1"}}),
                       rec({{"var_title", "a"}, {"ui_title", "2"}})})));
  // Both created views are returned, though the container keeps just the second under "a".
  // Together with registered_earlier that makes two entries and two subviews, so the first "a" is
  // never shown.
  EXPECT_EQ(views.as_list()->size(), 2u);
  EXPECT_EQ(page->contained_views().size(), 2u);
  EXPECT_EQ(page->get_view("a")->tool_tip(), Value("2"));
  EXPECT_EQ(page->subviews().size(), 2u);
}

// The function is meant for one view but accepts a list. Both views are created and registered, a
// line starting with "view [" is printed, and only the first is returned and added as a subview.
// The second can still be fetched by its name.
TEST(QVManagedNSView, ContainedSubviewOfTwoRecordsShowsOnlyTheFirst) {
  auto page = make_page();
  std::shared_ptr<View> first;
  const std::string out = stdout_of([&] {
    first = page->create_contained_subview(
        Value(make_list({rec({{"var_title", "one"}}), rec({{"var_title", "two"}})})));
  });
  EXPECT_EQ(out.rfind("view [", 0), 0u);
  EXPECT_EQ(first, page->get_view("one"));
  EXPECT_NE(page->get_view("two"), nullptr);
  ASSERT_EQ(page->subviews().size(), 1u);
  EXPECT_EQ(page->subviews()[0], first);
}

TEST(QVManagedNSView, UiStateReachesTheDirectPartsThatCanBeEnabled) {
  auto page = make_page();
  page->create_contained_subviews(Value(make_list(
      {rec({{"var_title", "label"}}), rec({{"viewtype", "checkbox"}, {"var_title", "box"}})})));
  auto group = std::make_shared<QVManagedView>();
  // The group is a part of the page that cannot be enabled itself, and set_ui_state does not go
  // down into it. Its checkbox therefore stays enabled, one level below the parts that are
  // reached.
  page->add_contained_subview(group, "group");
  auto inner = group->create_view_from_config(Value(rec({{"viewtype", "checkbox"}})));
  group->add_contained_subview(inner, "inner");
  page->set_ui_state(false);
  EXPECT_FALSE(dynamic_cast<Control&>(*page->get_view("label")).is_enabled());
  EXPECT_FALSE(dynamic_cast<Control&>(*page->get_view("box")).is_enabled());
  EXPECT_TRUE(dynamic_cast<Control&>(*inner).is_enabled());
}

// The active state starts out unset, which is neither true nor false, and the first toggle makes
// it true. The box is set by hand between the steps to the opposite of what the switch would give,
// so that an unwanted touch shows up.
TEST(QVManagedNSView, ActiveStateTouchesTheSwitchOnlyOnAChange) {
  auto page = make_page();
  page->create_contained_subviews(
      Value(make_list({rec({{"viewtype", "checkbox"}, {"var_title", "box"}})})));
  auto& box = dynamic_cast<Control&>(*page->get_view("box"));
  box.set_enabled(false);
  EXPECT_TRUE(page->toggle_is_active());  // unset -> true: not touched
  EXPECT_FALSE(box.is_enabled());
  EXPECT_FALSE(page->toggle_is_active());  // true -> false: disabled
  EXPECT_FALSE(box.is_enabled());
  box.set_enabled(true);
  page->set_active_state(false);  // false -> false: not touched
  EXPECT_TRUE(box.is_enabled());
  box.set_enabled(false);
  EXPECT_TRUE(page->toggle_is_active());  // false -> true: enabled
  EXPECT_TRUE(box.is_enabled());
  // The state is optional because it has no value before the first change; by now it holds true.
  EXPECT_EQ(page->active_state(), std::optional<bool>(true));
}
