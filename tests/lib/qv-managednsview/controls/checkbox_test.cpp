// The checkbox: built from a record by the factory, reporting clicks and checkbox_state=.

#include <QAccessible>
#include <QCheckBox>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_checkbox_view.h"

using namespace brivane;
using namespace brivane::test;

class CheckboxTest : public PageTest {
 protected:
  // The record must contain var_title: it names the view in both layout strings and in the lookup
  // afterwards. With "copy" the horizontal one becomes "H:|-[copy]-|". The caller's record is
  // changed, as the viewtype is added to it.
  QVCheckboxView& build_box(RecordRef record) {
    record->set(Symbol("viewtype"), "checkbox");
    build(Value(make_list({Value(record)})),
          {"H:|-[" + to_s(record->get(Symbol("var_title"))) + "]-|",
           "V:|-[" + to_s(record->get(Symbol("var_title"))) + "]"});
    return part<QVCheckboxView>(to_s(record->get(Symbol("var_title"))).c_str());
  }
};

TEST_F(CheckboxTest, AClickReportsTheNewStateToTheBuildingPage) {
  Posted posted("changes");
  auto& box = build_box(rec({{"var_title", "rebuild_struct"}, {"ui_title", "Rebuild folders"}}));
  EXPECT_EQ(box.state(), Button::state_off);
  EXPECT_EQ(box.title(), "Rebuild folders");
  // The record gives no tool tip of its own, so the title serves as one; without a title it is
  // empty, as the next test shows.
  EXPECT_EQ(box.tool_tip(), Value("Rebuild folders"));
  EXPECT_EQ(box.image_position(), ImagePosition::image_right);
  auto* face = face_of<QCheckBox>(box);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(face)->text(QAccessible::Name),
            "Rebuild folders");

  click(face);
  click(face);
  // The clicks are posted under "changes" although the record has no notification_name. Setting
  // the state from code on such a box posts nothing, as the last test checks.
  EXPECT_EQ(posted.records, (Texts{"rebuild_struct=1", "rebuild_struct=0"}));
}

TEST_F(CheckboxTest, UntitledBoxIsNamedForScreenReadersByItsVarTitle) {
  auto& box = build_box(rec({{"var_title", "overwrite_existing"}}));
  EXPECT_EQ(box.title(), "");
  EXPECT_EQ(box.tool_tip(), Value(""));
  EXPECT_EQ(box.accessibility_label(), Value("overwrite_existing"));
}

TEST_F(CheckboxTest, CheckboxStateTakesTruthsNumbersAndExactTrueTexts) {
  // Posted once per call, also when the state does not change.
  auto& box = build_box(rec({{"var_title", "copy"}, {"notification_name", "box_changes"}}));
  // Numbers count as on unless they are zero, so 2 gives 1. A text must be the whole word "true"
  // in any case: "untrue" and "is true" only contain it and give 0, as do "1" and "yes". Nil gives
  // 0.
  const std::vector<std::pair<Value, int>> table{
      {Value(true), 1},   {Value(false), 0},  {Value(), 0},         {Value(1), 1},
      {Value(0), 0},      {Value(0.0), 0},    {Value(2), 1},        {Value("true"), 1},
      {Value("TRUE"), 1}, {Value("True"), 1}, {Value("untrue"), 0}, {Value("is true"), 0},
      {Value("yes"), 0},  {Value("1"), 0},    {Value("false"), 0},  {Value(""), 0},
  };
  for (const auto& [given, state] : table) {
    // Starts from the opposite state, so the result must come from the call under test. It happens
    // before Posted is created and therefore adds no record.
    box.set_state(1 - state);
    Posted posted("box_changes");
    box.set_checkbox_state(given);
    EXPECT_EQ(box.state(), state) << inspect(given);
    EXPECT_EQ(posted.records, (Texts{"copy=" + std::to_string(state)})) << inspect(given);
  }
  Posted again("box_changes");
  box.set_checkbox_state(Value(true));
  box.set_checkbox_state(Value(true));
  EXPECT_EQ(again.records, (Texts{"copy=1", "copy=1"}));
}

TEST_F(CheckboxTest, BoxWithoutNotificationNameChangesButPostsNothing) {
  auto& box = build_box(rec({{"var_title", "quiet"}}));
  // Listens under the name that clicks on such a box use, so a record sent there would be noticed.
  Posted posted("changes");
  box.set_checkbox_state(Value("true"));
  EXPECT_EQ(box.state(), Button::state_on);
  EXPECT_TRUE(posted.records.empty());
}
