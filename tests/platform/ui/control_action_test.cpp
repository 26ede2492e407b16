// Controls send their action for the user's changes only, to their target, once per change.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/event_entry.h"
#include "platform/ui/matrix.h"
#include "platform/ui/pop_up_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "ui_test_support.h"

using namespace brivane;
using brivane::test::part;
using brivane::test::Recorder;

namespace {

class Actions : public test::WindowTest {
 protected:
  Recorder recorder;

  template <class C>
  std::shared_ptr<C> wired(std::shared_ptr<C> control, const Rect& frame = Rect(10, 10, 200, 30)) {
    control->set_target(&recorder);
    control->set_action("record:");
    return place(std::move(control), frame);
  }
};

// Where a user clicks a button: on the box of a checkbox or radio button, else in the middle.
void click(QAbstractButton* button) {
  QPoint at = button->rect().center();
  if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
    const bool box_right = button->layoutDirection() == Qt::RightToLeft;
    at = QPoint(box_right ? button->width() - 6 : 6, button->height() / 2);
  }
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

struct Case {
  const char* name;
  std::function<std::shared_ptr<Control>()> make;
  std::function<void(Control&)> program_change;
  std::function<void(Control&)> user_change;
  Value value_after_user;
};

}  // namespace

TEST_F(Actions, EveryControlSendsForUserChangesOnlyOnce) {
  const std::vector<Case> cases = {
      {"push button", [] { return std::make_shared<Button>("Go"); },
       [](Control& c) { static_cast<Button&>(c).set_title("Went"); },
       [](Control& c) { click(part<QAbstractButton>(c)); }, Value(0)},
      {"checkbox", [] { return Button::checkbox("Rebuild"); },
       [](Control& c) { static_cast<Button&>(c).set_state(Button::state_on); },
       [](Control& c) { click(part<QAbstractButton>(c)); }, Value(0)},
      {"radio button", [] { return Button::radio_button("One"); },
       [](Control& c) { static_cast<Button&>(c).set_object_value(false); },
       [](Control& c) { click(part<QAbstractButton>(c)); }, Value(1)},
      {"text field", [] { return std::make_shared<TextField>(""); },
       [](Control& c) { c.set_string_value("/tmp"); },
       [](Control& c) {
         auto* edit = part<QLineEdit>(c);
         edit->setFocus();
         QTest::keyClicks(edit, "/out");
         QTest::keyClick(edit, Qt::Key_Return);
       },
       Value("/tmp/out")},
      {"pop-up",
       [] {
         auto pop = std::make_shared<PopUpButton>();
         pop->add_items_with_titles({"Office", "PDF"});
         pop->set_item_tag(0, 10);
         pop->set_item_tag(1, 20);
         return pop;
       },
       [](Control& c) { c.set_object_value(20); },
       [](Control& c) { QTest::keyClick(part<QComboBox>(c), Qt::Key_Up); }, Value(10)},
      {"radio matrix",
       [] {
         auto matrix = std::make_shared<Matrix>(Matrix::Mode::radio, ButtonType::radio, 3, 1);
         for (std::size_t i = 0; i < 3; ++i) matrix->set_cell_tag(i, 10 * (i + 1));
         return matrix;
       },
       [](Control& c) { c.set_object_value(20); },
       [](Control& c) { click(c.widget()->findChildren<QAbstractButton*>().at(2)); }, Value(30)},
      {"slider", [] { return std::make_shared<Slider>(0, 10, 0); },
       [](Control& c) { c.set_double_value(5); },
       [](Control& c) { QTest::keyClick(part<QSlider>(c), Qt::Key_End); }, Value(10.0)},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    recorder.received.clear();
    auto control = wired(test_case.make(), Rect(10, 10, 200, 90));
    test_case.program_change(*control);
    EXPECT_EQ(recorder.count(), 0u) << "a change made by the program sent the action";
    test_case.user_change(*control);
    ASSERT_EQ(recorder.count(), 1u);
    EXPECT_EQ(recorder.received[0].selector, "record:");
    EXPECT_EQ(recorder.received[0].sender, control.get());
    EXPECT_EQ(control->object_value(), test_case.value_after_user);
    control->remove_from_superview();
  }
}

