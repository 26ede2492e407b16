// An action without a target goes to the first object of the responder chain that answers it:
// the focused view (else the sender), its superviews, the window, the window controller, the
// application, the application's delegate.

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window_controller.h"
#include "ui_test_support.h"

using namespace brivane;
using brivane::test::part;

namespace {

std::vector<std::string> journal;

Value note(const char* who) {
  journal.emplace_back(who);
  return Value();
}

class GroupView : public View {
  BRIVANE_OBJECT(GroupView)
};
const SelectorTable& GroupView::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"group_action:", [](Object&, const Value&) { return note("group"); }},
       {"shared:", [](Object&, const Value&) { return note("group"); }}});
  return table;
}

class BranchView : public View {
  BRIVANE_OBJECT(BranchView)
};
const SelectorTable& BranchView::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"branch_action:", [](Object&, const Value&) { return note("branch"); }}});
  return table;
}

class ContentView : public View {
  BRIVANE_OBJECT(ContentView)
};
const SelectorTable& ContentView::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"content_action:", [](Object&, const Value&) { return note("content"); }},
       {"shared:", [](Object&, const Value&) { return note("content"); }}});
  return table;
}

class Controller : public WindowController {
  BRIVANE_OBJECT(Controller)
 public:
  using WindowController::WindowController;
};
const SelectorTable& Controller::class_selectors() {
  static const SelectorTable table(
      &WindowController::class_selectors(),
      {{"controller_action:", [](Object&, const Value&) { return note("controller"); }}});
  return table;
}

class Delegate : public Object {
  BRIVANE_OBJECT(Delegate)
};
const SelectorTable& Delegate::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"delegate_action:", [](Object&, const Value&) { return note("delegate"); }},
       {"controller_action:", [](Object&, const Value&) { return note("delegate"); }}});
  return table;
}

// content view
//   group (answers group_action:, shared:)
//     button (sends, no target)
//   branch (answers branch_action:)
//     field
class ResponderChain : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    window = std::make_shared<Window>(Rect(0, 0, 300, 200), window_style::standard);
    controller = std::make_shared<Controller>(window);
    content = std::make_shared<ContentView>();
    window->set_content_view(content);
    group = std::make_shared<GroupView>();
    branch = std::make_shared<BranchView>();
    content->add_subview(group);
    content->add_subview(branch);
    group->set_frame(Rect(0, 0, 300, 100));
    branch->set_frame(Rect(0, 100, 300, 100));
    button = std::make_shared<Button>("Send");
    group->add_subview(button);
    button->set_frame(Rect(10, 10, 100, 30));
    field = std::make_shared<TextField>("");
    branch->add_subview(field);
    field->set_frame(Rect(10, 10, 100, 30));
    window->make_key_and_order_front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
    Application::shared().set_delegate(std::make_shared<Delegate>());
  }
  void TearDown() override {
    Application::shared().set_delegate(nullptr);
    window->close();
  }

  // The journal entry of one click with the action, or "" when nobody answered.
  std::string click_with(const std::string& selector) {
    journal.clear();
    button->set_action(selector);
    QTest::mouseClick(part<QAbstractButton>(*button), Qt::LeftButton);
    return journal.empty() ? "" : journal.front();
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<Controller> controller;
  std::shared_ptr<ContentView> content;
  std::shared_ptr<GroupView> group;
  std::shared_ptr<BranchView> branch;
  std::shared_ptr<Button> button;
  std::shared_ptr<TextField> field;
};

}  // namespace

TEST_F(ResponderChain, WalksFromTheSenderUpToTheDelegate) {
  // Nothing focused: the chain starts at the sender.
  part<QAbstractButton>(*button)->setFocusPolicy(Qt::NoFocus);
  part<QLineEdit>(*field)->setFocusPolicy(Qt::NoFocus);
  window->make_first_responder(nullptr);
  ASSERT_EQ(window->first_responder(), nullptr);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"group_action:", "group"},       {"shared:", "group"},
      {"content_action:", "content"},   {"controller_action:", "controller"},
      {"delegate_action:", "delegate"}, {"branch_action:", ""},
      {"no_one_answers_this:", ""},
  };
  for (const auto& [selector, receiver] : cases) {
    EXPECT_EQ(click_with(selector), receiver) << selector;
  }
  EXPECT_EQ(Application::shared().target_for_action("group_action:", nullptr, button.get()),
            group.get());
  EXPECT_FALSE(Application::shared().send_action("no_one_answers_this:", nullptr, button.get()));
}

TEST_F(ResponderChain, StartsAtTheFocusedView) {
  part<QAbstractButton>(*button)->setFocusPolicy(Qt::NoFocus);
  ASSERT_TRUE(window->make_first_responder(field.get()));
  EXPECT_FALSE(window->make_first_responder(std::make_shared<View>().get()));
  EXPECT_EQ(window->first_responder(), field.get());
  EXPECT_EQ(click_with("branch_action:"), "branch");
  EXPECT_EQ(click_with("shared:"), "content");  // the group is not on the focused chain
  EXPECT_EQ(click_with("group_action:"), "");
  EXPECT_EQ(click_with("controller_action:"), "controller");
}

TEST_F(ResponderChain, AViewInNoWindowSkipsWindowAndController) {
  auto lone_group = std::make_shared<GroupView>();
  auto lone = std::make_shared<Button>("Lone");
  lone_group->add_subview(lone);
  Object* app = &Application::shared();
  EXPECT_EQ(Application::shared().target_for_action("group_action:", nullptr, lone.get()),
            lone_group.get());
  EXPECT_EQ(Application::shared().target_for_action("controller_action:", nullptr, lone.get()),
            Application::shared().delegate());
  EXPECT_EQ(Application::shared().target_for_action("stop_modal", nullptr, lone.get()), app);
  // An explicit target is used or nothing: no chain walk.
  Delegate other;
  EXPECT_EQ(Application::shared().target_for_action("group_action:", &other, lone.get()), nullptr);
}

TEST_F(ResponderChain, TheControllerOfTheWindowIsInTheChainUntilItGoes) {
  EXPECT_EQ(window->window_controller(), controller.get());
  EXPECT_EQ(Application::shared().target_for_action("controller_action:", nullptr, button.get()),
            controller.get());
  controller->set_window(nullptr);
  EXPECT_EQ(window->window_controller(), nullptr);
  EXPECT_EQ(Application::shared().target_for_action("controller_action:", nullptr, button.get()),
            Application::shared().delegate());
  controller = std::make_shared<Controller>(window);
  controller.reset();  // a controller that dies leaves no dangling link behind
  EXPECT_EQ(window->window_controller(), nullptr);
}
