/*
 * Checks that a class taking the connectors module can reach the application's shared objects and
 * menus without holding references to them. The fakes stand in for the delegate, window, pages and
 * menu bar, and their selector tables let them answer requests by name. Each fixture test
 * registers its delegate with the process-wide SharedApplication, asks a bare page for an object,
 * and compares pointers with what the delegate holds. Because that registration is shared state,
 * it has to be set before a request and cleared after the test.
 */
#include "app/connectors_module.h"

#include <gtest/gtest.h>

#include "app/application_services.h"
#include "app/converter/converter_config.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/shared_application.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/foundation/user_defaults.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

namespace {

// Declares no selectors of its own, so it can serve as a page without a file table controller.
// Elsewhere only its identity matters.
class FakeObject : public Object {
  BRIVANE_CLASS_NAME(FakeObject)
};

// The assistant's pages: only the first one has a file table controller.
class FakeFirstPage : public Object {
  BRIVANE_OBJECT(FakeFirstPage)
 public:
  ObjectRef file_table_view_controller() {
    // Made once and then kept, because the tests compare pointers across repeated requests.
    if (!controller_) controller_ = std::make_shared<FakeObject>();
    return controller_;
  }

 private:
  ObjectRef controller_;
};

const SelectorTable& FakeFirstPage::class_selectors() {
  // Built on the first call and shared by all instances. The first argument links to the parent's
  // table, the second adds this class's own names.
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"file_table_view_controller", action(&FakeFirstPage::file_table_view_controller)}});
  return table;
}

class FakeWindowController : public Object {
  BRIVANE_OBJECT(FakeWindowController)
 public:
  ObjectRef assistant_controller() { return assistant; }
  // Step 0 gives the page with a file table controller, step 1 the plain object. Any higher step
  // makes at() throw std::out_of_range.
  ObjectRef content_view() { return pages.at(step); }
  ObjectRef assistant = std::make_shared<FakeObject>();
  std::vector<ObjectRef> pages{std::make_shared<FakeFirstPage>(), std::make_shared<FakeObject>()};
  std::size_t step = 0;
};

const SelectorTable& FakeWindowController::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"assistant_controller", action(&FakeWindowController::assistant_controller)},
       {"content_view", action(&FakeWindowController::content_view)}});
  return table;
}

// The application delegate: owns its three objects, each made on first request; it also takes
// the module's accessors, its own three taking their place.
class FakeDelegate : public ApplicationServices, public ConnectorsModule {
 public:
  explicit FakeDelegate(UserDefaults& defaults) : defaults_(defaults) {}
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() override {
    if (!defaults_controller_)
      defaults_controller_ = std::make_shared<BrivaneDefaultsController>(defaults_);
    return defaults_controller_;
  }
  ObjectRef window_controller() override {
    if (!window_controller_) {
      // Counts creations, not requests, so a test can tell that the window is made late and only
      // once.
      ++windows_made;
      window_controller_ = std::make_shared<FakeWindowController>();
    }
    return window_controller_;
  }
  std::shared_ptr<ConverterConfig> converter_config() override {
    if (!converter_config_) converter_config_ = std::make_shared<ConverterConfig>();
    return converter_config_;
  }
  // Goes through window_controller(), so calling this first also makes the window and raises
  // windows_made.
  FakeWindowController& window() {
    return dynamic_cast<FakeWindowController&>(*window_controller());
  }
  int windows_made = 0;

 private:
  // Held by reference, so the defaults must outlive the delegate.
  UserDefaults& defaults_;
  std::shared_ptr<BrivaneDefaultsController> defaults_controller_;
  ObjectRef window_controller_;
  std::shared_ptr<ConverterConfig> converter_config_;
};

class FakeMenuItem : public Object {
  BRIVANE_OBJECT(FakeMenuItem)
 public:
  FakeMenuItem(std::string title, ObjectRef submenu)
      : title(std::move(title)), submenu(std::move(submenu)) {}
  std::string title;
  ObjectRef submenu;
};

const SelectorTable& FakeMenuItem::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"submenu", [](Object& o, const Value&) {
                                       return Value(dynamic_cast<FakeMenuItem&>(o).submenu);
                                     }}});
  return table;
}

class FakeMenu : public Object {
  BRIVANE_OBJECT(FakeMenu)
 public:
  std::vector<std::shared_ptr<FakeMenuItem>> items;
};

const SelectorTable& FakeMenu::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"item_with_title:", [](Object& o, const Value& title) {
                                       // Titles are compared as Values in item order, so the first
                                       // of two equal titles wins. With no match the empty Value
                                       // is returned, which edit_menu() hands on as null.
                                       for (const auto& item : dynamic_cast<FakeMenu&>(o).items)
                                         if (Value(item->title) == title) return Value(item);
                                       return Value();
                                     }}});
  return table;
}

// A view that takes the module and nothing of its own.
class FakePage : public ConnectorsModule {};

