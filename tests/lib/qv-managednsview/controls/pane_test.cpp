// The button pane: confirm buttons, nested views, wiring, enabling and submit/cancel.

#include <QPushButton>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_button_pane.h"
#include "platform/ui/button.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// A window controller stand-in that answers the preferences actions.
class Controller : public Object {
  BRIVANE_OBJECT(Controller)
 public:
  Texts received;
  void close_window(const Value&) { received.push_back("close_window:"); }
  void update_from_view(const Value&) { received.push_back("update_from_view:"); }
};

const SelectorTable& Controller::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"close_window:", brivane::action(&Controller::close_window)},
       {"update_from_view:", brivane::action(&Controller::update_from_view)}});
  return table;
}

Texts names_of(QVButtonPane& pane) {
  Texts names;
  for (const auto& view : pane.views_in_gravity(StackGravity::trailing)) {
    names.push_back(to_s(pane.key_for_viewobject(view.get())));
  }
  return names;
}

}  // namespace

class PaneTest : public PageTest {
 protected:
  QVButtonPane& build_pane(RecordRef record) {
    record->set(Symbol("var_title"), "confirm_button_pane");
    build(Value(make_list({Value(record)})),
          {"H:|-[confirm_button_pane]-|", "V:[confirm_button_pane]-|"});
    return part<QVButtonPane>("confirm_button_pane");
  }
};

TEST_F(PaneTest, ConfirmPaneClicksReachTheNamedActions) {
  Controller controller;
  auto& pane =
      build_pane(rec({{"viewtype", "confirm_button_pane"},
                      {"views", make_list({rec({{"viewtype", "button"}, {"var_title", "a"}}),
                                           rec({{"viewtype", "button"}, {"var_title", "b"}})})},
                      {"cancel_action", "close_window:"},
                      {"cancel_target", Value::borrowed(&controller)},
                      {"submit_action", "update_from_view:"},
                      {"submit_target", Value::borrowed(&controller)}}));
  EXPECT_EQ(names_of(pane), (Texts{"a", "b", "cancel", "submit"}));
  auto& cancel = dynamic_cast<Button&>(*pane.get_view(Value("cancel")));
  auto& submit = dynamic_cast<Button&>(*pane.get_view(Value("submit")));
  EXPECT_EQ(cancel.title(), "Cancel");
  EXPECT_EQ(submit.accessibility_label(), Value("Apply"));
  EXPECT_EQ(submit.tool_tip(), Value("Apply"));
  // Apply stands at the trailing end.
  EXPECT_GT(submit.frame().origin.x, cancel.frame().origin.x);

  QTest::mouseClick(face_of<QPushButton>(cancel), Qt::LeftButton);
  QTest::mouseClick(face_of<QPushButton>(submit), Qt::LeftButton);
  EXPECT_TRUE(pane.submit());
  EXPECT_EQ(controller.received,
            (Texts{"close_window:", "update_from_view:", "update_from_view:"}));
}

TEST_F(PaneTest, DefaultWiredButtonsPostUnderThePanesName) {
  auto& pane =
      build_pane(rec({{"viewtype", "confirm_button_pane"}, {"notification_name", "pane"}}));
  Posted posted("pane");
  QTest::mouseClick(face_of<QPushButton>(*pane.get_view(Value("submit"))), Qt::LeftButton);
  pane.add_button_from_config(
      Value(rec({{"viewtype", "button"}, {"var_title", "help"}, {"ui_title", "Help"}})));
  EXPECT_EQ(names_of(pane), (Texts{"cancel", "submit", "help"}));
  QVLayoutBridge::layout_now(page->widget());
  QApplication::processEvents();
  QTest::mouseClick(face_of<QPushButton>(*pane.get_view(Value("help"))), Qt::LeftButton);
  EXPECT_EQ(posted.records, (Texts{"submit=0", "help=0"}));
}

TEST_F(PaneTest, PlainPaneHasNoConfirmButtonsAndEnablesAsTheRecordSays) {
  auto& pane =
      build_pane(rec({{"viewtype", "button_pane"},
                      {"enabled", false},
                      {"views", make_list({rec({{"viewtype", "button"}, {"var_title", "ok"}})})}}));
  EXPECT_EQ(names_of(pane), (Texts{"ok"}));
  EXPECT_THROW(pane.submit(), Error);
  EXPECT_THROW(pane.set_cancel_action("close_window:", nullptr), Error);
  auto& ok = dynamic_cast<Control&>(*pane.get_view(Value("ok")));
  EXPECT_FALSE(ok.is_enabled());
  pane.set_enabled(Value(true));
  EXPECT_TRUE(ok.is_enabled());
  pane.set_enabled(Value());
  EXPECT_FALSE(ok.is_enabled());
}
