/*
 * Pins down a single setting: its datatype, its value and the value before that. Plain writes,
 * key-value coding, undo and redo must have the same effects: the current value moves to
 * previous_value and, with an undo manager attached, a step is registered. The manager refers to a
 * setting by address, so a setting has to remove its steps when it is destroyed. Text forms and
 * coding are checked on settings that stand alone, without a model.
 */
#include "lib/qv-managednsview/model/qv_config_object.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "platform/foundation/keyed_coder.h"
#include "platform/foundation/undo_manager.h"
#include "platform/runtime/text_forms.h"

using namespace brivane;
using brivane::testing::FakeFile;

TEST(QVConfigObject, ANewSettingHoldsItsValueAndNothingElse) {
  QVConfigObject s("boolean", false);
  EXPECT_EQ(s.datatype(), "boolean");
  EXPECT_EQ(s.value(), Value(false));
  // Equality might not tell false from another value that compares equal, so the kind is checked
  // too.
  EXPECT_TRUE(s.value().is_bool());
  EXPECT_TRUE(s.previous_value().is_nil());
  EXPECT_FALSE(s.key().has_value());
  EXPECT_EQ(s.notification_name(), "config_changed");
  EXPECT_EQ(s.undo_manager(), nullptr);
  EXPECT_FALSE(s.debug());
  EXPECT_EQ(inspect(Value(s.to_h())), R"({"key"=>nil, "datatype"=>"boolean", "value"=>false})");
}

// A list reads as an opening bracket, its items on lines of their own with two tabs and quotes,
// then a lone quote, a line break, a tab and "]>". Hence the doubled quote after the last item, as
// in '4'', and the single quote left over for an empty list. Other values are quoted and followed
// by " >", with nil reading like an empty string.
TEST(QVConfigObject, TextFormsCharacterByCharacter) {
  auto files = make_list({std::make_shared<FakeFile>("/home/a/one.pages"),
                          std::make_shared<FakeFile>("/home/a/two docs")});
  const struct {
    const char* datatype;
    Value value;
    std::string text;
  } cases[] = {
      {"boolean", false, "'false' >"},
      {"boolean", true, "'true' >"},
      {"string", "", "'' >"},
      {"string", Value(), "'' >"},
      {"string", "/tmp/out dir", "'/tmp/out dir' >"},
      {"integer", 0, "'0' >"},
      {"integer", 1, "'1' >"},
      {"array", make_list(), "['\n\t]>"},
      {"array", make_list({4}), "[\n\t\t'4''\n\t]>"},
      {"array", make_list({4, 1}), "[\n\t\t'4'\n\t\t'1''\n\t]>"},
      {"array", files, "[\n\t\t'/home/a/one.pages'\n\t\t'/home/a/two docs''\n\t]>"},
  };
  for (const auto& c : cases) {
    QVConfigObject s(c.datatype, c.value);
    EXPECT_EQ(s.inspect(), c.text) << inspect(c.value);
    EXPECT_EQ(s.to_s(), c.text);
  }
}

TEST(QVConfigObject, EveryWriteKeepsThePreviousValueAndTheVeryObject) {
  QVConfigObject s("string", "start");
  s.set_value("A");
  s.set_value("B");
  EXPECT_EQ(s.value(), Value("B"));
  // Just one step back is remembered: after "start", "A" and "B" the initial value is gone.
  EXPECT_EQ(s.previous_value(), Value("A"));
  s.set_value(s.value());  // the same object again still moves into previous_value
  EXPECT_EQ(s.previous_value(), Value("B"));
  // Without an undo manager there is nowhere to register a step, which the false result reports.
  EXPECT_FALSE(s.register_value_undo("C"));

  auto list = make_list();
  QVConfigObject files("array", list);
  list->push_back(std::make_shared<FakeFile>("/a"));  // changed in place by its owner
  // The setting holds the caller's list itself, so changes made in place show in its text without
  // a write, and previous_value does not see them.
  EXPECT_TRUE(files.value().is_identical(Value(list)));
  EXPECT_EQ(files.to_s(), "[\n\t\t'/a''\n\t]>");
  list->clear();
  EXPECT_EQ(files.to_s(), "['\n\t]>");
}