// The main window controller defines its own assistant_controller.
class FakeMainWindowController : public ConnectorsModule {
 public:
  ObjectRef assistant_controller() const { return own; }
  ObjectRef own = std::make_shared<FakeObject>();
};

class Connectors : public ::testing::Test {
 protected:
  void SetUp() override { SharedApplication::instance().set_delegate(&delegate); }
  // Runs before the fixture's members are destroyed, so SharedApplication never keeps a pointer to
  // a dead delegate, nor a menu for the next test.
  void TearDown() override {
    SharedApplication::instance().set_delegate(nullptr);
    SharedApplication::instance().set_main_menu(nullptr);
  }
  TempDir tmp;
  // Declaration order matters: the path needs tmp, and the delegate takes a reference to defaults.
  // Destruction runs in reverse.
  UserDefaults defaults{tmp / "brivane.conf"};
  FakeDelegate delegate{defaults};
  FakePage page;
};

}  // namespace

TEST_F(Connectors, ReachTheDelegatesOwnObjects) {
  EXPECT_EQ(page.app_delegate(), &delegate);
  // Asking for the delegate alone must not create a window.
  EXPECT_EQ(delegate.windows_made, 0);
  auto assistant = page.assistant_controller();  // the first request makes the window controller
  EXPECT_EQ(delegate.windows_made, 1);
  EXPECT_EQ(assistant, delegate.window().assistant);
  EXPECT_EQ(page.window_controller(), delegate.window_controller());
  EXPECT_EQ(page.defaults_controller(), delegate.defaults_controller());
  EXPECT_EQ(page.converter_config(), delegate.converter_config());
  EXPECT_EQ(page.converter_config(), page.converter_config());
  // On the delegate the module's chains run through its own accessors.
  EXPECT_EQ(delegate.assistant_controller(), assistant);
  // Still 1 after all the requests above, both through the page and directly on the delegate.
  EXPECT_EQ(delegate.windows_made, 1);

  FakeMainWindowController main_window;
  EXPECT_EQ(main_window.assistant_controller(), main_window.own);
  // Replacing assistant_controller leaves the other accessors alone: the file table is still found
  // through the delegate's window.
  EXPECT_EQ(main_window.file_table_controller(), page.file_table_controller());
}

TEST_F(Connectors, TheFileTableControllerExistsOnlyOnTheFirstPage) {
  auto first = page.file_table_controller();
  ASSERT_TRUE(first);
  EXPECT_EQ(page.file_table_controller(), first);
  // Moves content_view to pages.at(1), whose class does not list file_table_view_controller.
  delegate.window().step = 1;
  EXPECT_EQ(page.file_table_controller(), nullptr);  // no failure, nothing to hand files to
  delegate.window().step = 0;
  // The first page stayed in the pages vector with its controller, so going back yields the same
  // object, not a new one.
  EXPECT_EQ(page.file_table_controller(), first);
}

TEST_F(Connectors, CvalReadsThePlainValueOfTheCurrentSetting) {
  auto config = page.converter_config();
  config->set("trg_dir", "/tmp/out");
  EXPECT_EQ(page.cval("trg_dir"), Value("/tmp/out"));
  config->reset();
  // reset() changes the settings within the same object, so pointers taken earlier stay current.
  EXPECT_EQ(page.converter_config(), config);
  EXPECT_EQ(page.cval("trg_dir"), Value(""));
  // An unknown name gives nil instead of throwing.
  EXPECT_TRUE(page.cval("no_such_setting").is_nil());
}

TEST_F(Connectors, MenusAreFoundByTheirLocalisedTitles) {
  EXPECT_EQ(page.main_menu(), nullptr);
  // Without a main menu the lookup of a submenu ends in null too, not in an error.
  EXPECT_EQ(page.view_menu(), nullptr);
  auto bar = std::make_shared<FakeMenu>();
  SharedApplication::instance().set_main_menu(bar);
  EXPECT_EQ(page.edit_menu(), nullptr);  // no such item yet
  auto edit = std::make_shared<FakeObject>();
  auto view = std::make_shared<FakeObject>();
  // Titles go through loc_str, so the lookup matches whichever language is active.
  bar->items = {std::make_shared<FakeMenuItem>(QVLocalizationModule::loc_str("Edit"), edit),
                std::make_shared<FakeMenuItem>(QVLocalizationModule::loc_str("View"), view)};
  EXPECT_EQ(page.main_menu(), bar);
  EXPECT_EQ(page.edit_menu(), edit);
  EXPECT_EQ(page.view_menu(), view);
}

// Uses no fixture, so no delegate is registered. Unlike a missing menu or page controller, which
// gives null, a missing delegate throws Error.
TEST(ConnectorsWithoutDelegate, FailWithAMessage) {
  SharedApplication::instance().set_delegate(nullptr);
  FakePage page;
  EXPECT_THROW(page.converter_config(), Error);
  EXPECT_THROW(page.file_table_controller(), Error);
}
