/*
 * Checks who hears a post and in what order, including when observers come and go while it is
 * being delivered. An observer lives as long as its Token: resetting the token or leaving its
 * scope unregisters it, so the tests keep each token in a variable.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/object.h"

using namespace brivane;

TEST(NotificationCenter, DeliversInRegistrationOrderAndFiltersBySender) {
  NotificationCenter center;
  auto sender = std::make_shared<Object>();
  Object other;
  std::vector<std::string> heard;
  Token a = center.add_observer("config_changed", nullptr,
                                [&](const Notification& n) { heard.push_back("a:" + n.name); });
  Token b = center.add_observer("config_changed", sender.get(),
                                [&](const Notification&) { heard.push_back("b"); });
  Token c = center.add_observer("files_dropped", nullptr,
                                [&](const Notification&) { heard.push_back("c"); });
  // The first post reaches a and b; the second has another sender, so only a, registered without a
  // sender, hears it. The observer c waits for a different name.
  center.post("config_changed", sender);
  center.post("config_changed", Value::borrowed(&other));
  EXPECT_EQ(heard, (std::vector<std::string>{"a:config_changed", "b", "a:config_changed"}));
}

TEST(NotificationCenter, TokensUnregisterAndPostsSurviveChangesDuringDelivery) {
  NotificationCenter center;
  std::vector<std::string> heard;
  // These tokens are declared before the first observer because its callback captures and changes
  // both.
  Token late, second;
  Token first = center.add_observer("n", nullptr, [&](const Notification&) {
    heard.push_back("first");
    second.reset();  // removed before it runs: it must not run
    late = center.add_observer("n", nullptr, [&](const Notification&) { heard.push_back("late"); });
  });
  second =
      center.add_observer("n", nullptr, [&](const Notification&) { heard.push_back("second"); });
  center.post("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));  // added during the post: not this one
  heard.clear();
  // Without this reset the first observer would run again and register another late one.
  first.reset();
  center.post("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
  {
    Token scoped =
        center.add_observer("n", nullptr, [&](const Notification&) { heard.push_back("x"); });
    // The two are late and scoped.
    EXPECT_EQ(center.observer_count("n"), 2u);
  }
  EXPECT_EQ(center.observer_count("n"), 1u);
}
