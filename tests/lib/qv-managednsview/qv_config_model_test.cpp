/*
 * Takes a configuration model through its life: init fills it from default_config and registers it
 * for its notification name, reads hand out the live settings, writes go into those same objects,
 * reset swaps in new ones, and destruction ends the registration. SmallModel supplies the two
 * virtual functions this depends on and records the notifications that arrive. Because settings
 * are shared by pointer, many checks compare object identity as well as values.
 */
#include "lib/qv-managednsview/model/qv_config_model.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "platform/foundation/keyed_coder.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/undo_manager.h"
#include "platform/runtime/text_forms.h"

using namespace brivane;
using brivane::testing::FakeFile;

namespace {

// A concrete model of three settings that counts the notifications it is handed.
class SmallModel : public QVConfigModel {
  BRIVANE_CLASS_NAME(SmallModel)
 public:
  explicit SmallModel(std::optional<std::string> name = "small_changed", bool empty = false)
      : name_(std::move(name)), empty_(empty) {
    // Called here and not left to a base constructor: while the base is being built, virtual calls
    // do not reach the overrides below, and name_ and empty_ are not set yet.
    init();
  }
  // Builds new setting objects, and a new list, at each call, so defaults handed out later share
  // nothing with settings already in use.
  RecordRef default_config() override {
    if (empty_) return make_record();
    return make_record(
        {{"name", Value(std::make_shared<QVConfigObject>("string", ""))},
         {"flag", Value(std::make_shared<QVConfigObject>("boolean", false))},
         {"items", Value(std::make_shared<QVConfigObject>("array", make_list({4})))}});
  }
  // Answers from name_, which is fixed at construction, so set_notification_name has no effect on
  // what this model reports.
  std::optional<std::string> notification_name() const override { return name_; }
  // Notes the name, then passes on the base handler's answer, so counting does not alter the
  // behaviour under test.
  Value process_config_changed(const Notification& n) override {
    heard.push_back(n.name);
    return QVConfigModel::process_config_changed(n);
  }
  std::vector<std::string> heard;

 private:
  std::optional<std::string> name_;
  bool empty_;
};

}  // namespace

TEST(QVConfigModel, TextFormsListEverySettingInOrder) {
  SmallModel m;
  EXPECT_EQ(m.to_s(), "{\n\tname: '' >\n\tflag: 'false' >\n\titems: [\n\t\t'4''\n\t]>\n}");
  EXPECT_EQ(SmallModel("x", true).to_s(), "{\n}");

  const std::string banner = "QVConfigModel::debug " + std::string(53, '*');
  // "QVConfigModel::debug " has 21 characters, and 21 + 53 stars make 74.
  EXPECT_EQ(banner.size(), 74u);
  EXPECT_EQ(m.debug_output(),
            banner + "\n\tname: '' >\n\tflag: 'false' >\n\titems: [\n\t\t'4''\n\t]>\n" + banner +
                " END\n\n");
  // Without settings the output is one banner (74), its line break (1), the second banner (74) and
  // " END" with two line breaks (6). That is 155 in total, written here as 74 + 81.
  EXPECT_EQ(SmallModel("x", true).debug_output().size(), 74u + 81u);

  std::vector<std::string> keys;
  for (const auto& [key, setting] : m.each()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "flag", "items"}));
}

TEST(QVConfigModel, ReadsGiveTheLiveSettingUntilReset) {
  SmallModel m;
  auto name = m["name"];
  ASSERT_TRUE(name);
  EXPECT_EQ(m["name"], name);
  EXPECT_EQ(m.value_for_key("name").object_as<QVConfigObject>(), name.get());
  // Names of the model's own attributes are treated like unknown keys: key lookup reaches the
  // settings and nothing else, and a miss gives nil or a null pointer instead of an error.
  for (const char* own : {"config_values", "undo_manager", "notification_name", "missing"}) {
    EXPECT_TRUE(m.value_for_key(own).is_nil()) << own;
    EXPECT_EQ(m[own], nullptr);
  }
  m.set("name", "kept");
  m.reset();
  // Reset replaces the setting instead of writing the default into it. A pointer taken earlier is
  // thus detached from the model and still holds "kept".
  EXPECT_NE(m["name"], name);
  EXPECT_EQ(m["name"]->value(), Value(""));
  EXPECT_EQ(name->value(), Value("kept"));
}

