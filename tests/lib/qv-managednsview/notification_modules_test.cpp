/*
 * Follows a change from a control to its observers: handle_notification asks the sender for its
 * name and value and posts a ValueChangeRecord under the receiver's notification name. Listener
 * and ObservingModel stand at the receiving end, one collecting the posted objects and the other
 * counting calls. The default NotificationCenter is shared by the tests, so a registration must
 * end with its owner, and observer counts are compared with a starting count instead of a fixed
 * number.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "fakes.h"
#include "lib/qv-managednsview/model/qv_config_object.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "lib/qv-managednsview/module/qv_dealloc_observed_module.h"
#include "lib/qv-managednsview/module/qv_notification_handler_module.h"
#include "lib/qv-managednsview/module/qv_notification_name_module.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"

using namespace brivane;
using brivane::testing::FakeButton;
using brivane::testing::FakeCheckbox;
using brivane::testing::FakeControl;

namespace {

class FakeView : public Object, public QVNotificationHandlerModule {
  BRIVANE_CLASS_NAME(FakeView)
};

// Collects what is posted under one name.
struct Listener {
  // The callback captures this, so a Listener must stay at the address where it was built for as
  // long as it is registered.
  explicit Listener(const std::string& name)
      : token(NotificationCenter::default_center().add_observer(
            name, nullptr, [this](const Notification& n) { objects.push_back(n.object); })) {}
  // Declared ahead of token on purpose: the vector exists before the registration is made and, as
  // members are destroyed in reverse order, is still there when the token goes.
  std::vector<Value> objects;
  Token token;
};

// Observes its notification name the way the configuration models do, counting what it hears.
class ObservingModel : public Object,
                       public QVDeallocObservedModule,
                       public virtual QVNotificationNameModule {
  BRIVANE_CLASS_NAME(ObservingModel)

 public:
  // The counter belongs to the caller and has to outlive the model, because the callback keeps the
  // bare pointer.
  explicit ObservingModel(int* heard) {
    // The name has to be set first: the next statement dereferences the optional, which is empty
    // until then.
    set_notification_name("config_changed");
    // Handing the token to keep_observation ties the registration to the model's lifetime.
    keep_observation(NotificationCenter::default_center().add_observer(
        *notification_name(), nullptr, [heard](const Notification&) { ++*heard; }));
  }
};

}  // namespace

TEST(HandleNotification, PostsARecordOfNameAndValueUnderTheReceiversName) {
  Listener config("config_changed"), other("own_name");
  FakeView page;
  page.set_notification_name("config_changed");
  auto chooser = std::make_shared<FakeControl>("trg_dir", "/tmp/out");
  EXPECT_TRUE(page.handle_notification(chooser));
  ASSERT_EQ(config.objects.size(), 1u);
  EXPECT_EQ(inspect(config.objects[0]), R"({:key=>"trg_dir", :value=>"/tmp/out"})");
  EXPECT_TRUE(other.objects.empty());

  // A checkbox has no value: its object value (its state) is reported.
  auto box = std::make_shared<FakeCheckbox>("rebuild_struct", 1);
  page.handle_notification(box);
  // The state changes between two posts of the same control, so the value must be read afresh at
  // each call: first 1, then 0.
  box->set(0);
  page.handle_notification(box);
  ASSERT_EQ(config.objects.size(), 3u);
  EXPECT_EQ(inspect(config.objects[1]), R"({:key=>"rebuild_struct", :value=>1})");
  EXPECT_EQ(inspect(config.objects[2]), R"({:key=>"rebuild_struct", :value=>0})");

  // Values go out as they are: an empty list, no value; each post has a record of its own.
  auto group = std::make_shared<FakeControl>("export_formats", make_list());
  page.handle_notification(group);
  // is_identical asks for the same list object, not an equal one, so the record carries the
  // control's own list.
  EXPECT_TRUE(ValueChangeRecord::value_of(config.objects[3]).is_identical(group->value()));
  EXPECT_FALSE(config.objects[3].is_identical(config.objects[2]));
  page.handle_notification(std::make_shared<FakeControl>("trg_dir", Value()));
  EXPECT_TRUE(ValueChangeRecord::value_of(config.objects[4]).is_nil());
  // Overwrites a record that was already delivered. The next post, at index 5, must still carry
  // "/tmp/out", which it would not if records were shared between posts.
  config.objects[4].as_record()->set(Symbol("value"), "changed later");
  page.handle_notification(chooser);
  EXPECT_EQ(ValueChangeRecord::value_of(config.objects[5]), Value("/tmp/out"));
}

TEST(HandleNotification, PostsNothingWithoutANameOrAVarTitle) {
  Listener config("config_changed");
  FakeView unnamed;
  auto control = std::make_shared<FakeControl>("trg_dir", "x");
  // The result tells whether something was posted; a receiver without a name refuses before it
  // touches the sender.
  EXPECT_FALSE(unnamed.handle_notification(control));
  EXPECT_EQ(control->reads, 0);  // the value is not even read

  FakeView page;
  page.set_notification_name("config_changed");
  // None of these senders can give a var_title: a button without that selector, nil, and a plain
  // string. They are turned down with false, not with an error.
  EXPECT_FALSE(page.handle_notification(std::make_shared<FakeButton>()));
  EXPECT_FALSE(page.handle_notification(Value()));
  EXPECT_FALSE(page.handle_notification("not an object"));
  EXPECT_TRUE(config.objects.empty());
}

TEST(HandleNotification, WritesItsDebugLineOnlyWhenSwitchedOnAndAfterTheObservers) {
  FakeView page;
  page.set_notification_name("config_changed");
  auto control = std::make_shared<FakeControl>("trg_dir", "/t");
  // The observer writes to the same stream as the debug line, so the captured text also shows
  // which of them ran first.
  Token t = NotificationCenter::default_center().add_observer(
      "config_changed", nullptr, [](const Notification&) { std::cout << "observer ran\n"; });

  ::testing::internal::CaptureStdout();
  page.handle_notification(control);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "observer ran\n");

  page.set_debug(true);
  ::testing::internal::CaptureStdout();
  page.handle_notification(control);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string shown = control->inspect();
  // The sender's inspect text appears twice, followed by its name and value and then the
  // notification name. The line breaks and runs of spaces are part of the expected text.
  const std::string message = "QVNotificationHandlerModule:handle_notification sender: " + shown +
                              "\n        \n\t sender: " + shown +
                              " trg_dir /t\n        \n\t notification sent: config_changed";
  const std::string head = "observer ran\n\n**********qv_notification_handler_module.cpp:";
  // Only the start and the end are compared; whatever stands between the file name and ":in" is
  // left open, so the test does not depend on it.
  ASSERT_TRUE(out.starts_with(head)) << out;
  const std::string tail = ":in `QVNotificationHandlerModule::handle_notification'**********\n" +
                           message + "\n" + std::string(30, '*') + "\n";
  EXPECT_TRUE(out.ends_with(tail)) << out;
}

TEST(DeallocObserved, DestroyingAnObserverEndsItsOwnRegistrationOnly) {
  auto& center = NotificationCenter::default_center();
  Listener config("config_changed");
  // Already includes the registration of config above, which is why the checks use before and
  // before + 1.
  const std::size_t before = center.observer_count("config_changed");
  int heard = 0;
  {
    ObservingModel model(&heard);
    ASSERT_EQ(center.observer_count("config_changed"), before + 1);
    center.post("config_changed");
    EXPECT_EQ(heard, 1);
    model.set_notification_name("renamed");  // the registration ends, whatever the name is now
  }
  EXPECT_EQ(center.observer_count("config_changed"), before);
  center.post("config_changed");
  EXPECT_EQ(heard, 1);
  // Two posts reached the Listener, one while the model lived and one after, whereas the model's
  // counter stopped at 1.
  EXPECT_EQ(config.objects.size(), 2u);  // the others' registrations stay

  // A setting registers nothing of its own, so destroying one leaves every registration alone.
  { QVConfigObject setting("string", ""); }
  EXPECT_EQ(center.observer_count("config_changed"), before);
}

TEST(NotificationName, IsAbsentUntilSetAndSetGivesItBack) {
  FakeView v;
  EXPECT_FALSE(v.notification_name().has_value());
  // The setter returns the name now in force, and nullopt clears it again.
  EXPECT_EQ(v.set_notification_name("preferences_changed"), "preferences_changed");
  EXPECT_EQ(v.notification_name().value_or(""), "preferences_changed");
  EXPECT_FALSE(v.set_notification_name(std::nullopt).has_value());
}
