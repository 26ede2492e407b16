/*
 * Checks the converter settings as an observer of the "config_changed" notification: their
 * defaults, their printed text and how posted records change them. The helpers feed that one
 * channel from three sides: post sends a plain record, FakeTable announces its own root list, and
 * FakePage passes on the state of a control. The default notification center is shared by the
 * whole process, so a configuration reacts to what is posted for as long as it lives. Where a test
 * compares the home path, HomeFolder is made before the configuration, because the default source
 * folder comes from HOME.
 */
#include "app/converter/converter_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/converter/config_change_module.h"
#include "app/converter/root_file_list_source.h"
#include "app/converter/target_formats.h"
#include "lib/qv-managednsview/fakes.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "lib/qv-managednsview/module/qv_notification_handler_module.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::FakeFile;
using brivane::testing::TempDir;

namespace {

// The file table as the settings see it: an object that owns its list of root entries and
// announces additions with post_config_changed.
class FakeTable : public Object, public RootFileListSource, public ConfigChangeModule {
  BRIVANE_CLASS_NAME(FakeTable)
 public:
  // Hands out the list object itself, not a copy; the identity checks below depend on this.
  ListRef root_files() override { return roots; }
  void add_root_file(const std::string& path) {
    // The entry goes in before the post, so an observer that reads root_files while it is notified
    // already sees it.
    roots->push_back(std::make_shared<FakeFile>(path));
    post_config_changed();
  }
  ListRef roots = make_list();
};

class FakeControl : public Object {
  BRIVANE_OBJECT(FakeControl)
 public:
  FakeControl(std::string name, Value value) : name(std::move(name)), value(std::move(value)) {}
  std::string name;
  Value value;
};

// Answers var_title with the setting's key and object_value with its current value, on top of
// Object's own table. The table is built once, on the first call.
const SelectorTable& FakeControl::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"var_title",
        [](Object& o, const Value&) { return Value(dynamic_cast<FakeControl&>(o).name); }},
       {"object_value",
        [](Object& o, const Value&) { return dynamic_cast<FakeControl&>(o).value; }}});
  return table;
}

class FakePage : public Object, public QVNotificationHandlerModule {
  BRIVANE_CLASS_NAME(FakePage)
 public:
  // This is the name the configuration listens under, so what the page makes of a control reaches
  // the settings.
  FakePage() { set_notification_name("config_changed"); }
};

// HOME points at a folder of the test while it runs.
class HomeFolder {
 public:
  explicit HomeFolder(const std::string& home) {
    // getenv gives null when HOME is unset, and a string must not be built from null.
    if (const char* old = std::getenv("HOME")) old_ = old;
    setenv("HOME", home.c_str(), 1);
  }
  ~HomeFolder() { setenv("HOME", old_.c_str(), 1); }

 private:
  std::string old_;
};

// The observers run inside this call, so a test can check the setting on the very next line.
void post(const std::string& key, const Value& value) {
  NotificationCenter::default_center().post("config_changed", ValueChangeRecord::make(key, value));
}

}  // namespace

TEST(ConverterConfig, ANewConfigurationHoldsTheSevenDefaultsInOrder) {
  TempDir tmp;
  // Locals are destroyed in reverse order: first the configuration, then HOME is put back, then
  // the folder is removed.
  HomeFolder home(tmp.path());
  ConverterConfig config;
  std::vector<std::string> keys, types;
  for (const auto& [key, setting] : config.each()) {
    keys.push_back(key);
    types.push_back(setting->datatype());
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"src_dir", "trg_dir", "rebuild_struct", "overwrite_existing",
                                      "copy_nonconvertible_files", "src_files", "export_formats"}));
  EXPECT_EQ(types, (std::vector<std::string>{"string", "string", "boolean", "integer", "boolean",
                                             "array", "array"}));
  EXPECT_EQ(config.notification_name(), "config_changed");
  // The uneven quotes are part of the expected text: an empty list prints as [' and a list holding
  // only 4 prints '4'' before its closing lines.
  EXPECT_EQ(config.to_s(),
            "{\n"
            "\tsrc_dir: '" +
                tmp.path() +
                "/Documents' >\n"
                "\ttrg_dir: '' >\n"
                "\trebuild_struct: 'false' >\n"
                "\toverwrite_existing: '0' >\n"
                "\tcopy_nonconvertible_files: 'false' >\n"
                "\tsrc_files: ['\n\t]>\n"
                "\texport_formats: [\n\t\t'4''\n\t]>\n"
                "}");
  EXPECT_EQ(config["export_formats"]->value(),
            Value(make_list({TargetFormats::MSOFFICE_TARGET_FORMAT})));
}

TEST(ConverterConfig, TheDocumentsFolderIsAbsoluteWithLinksResolved) {
  TempDir tmp;
  const std::string real = tmp.mkdir("real home");
  std::filesystem::create_directory_symlink(real, tmp / "link");
  // HOME is both a link and ends in a slash, yet the result must be the real folder plus
  // /Documents. That folder is not created here, so the path has to resolve without it.
  HomeFolder home(tmp / "link/");
  ConverterConfig config;
  EXPECT_EQ(config["src_dir"]->value(), Value(real + "/Documents"));
}