TEST(QVConfigModel, WritesStoreTheVeryValueInTheSameSetting) {
  SmallModel m;
  auto items = m["items"];
  auto list = make_list({1});
  m.set_value_for_key("items", list);
  EXPECT_EQ(m["items"], items);
  // Changes the list through the test's own pointer after it was stored. The new item shows up in
  // the model's text, so the write kept the list itself and not a copy.
  list->push_back(std::make_shared<FakeFile>("/x/y"));
  EXPECT_EQ(m.to_s(),
            "{\n\tname: '' >\n\tflag: 'false' >\n\titems: [\n\t\t'1'\n\t\t'/x/y''\n\t]>\n}");
  // The setting object survived the write, and the default list [4] moved into its previous value.
  EXPECT_EQ(items->previous_value(), Value(make_list({4})));

  auto given = std::make_shared<QVConfigObject>("string", "/tmp/out");
  m.set("name", given);  // a setting contributes its plain value, never itself
  EXPECT_NE(m["name"], given);
  EXPECT_EQ(m["name"]->value(), Value("/tmp/out"));

  m.set_value_for_key_path("flag.value", 1);  // a bound control writing back
  EXPECT_EQ(m.value_for_key_path("flag.value"), Value(1));
  EXPECT_TRUE(m.value_for_key_path("missing.value").is_nil());
  m.set_value_for_key_path("missing.value", 2);  // changes nothing, fails nothing
}

TEST(QVConfigModel, AnUndefinedKeyFailsAndChangesNothing) {
  SmallModel m;
  // The text form serves as a snapshot of the settings, to show that the failed writes below left
  // no trace.
  const std::string before = m.to_s();
  try {
    m.set_value_for_key("trg", "x");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "QVConfigModel:Trying to set undefined key trg");
  }
  EXPECT_THROW(m.set("config_values", 1), Error);
  EXPECT_EQ(m.to_s(), before);
  EXPECT_TRUE(m.value_for_undefined_key("trg").is_nil());

  // A bulk update writes in order and stops at the first unknown key.
  EXPECT_THROW(m.update_config_values(Record{{"name", "a"}, {"nope", 1}, {"flag", true}}), Error);
  // There is no rollback: "name" was written before "nope" failed and stays "a", while "flag" came
  // after it and keeps its default.
  EXPECT_EQ(m["name"]->value(), Value("a"));
  EXPECT_EQ(m["flag"]->value(), Value(false));

  SmallModel source;
  source.set("flag", true);
  m.update_config_values(source);
  EXPECT_EQ(m["flag"]->value(), Value(true));
  // Updating from another model carries over its defaults as well: "a" gives way to the source's
  // empty string. Values are taken over, but the setting objects of the two models stay distinct.
  EXPECT_EQ(m["name"]->value(), Value(""));
  EXPECT_NE(m["flag"], source["flag"]);
}

TEST(QVConfigModel, DefaultValueIsAFreshSetting) {
  SmallModel m;
  m.set("name", "changed");
  auto d = m.default_value("name");
  ASSERT_TRUE(d);
  // The default comes in an object of its own, so a caller may change it without touching the
  // model.
  EXPECT_NE(d, m["name"]);
  EXPECT_EQ(d->value(), Value(""));
  EXPECT_EQ(m["name"]->value(), Value("changed"));
  EXPECT_EQ(m.default_value("missing"), nullptr);
}