TEST_F(Actions, CheckboxCyclesItsStateAndMixedNeedsPermission) {
  auto box = wired(Button::checkbox("Copy"));
  auto* face = part<QAbstractButton>(*box);
  click(face);
  EXPECT_EQ(box->state(), Button::state_on);
  click(face);
  EXPECT_EQ(box->state(), Button::state_off);
  box->set_state(Button::state_mixed);  // not allowed: on
  EXPECT_EQ(box->state(), Button::state_on);
  box->set_allows_mixed_state(true);
  box->set_state(Button::state_off);
  click(face);
  EXPECT_EQ(box->state(), Button::state_mixed);
  click(face);
  EXPECT_EQ(box->state(), Button::state_on);
  EXPECT_EQ(recorder.count(), 4u);
}

TEST_F(Actions, RadioButtonsWithTheSameSuperviewAndActionFormAGroup) {
  auto one = wired(Button::radio_button("One"), Rect(10, 10, 100, 24));
  auto two = wired(Button::radio_button("Two"), Rect(10, 40, 100, 24));
  auto loner = Button::radio_button("Other action");
  loner->set_action("other:");
  place(loner, Rect(10, 70, 100, 24));
  loner->set_state(Button::state_on);

  click(part<QAbstractButton>(*one));
  click(part<QAbstractButton>(*two));
  EXPECT_EQ(one->state(), Button::state_off);
  EXPECT_EQ(two->state(), Button::state_on);
  EXPECT_EQ(loner->state(), Button::state_on);
  click(part<QAbstractButton>(*two));  // clicking the chosen one keeps it on
  EXPECT_EQ(two->state(), Button::state_on);
  EXPECT_EQ(recorder.count(), 3u);
}