TEST(ConverterConfig, DefaultListsAreNeverShared) {
  ConverterConfig a, b;
  // Writes into the list the setting holds, so a default shared between configurations would show
  // the extra 1 in b as well.
  a["export_formats"]->value().as_list()->push_back(1);
  EXPECT_FALSE(a["export_formats"]->value().is_identical(b["export_formats"]->value()));
  EXPECT_FALSE(a["src_files"]->value().is_identical(b["src_files"]->value()));
  // After the write a holds 4 and 1; only a list built anew gives back the single 4.
  a.reset();
  EXPECT_EQ(a["export_formats"]->value(), Value(make_list({4})));
}

TEST(ConverterConfig, ChangeRecordsSetTheNamedSettingAsTheyCame) {
  ConverterConfig config;
  post("trg_dir", "/tmp/out");
  EXPECT_EQ(config["trg_dir"]->value(), Value("/tmp/out"));
  EXPECT_EQ(config["trg_dir"]->previous_value(), Value(""));

  auto formats = make_list({3, 1});
  post("export_formats", formats);
  // The setting keeps the posted list object, so later changes to that list show through the
  // setting.
  EXPECT_TRUE(config["export_formats"]->value().is_identical(Value(formats)));

  // When the posted value is itself a setting, its inner value is stored, not the setting object.
  post("trg_dir", std::make_shared<QVConfigObject>("string", "/from/setting"));
  EXPECT_EQ(config["trg_dir"]->value(), Value("/from/setting"));

  // A posted nil is stored as nil; the default does not come back.
  post("trg_dir", Value());
  EXPECT_TRUE(config["trg_dir"]->value().is_nil());

  // A checkbox ticked and unticked leaves 0, which is off.
  FakePage page;
  // The control's title is the key and its value is what gets posted, here rebuild_struct with 1.
  auto box = std::make_shared<FakeControl>("rebuild_struct", 1);
  page.handle_notification(box);
  EXPECT_EQ(config["rebuild_struct"]->value(), Value(1));
  EXPECT_TRUE(is_on(config["rebuild_struct"]->value()));
  box->value = 0;
  page.handle_notification(box);
  EXPECT_EQ(config["rebuild_struct"]->value(), Value(0));
  EXPECT_FALSE(is_on(config["rebuild_struct"]->value()));
}

TEST(ConverterConfig, ARecordForNoSettingChangesNothingAndFailsNoOne) {
  ConverterConfig config;
  const std::string before = config.to_s();
  bool later_observer_ran = false;
  // Registered after the configuration, to show that an unknown key does not stop the delivery to
  // other observers.
  Token t = NotificationCenter::default_center().add_observer(
      "config_changed", nullptr, [&](const Notification&) { later_observer_ran = true; });
  ::testing::internal::CaptureStdout();
  EXPECT_NO_THROW(post("use_target_other_than_source", 1));
  EXPECT_EQ(
      ::testing::internal::GetCapturedStdout(),
      "QVConfigModel:Trying to set undefined key use_target_other_than_source (change ignored)\n");
  EXPECT_TRUE(later_observer_ran);
  EXPECT_EQ(config.to_s(), before);
  // A direct write still fails, as for every model.
  EXPECT_THROW(config.set("use_target_other_than_source", 1), Error);
}

TEST(ConverterConfig, TheTablesPostMakesItsOwnRootListTheSourceFiles) {
  TempDir tmp;
  HomeFolder home(tmp.path());
  ConverterConfig config;
  auto table = std::make_shared<FakeTable>();
  const Value first_default = config["src_files"]->value();
  table->add_root_file("/home/a/report.pages");
  table->add_root_file("/home/a/slides");
  ASSERT_TRUE(config["src_files"]->value().is_identical(Value(table->roots)));
  // The first post replaced the default with the table's list, and the second replaced that list
  // with itself, so the previous value is the same object too.
  EXPECT_TRUE(config["src_files"]->previous_value().is_identical(Value(table->roots)));
  EXPECT_EQ(config["src_files"]->to_s(),
            "[\n\t\t'/home/a/report.pages'\n\t\t'/home/a/slides''\n\t]>");
  EXPECT_NE(config.to_s().find(
                "\tsrc_files: [\n\t\t'/home/a/report.pages'\n\t\t'/home/a/slides''\n\t]>\n"),
            std::string::npos);

  table->roots->erase(table->roots->begin());  // a deletion in the table, with no post
  EXPECT_EQ(config["src_files"]->to_s(), "[\n\t\t'/home/a/slides''\n\t]>");
  table->roots->clear();
  EXPECT_EQ(config["src_files"]->to_s(), "['\n\t]>");

  // A reset cuts the tie to the table: the setting gets a new empty list, neither the table's nor
  // the first default. The table's next post ties them together again.
  config.reset();
  EXPECT_FALSE(config["src_files"]->value().is_identical(Value(table->roots)));
  EXPECT_FALSE(config["src_files"]->value().is_identical(first_default));
  EXPECT_TRUE(config["src_files"]->value().as_list()->empty());
  table->add_root_file("/home/a/again.numbers");
  EXPECT_TRUE(config["src_files"]->value().is_identical(Value(table->roots)));
}

TEST(ConverterConfig, ADestroyedConfigurationHearsNoMore) {
  auto& center = NotificationCenter::default_center();
  // Counts are compared with this starting value, since the shared center may already have other
  // observers.
  const std::size_t before = center.observer_count("config_changed");
  {
    ConverterConfig config;
    EXPECT_EQ(center.observer_count("config_changed"), before + 1);
  }
  EXPECT_EQ(center.observer_count("config_changed"), before);
  // If the registration outlived the configuration, this post would call into a destroyed object.
  post("trg_dir", "/tmp/nobody");
}