TEST(QVConfigObject, UndoAndRedoAreFullWrites) {
  UndoManager undo;
  QVConfigObject s("string", "A");
  s.set_undo_manager(&undo);
  s.set_value("B");
  ASSERT_EQ(undo.undo_steps().size(), 1u);
  // The step records the setting's address and the value to write back, not the one just written.
  EXPECT_EQ(undo.undo_steps()[0].target, &s);
  EXPECT_EQ(undo.undo_steps()[0].selector, "set_value:");
  EXPECT_EQ(undo.undo_steps()[0].argument, Value("A"));

  undo.undo();
  EXPECT_EQ(s.value(), Value("A"));
  // Undo writes "A" through set_value, so "B" becomes the previous value, and that same write
  // registers the redo step carrying "B".
  EXPECT_EQ(s.previous_value(), Value("B"));
  ASSERT_EQ(undo.redo_steps().size(), 1u);
  EXPECT_EQ(undo.redo_steps()[0].argument, Value("B"));
  undo.redo();
  EXPECT_EQ(s.value(), Value("B"));

  s.set_value("B");  // an equal value registers one more step
  // The redo left one step on the stack, and the write of "B" over "B" adds the second; equal
  // values are not filtered out.
  EXPECT_EQ(undo.undo_steps().size(), 2u);
}

TEST(QVConfigObject, ADestroyedSettingLeavesNoStepBehind) {
  UndoManager undo;
  {
    QVConfigObject s("string", "A");
    s.set_undo_manager(&undo);
    s.set_value("B");
  }
  EXPECT_FALSE(undo.can_undo());  // undoing would otherwise call into a destroyed setting
}

TEST(QVConfigObject, KeyValueCodingWritesAndTellsObserversOnce) {
  UndoManager undo;
  QVConfigObject s("string", "A");
  s.set_undo_manager(&undo);
  int heard = 0;
  // The token is kept in a local for the rest of the test, so that the observation stays in force
  // through the undo.
  Token t = s.observe_key("value", [&](Object&, const std::string&) { ++heard; });
  s.set_value_for_key("value", "B");
  EXPECT_EQ(s.value(), Value("B"));
  EXPECT_EQ(s.previous_value(), Value("A"));
  // One write through the key must give one notice and one undo step, not a pair from the coding
  // layer and the setter.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(undo.undo_steps().size(), 1u);
  undo.undo();  // a bound control hears the undo too
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(s.value_for_key("value"), Value("A"));
  EXPECT_EQ(s.value_for_key("datatype"), Value("string"));
  EXPECT_TRUE(s.value_for_key("key").is_nil());
  s.set_value_for_key("key", "trg_dir");
  EXPECT_EQ(s.key(), "trg_dir");
}

TEST(QVConfigObject, CodingRoundTripsKeyDatatypeAndValue) {
  QVConfigObject s("array", make_list({4}));
  s.set_key("export_formats");
  // Writing after construction gives the setting a previous value, [4], so the nil found after
  // decoding shows that this part is not archived.
  s.set_value(make_list({1, 4}));
  KeyedCoder coder;
  s.encode_with_coder(coder);
  EXPECT_EQ(coder.entries().keys(), (std::vector<Value>{"key", "datatype", "value"}));

  QVConfigObject decoded;
  EXPECT_EQ(&decoded.init_with_coder(coder), &decoded);
  EXPECT_EQ(decoded.key(), "export_formats");
  EXPECT_EQ(decoded.datatype(), "array");
  EXPECT_EQ(decoded.value(), Value(make_list({1, 4})));
  EXPECT_TRUE(decoded.previous_value().is_nil());
  // A default-constructed setting has no notification name and decoding does not supply one,
  // unlike the constructor with a datatype, which gives "config_changed".
  EXPECT_FALSE(decoded.notification_name().has_value());

  KeyedCoder keyless;
  QVConfigObject("string", "x").encode_with_coder(keyless);
  // An unset key is still written, as an explicit nil. contains is needed here, since
  // decode_object alone would not show that the entry exists.
  EXPECT_TRUE(keyless.contains("key"));
  EXPECT_TRUE(keyless.decode_object("key").is_nil());
}