TEST_F(Actions, DisabledControlsAndMissingReceiversSendNothing) {
  auto button = wired(std::make_shared<Button>("Go"));
  button->set_enabled(false);
  click(part<QAbstractButton>(*button));
  EXPECT_EQ(recorder.count(), 0u);

  button->set_enabled(true);
  button->set_action("no_such_action:");
  EXPECT_FALSE(button->send_action());
  click(part<QAbstractButton>(*button));
  EXPECT_EQ(recorder.count(), 0u);

  button->set_action("");
  EXPECT_FALSE(button->send_action());
  button->set_action("record:");
  EXPECT_TRUE(button->send_action());
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(Actions, ItemsAndCellsMaySendTheirOwnActions) {
  auto pop = wired(std::make_shared<PopUpButton>());
  pop->add_items_with_titles({"A", "B"});
  pop->set_item_action(0, "other:", &recorder);
  pop->select_item_at_index(1);
  QTest::keyClick(part<QComboBox>(*pop), Qt::Key_Up);    // B to A: the item's own action
  QTest::keyClick(part<QComboBox>(*pop), Qt::Key_Down);  // A to B: the pop-up's action
  ASSERT_EQ(recorder.count(), 2u);
  EXPECT_EQ(recorder.received[0].selector, "other:");
  EXPECT_EQ(recorder.received[0].sender, pop.get());
  EXPECT_EQ(recorder.received[1].selector, "record:");

  recorder.received.clear();
  auto matrix = wired(std::make_shared<Matrix>(Matrix::Mode::list, ButtonType::checkbox, 2, 1),
                      Rect(10, 60, 200, 60));
  matrix->set_cell_tag(0, 3);
  matrix->set_cell_tag(1, 4);
  matrix->set_cell_action(1, "other:", &recorder);
  auto cells = matrix->widget()->findChildren<QAbstractButton*>();
  click(cells.at(1));
  click(cells.at(0));
  ASSERT_EQ(recorder.count(), 2u);
  EXPECT_EQ(recorder.received[0].selector, "other:");
  EXPECT_EQ(recorder.received[1].selector, "record:");
  EXPECT_EQ(matrix->clicked_cell(), 0u);
  EXPECT_EQ(matrix->object_value(), Value(make_list({3, 4})));  // in cell order
  matrix->set_object_value(make_list({4}));
  EXPECT_EQ(matrix->cell_state(0), Button::state_off);
  EXPECT_EQ(matrix->cell_state(1), Button::state_on);
  EXPECT_EQ(recorder.count(), 2u);
}

TEST_F(Actions, TextFieldEndsEditsAsThePlatformDoes) {
  auto field = wired(std::make_shared<TextField>("a"));
  auto other = place(std::make_shared<TextField>("b"), Rect(10, 60, 200, 30));
  auto* edit = part<QLineEdit>(*field);
  QApplication::setActiveWindow(window->widget());
  edit->setFocus();
  QApplication::processEvents();

  // Leaving without a change, or with a change, sends nothing by default.
  part<QLineEdit>(*other)->setFocus();
  QApplication::processEvents();
  edit->setFocus();
  QTest::keyClicks(edit, "x");
  part<QLineEdit>(*other)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(recorder.count(), 0u);
  EXPECT_EQ(field->string_value(), "ax");

  // Return sends, changed or not.
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(recorder.count(), 1u);

  field->set_sends_action_on_end_editing(true);
  QTest::keyClicks(edit, "y");
  part<QLineEdit>(*other)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(recorder.count(), 2u);
}

namespace {

// Answers Tab itself, as a completing field would, and counts the edits it saw end.
class CompletingField : public TextField {
 public:
  using TextField::TextField;
  std::vector<std::string> commands;
  int begins = 0;
  int ends = 0;

 protected:
  bool do_command(std::string_view command) override {
    commands.emplace_back(command);
    if (command != "insert_tab") return false;
    set_editor_text(editor_text() + "/");
    return true;
  }
  void text_did_begin_editing() override { ++begins; }
  void text_did_end_editing(EditEnd how, bool changed) override {
    ++ends;
    TextField::text_did_end_editing(how, changed);
  }
};

}  // namespace

TEST_F(Actions, TextFieldHooksSeeCommandsAndEdits) {
  auto field = wired(std::make_shared<CompletingField>("/tm"));
  auto* edit = part<QLineEdit>(*field);
  QApplication::setActiveWindow(window->widget());
  edit->setFocus();
  QApplication::processEvents();
  QTest::keyClicks(edit, "p");
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(field->string_value(), "/tmp/");
  EXPECT_TRUE(edit->hasFocus());  // the command was swallowed: the focus stayed
  EXPECT_EQ(field->begins, 1);
  EXPECT_EQ(field->ends, 0);
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(field->ends, 1);
  EXPECT_EQ(field->commands, (std::vector<std::string>{"insert_tab", "insert_newline"}));
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(Actions, AnErrorOfAnActionIsPrintedAndGoesNoFurther) {
  class Failing : public Object {
    BRIVANE_CLASS_NAME(Failing)
   public:
    const SelectorTable& selectors() const override {
      static const SelectorTable table(
          &Object::class_selectors(),
          {{"fail:", [](Object&, const Value&) -> Value { throw Error("the target failed"); }}});
      return table;
    }
  } failing;
  std::vector<std::string> heard;
  set_event_error_observer([&](std::string_view entry, std::string_view message) {
    heard.emplace_back(std::string(entry) + " | " + std::string(message));
  });
  auto button = place(std::make_shared<Button>("Go"), Rect(10, 10, 100, 30));
  button->set_target(&failing);
  button->set_action("fail:");

  testing::internal::CaptureStdout();
  click(part<QAbstractButton>(*button));
  click(part<QAbstractButton>(*button));
  const std::string out = testing::internal::GetCapturedStdout();
  set_event_error_observer(nullptr);

  EXPECT_NE(out.find("Error in Button click: the target failed\n"), std::string::npos) << out;
  EXPECT_EQ(heard, (std::vector<std::string>{"Button click | the target failed",
                                             "Button click | the target failed"}));
  // Called by the program, the error reaches the caller.
  EXPECT_THROW(button->send_action(), Error);
}

TEST_F(Actions, ADefaultButtonAnswersReturnUnlessAFieldTakesIt) {
  auto ok = wired(std::make_shared<Button>("OK"));
  ok->set_key_equivalent("\r");
  auto field = place(std::make_shared<TextField>(""), Rect(10, 60, 200, 30));
  QApplication::setActiveWindow(window->widget());
  window->make_first_responder(ok.get());
  QTest::keyClick(window->widget(), Qt::Key_Return);
  EXPECT_EQ(recorder.count(), 1u);
  part<QLineEdit>(*field)->setFocus();
  QTest::keyClick(part<QLineEdit>(*field), Qt::Key_Return);
  EXPECT_EQ(recorder.count(), 1u);
}