TEST(QVConfigModel, UndoManagerReachesCurrentSettingsOnly) {
  SmallModel m;
  UndoManager undo;
  // Passes the manager on to the settings that exist now; those created by a later reset do not
  // get it and need another call.
  m.set_undo_manager(&undo);
  EXPECT_EQ(m.undo_manager(), &undo);
  for (const auto& [key, setting] : m.each()) EXPECT_EQ(setting->undo_manager(), &undo) << key;
  m.set("name", "a");
  // The write through the model registers one step with the setting's manager, and undoing it
  // brings back the empty default.
  EXPECT_EQ(undo.undo_steps().size(), 1u);
  undo.undo();
  EXPECT_EQ(m["name"]->value(), Value(""));
  m.reset();
  EXPECT_EQ(m["name"]->undo_manager(), nullptr);
  EXPECT_FALSE(undo.can_redo());  // the dropped setting took its steps with it
}

TEST(QVConfigModel, CodingWritesEachSettingAndReadsOnlyKnownKeys) {
  SmallModel m;
  m.set("name", "n");
  m.set("items", make_list({1, 3}));
  KeyedCoder coder;
  m.encode_with_coder(coder);
  EXPECT_EQ(coder.entries().keys(), (std::vector<Value>{"name", "flag", "items"}));

  // Adds an entry under a key the model does not define. Decoding has to skip it, neither failing
  // nor creating a setting.
  coder.encode_object("ignored", "stranger");
  // This archive holds just one known key and one unknown one, to show what becomes of settings
  // that were not stored.
  KeyedCoder partial;
  partial.encode_object(coder.decode_object("name"), "name");
  partial.encode_object("ignored", "stranger");
  SmallModel decoded;
  decoded.init_with_coder(coder);
  EXPECT_EQ(decoded.to_s(), m.to_s());
  EXPECT_NE(decoded["name"], m["name"]);

  SmallModel from_partial;
  from_partial.init_with_coder(partial);
  EXPECT_EQ(from_partial["name"]->value(), Value("n"));
  EXPECT_TRUE(from_partial["flag"]->value().is_nil());  // missing: no value, not the default
  EXPECT_EQ(from_partial["stranger"], nullptr);
}

TEST(QVConfigModel, ObservesItsNameUntilDestroyed) {
  auto& center = NotificationCenter::default_center();
  const std::size_t before = center.observer_count("small_changed");
  {
    SmallModel m;
    EXPECT_EQ(center.observer_count("small_changed"), before + 1);
    const std::string text = m.to_s();
    // The record names an existing setting and a new value, yet the text stays the same: applying
    // a change is left to subclasses that override process_config_changed.
    center.post("small_changed", ValueChangeRecord::make("name", "x"));
    center.post("other_name");
    EXPECT_EQ(m.heard, (std::vector<std::string>{"small_changed"}));
    EXPECT_EQ(m.to_s(), text);  // the base handler applies nothing
    // The qualified call bypasses SmallModel's override, so it shows the base handler's own answer
    // and adds nothing to heard.
    EXPECT_EQ(
        m.QVConfigModel::process_config_changed(Notification{"small_changed", Value(), Value()}),
        Value(false));

    m.reset();  // destroying the old settings leaves the model's registration in force
    center.post("small_changed");
    EXPECT_EQ(m.heard.size(), 2u);
    m.set_notification_name("renamed");  // too late to change the registration
    center.post("small_changed");
    // The three are the posts before the reset, after it and after the renaming; the model still
    // listens under the name it registered with.
    EXPECT_EQ(m.heard.size(), 3u);
  }
  EXPECT_EQ(center.observer_count("small_changed"), before);
  center.post("small_changed");  // reaches no destroyed model
}

TEST(QVConfigModel, WithoutANameItHearsEverything) {
  // A missing name registers for notifications of whatever name, so posts unrelated to the
  // configuration arrive too, in the order they were sent.
  SmallModel m(std::nullopt);
  NotificationCenter::default_center().post("anything");
  NotificationCenter::default_center().post("files_dropped");
  EXPECT_EQ(m.heard, (std::vector<std::string>{"anything", "files_dropped"}));
  EXPECT_EQ(m["name"]->value(), Value(""));
}
