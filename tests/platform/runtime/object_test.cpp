/*
 * Exercises Object's two ways of reaching members by name: selectors, looked up in a table per
 * class, and keys, read, written and observed through key-value coding. Setting registers its
 * methods in a table that points to Object's, and LoudSetting's table points to Setting's in turn,
 * so a lookup that finds nothing in one class goes on to its parent. Model answers a key by
 * overriding value_for_key instead.
 */
#include "platform/runtime/object.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brivane;

namespace {

class Setting : public Object {
  BRIVANE_OBJECT(Setting)
 public:
  Value value() const { return value_; }
  void set_value(const Value& v) { value_ = v; }
  void ping() { ++pings; }
  int pings = 0;
  Value last_sender;
  void clicked(const Value& sender) { last_sender = sender; }

 private:
  Value value_;
};

// Built on the first call and shared by all instances. The colon is part of a selector's name and
// marks the methods that take an argument.
const SelectorTable& Setting::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"value", action(&Setting::value)},
                                    {"set_value:", action(&Setting::set_value)},
                                    {"ping", action(&Setting::ping)},
                                    {"clicked:", action(&Setting::clicked)}});
  return table;
}

class LoudSetting : public Setting {
  BRIVANE_OBJECT(LoudSetting)
 public:
  void ping_twice() { pings += 2; }
};

// Only "ping" is replaced, and by a method with another C++ name: the override lives in the table,
// not in a virtual function.
const SelectorTable& LoudSetting::class_selectors() {
  static const SelectorTable table(&Setting::class_selectors(),
                                   {{"ping", action(&LoudSetting::ping_twice)}});
  return table;
}

class Model : public Object {
  BRIVANE_CLASS_NAME(Model)
 public:
  std::shared_ptr<Setting> trg_dir = std::make_shared<Setting>();
  Value value_for_key(const std::string& key) override {
    if (key == "trg_dir") return trg_dir;
    // Other keys go to the base class, which throws for a key it does not know.
    return Object::value_for_key(key);
  }
};

}  // namespace

TEST(Selectors, InheritOverrideAndPassTheSender) {
  LoudSetting s;
  EXPECT_TRUE(s.responds_to("value"));
  EXPECT_TRUE(s.responds_to("clicked:"));
  EXPECT_FALSE(s.responds_to("clicked"));
  s.perform("ping");
  // ping adds 1 and ping_twice adds 2, so the count tells which method ran.
  EXPECT_EQ(s.pings, 2);
  Setting plain;
  plain.perform("ping");
  EXPECT_EQ(plain.pings, 1);
  s.perform("clicked:", Value::borrowed(&plain));
  EXPECT_EQ(s.last_sender.object_as<Setting>(), &plain);
  EXPECT_THROW(s.perform("missing"), Error);
  EXPECT_EQ(s.class_name(), "LoudSetting");
}

TEST(KeyValueCoding, KeyPathsReadWriteAndNotify) {
  Model m;
  std::vector<std::string> heard;
  // The observer sits on the inner Setting, while the writes below go through the model's key
  // path. Resetting the token ends the observation, so the second write leaves the count at 1.
  Token token = m.trg_dir->observe_key(
      "value", [&](Object&, const std::string& key) { heard.push_back(key); });
  m.set_value_for_key_path("trg_dir.value", "/tmp/out");
  EXPECT_EQ(m.value_for_key_path("trg_dir.value"), Value("/tmp/out"));
  EXPECT_EQ(heard, std::vector<std::string>{"value"});
  token.reset();
  m.set_value_for_key_path("trg_dir.value", "/x");
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_THROW(m.value_for_key("nope"), Error);
}

TEST(KeyValueCoding, ObserversMayRemoveThemselvesWhileNotified) {
  Setting s;
  int first = 0, second = 0;
  // Declared before the first observer so that its callback can capture it by reference; it is
  // filled only after both exist.
  Token t2;
  Token t1 = s.observe_key("value", [&](Object&, const std::string&) {
    ++first;
    t2.reset();  // removes the later observer during delivery
  });
  t2 = s.observe_key("value", [&](Object&, const std::string&) { ++second; });
  s.set_value_for_key("value", 1);
  EXPECT_EQ(first, 1);
  // Observers are told in the order they were added, so the second is already gone when its turn
  // comes.
  EXPECT_EQ(second, 0);
}

TEST(KeyValueCoding, TokenMayOutliveTheObject) {
  Token t;
  {
    Setting s;
    t = s.observe_key("value", [](Object&, const std::string&) {});
  }
  // The Setting was destroyed at the end of the block above; the test passes if this call returns.
  t.reset();  // must not touch the destroyed object
  SUCCEED();
}
