/*
 * Covers the runtime's value types against Ruby's rules: records as ordered maps, lists and
 * records shared by reference, numbers, interned symbols and truth. Many checks compare the text
 * that inspect gives, which shows the order of a record along with its contents.
 */
#include "platform/runtime/value.h"

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

using namespace brivane;

TEST(Record, KeepsInsertionOrderAndPlaceOnReplace) {
  Record r;
  r.set("b", 1);
  r.set("a", 2);
  r.set("c", 3);
  // Replacing a value keeps the key's first place, so "a" stays between "b" and "c".
  r.set("a", 20);
  EXPECT_EQ(inspect(Value(r.copy())), R"({"b"=>1, "a"=>20, "c"=>3})");
  EXPECT_TRUE(r.erase("b"));
  EXPECT_FALSE(r.erase("b"));
  EXPECT_EQ(inspect(Value(r.copy())), R"({"a"=>20, "c"=>3})");
}

TEST(Record, SymbolAndTextKeysNeverMeet) {
  Record r;
  r.set(Symbol("var_title"), "named");
  EXPECT_EQ(r.get(Symbol("var_title")), Value("named"));
  EXPECT_TRUE(r.get("var_title").is_nil());
  EXPECT_FALSE(r.contains("var_title"));
  r.set("var_title", "text");
  EXPECT_EQ(r.size(), 2u);
}

TEST(Record, LargeRecordsFindEveryKeyThroughTheIndex) {
  Record r;
  // Two hundred keys make lookups depend on more than a short scan. Erasing k3 moves all later
  // entries up one place, and each must still be found with its own value. The symbol k7 must not
  // overwrite the text key, which the loop checks at i = 7.
  for (int i = 0; i < 200; ++i) r.set("k" + std::to_string(i), i);
  r.set(Symbol("k7"), "sym");
  r.erase("k3");
  for (int i = 0; i < 200; ++i) {
    if (i == 3) continue;
    ASSERT_EQ(r.get("k" + std::to_string(i)), Value(i));
  }
  EXPECT_FALSE(r.contains("k3"));
  EXPECT_EQ(r.get(Symbol("k7")), Value("sym"));
  EXPECT_EQ(r.keys().front(), Value("k0"));
}

TEST(Record, MergeKeepsExplicitNilsAndOrder) {
  auto defaults = make_record({{Symbol("viewtype"), "label"}, {Symbol("value"), "defstr"}});
  auto given = make_record({{Symbol("value"), Value()}, {Symbol("var_title"), "x"}});
  auto merged = defaults->merged(*given);
  // The argument wins even with nil: "value" loses "defstr" but keeps its place, and the new key
  // goes to the end.
  EXPECT_EQ(inspect(Value(merged)), R"({:viewtype=>"label", :value=>nil, :var_title=>"x"})");
  // find tells a key that holds nil from one that is absent, which get cannot, as it returns nil
  // for both.
  ASSERT_TRUE(merged->find(Symbol("value")).has_value());
  EXPECT_FALSE(merged->find(Symbol("absent")).has_value());
}

TEST(Value, ListsAndRecordsAreSharedByReference) {
  auto list = make_list({1});
  Value a(list);
  Value b = a;
  // Appending through one value shows in the other, since copying a Value copies the reference and
  // not the list.
  b.as_list()->emplace_back(2);
  EXPECT_EQ(a.as_list()->size(), 2u);
  EXPECT_TRUE(a.is_identical(b));
  EXPECT_FALSE(a.is_identical(Value(make_list({1, 2}))));
  EXPECT_EQ(a, Value(make_list({1, 2})));  // equal content, different list
}

TEST(Value, IntegersAndDoublesStayApart) {
  Value i(3), d(3.0);
  EXPECT_TRUE(i.is_int());
  EXPECT_TRUE(d.is_double());
  EXPECT_EQ(i, d);  // Ruby: 3 == 3.0
  // Equal numbers of different types are still different record keys. Conversion goes one way
  // only: an integer reads as a double, but a double does not read as an integer.
  EXPECT_FALSE(i.same_key(d));
  EXPECT_THROW(d.as_int(), TypeError);
  EXPECT_DOUBLE_EQ(i.as_double(), 3.0);
  EXPECT_THROW(Value("x").as_list(), TypeError);
}

TEST(Value, SymbolsAreInterned) {
  EXPECT_EQ(Symbol("abc"), Symbol(std::string("ab") + "c"));
  EXPECT_NE(Value(Symbol("abc")), Value("abc"));
  // Comparing addresses shows that equal symbols share one stored name, however they were made.
  EXPECT_EQ(&Symbol("abc").name(), &"abc"_sym.name());
}

// Only nil and false are untrue in Ruby's sense. A setting is stricter: 0, 0.0, texts, even
// "true", and lists are truthy but not on.
TEST(Truth, RubyTruthinessAndSettingTruth) {
  struct Case {
    Value v;
    bool truthy;
    bool on;
  };
  const Case cases[] = {
      {Value(), false, false}, {false, false, false}, {true, true, true},         {0, true, false},
      {1, true, true},         {-1, true, true},      {0.0, true, false},         {2.5, true, true},
      {"", true, false},       {"true", true, false}, {make_list(), true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_truthy(c.v), c.truthy) << inspect(c.v);
    EXPECT_EQ(is_on(c.v), c.on) << inspect(c.v);
  }
}
