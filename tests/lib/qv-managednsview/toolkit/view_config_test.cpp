// View-configuration records, the configurable-view initialiser and generated view names.

#include <regex>

#include <gtest/gtest.h>

#include "lib/qv-managednsview/model/qv_view_config.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/button.h"
#include "toolkit_support.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// Records what the configure hook saw, to check the order of the initialiser's steps.
class ProbeView : public QVManagedView {
  // The starting values differ from what the test expects, so a configure hook that never ran
  // cannot pass for one that saw an empty list.
  BRIVANE_CLASS_NAME(ProbeView)
 public:
  std::optional<std::string> name_seen_by_configure;
  std::size_t parts_seen_by_configure = 99;
  bool init_ran_before_configure = false;

 protected:
  // The flag is copied in configure() rather than read afterwards; read at the end, it would show
  // that init ran but not that it ran first.
  void init() override { init_ran = true; }
  void configure() override {
    name_seen_by_configure = notification_name();
    parts_seen_by_configure = contained_views().size();
    init_ran_before_configure = init_ran;
  }

 private:
  bool init_ran = false;
};

}  // namespace

// A config made without a map reads from the defaults. The key list is compared as a whole, so
// adding, dropping or moving a default key means changing this test as well.
TEST(QVViewConfig, MadeFromNothingReadsTheDefaultsInTheirOrder) {
  auto config = QVViewConfig::initialize();
  EXPECT_EQ((*config)[Symbol("var_title")], Value("qvviewconfig_unnamed_view"));
  EXPECT_EQ((*config)[Symbol("padding")], Value(8));
  EXPECT_EQ(inspect((*config)[Symbol("frame")]), "[[0, 0], [200, 18]]");
  EXPECT_EQ(inspect((*config)[Symbol("views")]), "[]");
  // viewtype is not among the fifteen default keys below, so nil here means the key is absent.
  EXPECT_TRUE((*config)[Symbol("viewtype")].is_nil());
  std::vector<std::string> keys;
  for (const auto& key : config->to_h()->keys()) keys.push_back(to_s(key));
  EXPECT_EQ(keys, (std::vector<std::string>{"app_delegate_action", "var_title", "ui_title", "icon",
                                            "has_page_pointer", "selectable", "frame", "top_border",
                                            "expandable", "key_equivalent", "padding",
                                            "textfield_padding", "value", "view_config", "views"}));
}

// Views without a record of their own must each get a separate fallback. The name is changed on
// one view, then read from a view that already existed and from one made afterwards.
TEST(QVViewConfig, RenamingOneFallbackRecordRenamesNoOtherView) {
  auto first = std::make_shared<QVManagedView>();
  auto second = std::make_shared<QVManagedView>();
  set_config_value(first->view_config(), Symbol("var_title"), "renamed");
  // Appending to the nested list checks that the fallback copies its contents too. A shallow copy
  // would share this list with the defaults, and the last check of the test would find it filled.
  config_record(first->view_config())->get(Symbol("views")).as_list()->emplace_back(1);
  EXPECT_EQ(second->config("var_title"), Value("qvviewconfig_unnamed_view"));
  EXPECT_EQ(std::make_shared<QVManagedView>()->config("var_title"),
            Value("qvviewconfig_unnamed_view"));
  EXPECT_TRUE(QVViewConfig::DEFAULT_CONFIG().get(Symbol("views")).as_list()->empty());
}

// The config writes through to the map it was given: the width set on the config is read back from
// the map, and to_h() returns the very same pointer.
TEST(QVViewConfig, WrapsTheMapItIsGivenAndKeepsNameAndTextKeysApart) {
  auto map = rec({{"var_title", "go_button"}});
  auto config = QVViewConfig::initialize(map);
  config->set(Symbol("width"), 200);
  EXPECT_EQ(map->get(Symbol("width")), Value(200));
  EXPECT_EQ(config->to_h().get(), map.get());
  // The entry was stored under a Symbol key, so looking it up with a text key of the same spelling
  // finds nothing.
  EXPECT_TRUE((*config)[Value("var_title")].is_nil());
}

TEST(QVConfigurableView, InitialiserStoresTheRecordThenRunsInitAutoconfigureAndConfigure) {
  auto view = std::make_shared<ProbeView>();
  auto record = rec({{"notification_name", "config_changed"},
                     {"views", make_list({rec({{"var_title", "a"}}), rec({{"var_title", "b"}})})}});
  view->init_with_config(Value(record));
  EXPECT_EQ(view->name_seen_by_configure, std::optional<std::string>("config_changed"));
  EXPECT_TRUE(view->init_ran_before_configure);
  // contained_views() is still empty when the configure hook runs, although both parts are
  // subviews once init_with_config has returned. A hook must not rely on finding the parts there.
  EXPECT_EQ(view->parts_seen_by_configure, 0u);
  ASSERT_EQ(view->subviews().size(), 2u);
  EXPECT_EQ(view->subviews()[0], view->get_view("a"));
  EXPECT_EQ(view->subviews()[1], view->get_view("b"));
  // Identity is checked, not equality: the view keeps the caller's record itself, so later changes
  // to that record are seen by the view.
  EXPECT_TRUE(view->view_config().is_identical(Value(record)));
}

TEST(QVConfigurableView, RecordWithoutViewsOrWithAnEmptyListAddsNothing) {
  // A nil entry stands for a record with no "views" key at all; the other entry gives the key an
  // empty list.
  for (const Value& views : {Value(), Value(make_list())}) {
    auto view = std::make_shared<QVManagedView>();
    auto record = rec({});
    if (!views.is_nil()) record->set(Symbol("views"), views);
    view->init_with_config(Value(record));
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(view->contained_views().empty());
  }
}

TEST(QVConfigurableView, DroppedRecordGivesAFreshFallback) {
  auto view = std::make_shared<QVManagedView>();
  view->set_view_config(Value(rec({{"var_title", "x"}})));
  // Setting nil takes the record away, and the next read falls back to the default name instead of
  // the old "x" or nil.
  view->set_view_config(Value());
  EXPECT_EQ(view->config("var_title"), Value("qvviewconfig_unnamed_view"));
}

TEST(QVVarTitle, GeneratedNameIsClassAndAddressAndStaysUntilRenamed) {
  QVManagedView page;
  auto box = page.create_view_from_config(Value(rec({{"viewtype", "checkbox"}})));
  auto* managed = QVManagedNSView::managed(*box);
  ASSERT_NE(managed, nullptr);
  // The factory's record has no var_title, so the generated name takes over.
  const std::string name = managed->var_title();
  // The pattern fixes the shape of the name first; the next check compares it with the address of
  // this very view.
  EXPECT_TRUE(std::regex_match(name, std::regex("default_view_nameQVCheckboxView0x[0-9a-f]+")))
      << name;
  EXPECT_EQ(name, "default_view_nameQVCheckboxView" + hex_address(box->address()));
  // A second read must give the same name, since parts are looked up by it.
  EXPECT_EQ(managed->var_title(), name);
  managed->set_var_title("rebuild_struct");
  EXPECT_EQ(managed->var_title(), "rebuild_struct");
}
