// The single-page main view: built in a real window over the converter's settings and used
// through real clicks and keys.

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/converter/converter_config.h"
#include "app/shell/parts/shell_test_support.h"
#include "app/views/export_format_pop_up_button.h"
#include "app/views/file_table_view/file_table_view_controller.h"
#include "app/views/file_table_view/qv_file_table_view.h"
#include "app/views/window_content_view.h"
#include "lib/qv-managednsview/model/value_change_record.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/button.h"
#include "platform/ui/window.h"

namespace brivane {
namespace {

using Texts = std::vector<std::string>;

// Expected captions go through this lookup, so the tests compare with the localized text instead
// of fixed English.
std::string L(const char* key) {
  return QVLocalizationModule::loc_str(key);
}

// Every change record posted under "config_changed", as "key=value".
class Reports {
 public:
  // The callback captures this, so a Reports must stay where it was built for as long as it
  // observes.
  Reports()
      : token_(NotificationCenter::default_center().add_observer(
            "config_changed", nullptr, [this](const Notification& n) {
              // Other objects posted under the same name are skipped here, before key_of and
              // value_of are applied to them.
              if (!ValueChangeRecord::is_record(n.object)) return;
              // Going through inspect keeps the kind of value visible: a list of one tag gives
              // "export_formats=[1]", a plain number "rebuild_struct=1".
              records.push_back(to_s(ValueChangeRecord::key_of(n.object)) + "=" +
                                inspect(ValueChangeRecord::value_of(n.object)));
            })) {}
  Texts records;

 private:
  // Declared after records, so the list exists before the callback can run and is destroyed only
  // after the token is gone.
  Token token_;
};

// SetUp makes only the delegate with its config; a test changes settings first if it needs to and
// then calls build_and_show, because the page reads them while it is built.
class WindowContentViewTest : public ::testing::Test {
 protected:
  void SetUp() override { delegate = std::make_unique<test::FakeDelegate>(); }
  // Goes from the outside in: the window is closed and released, then the page, and the delegate
  // last, since the page's bindings observe the delegate's config. The window is null when a test
  // never showed one.
  void TearDown() override {
    if (window) window->close();
    window.reset();
    page.reset();
    delegate.reset();
  }

  // Builds the page (catching what it prints) and shows it as a window's content.
  void build_and_show(Size size = Size(600, 720)) {
    ::testing::internal::CaptureStdout();
    // The page is handed nothing, yet its bindings end up on delegate->config, so the delegate has
    // to exist before this call.
    page = WindowContentView::make();
    window =
        std::make_shared<Window>(Rect(40, 40, size.width, size.height), window_style::standard);
    window->set_content_view(page);
    window->make_key_and_order_front();
    // The result is only stored here and asserted after the capture has ended; an ASSERT at this
    // point would return with stdout still captured.
    const bool exposed = QTest::qWaitForWindowExposed(window->widget());
    // Layout is forced and pending events are run, so geometry and clicks in the tests meet
    // settled positions.
    QVLayoutBridge::layout_now(page->widget());
    QApplication::processEvents();
    printed += ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(exposed);
  }

  // An unknown name gives nullptr. The helpers below dereference the result, so they take only
  // names the page holds.
  std::shared_ptr<View> view(const char* name) { return page->get_view(Value(name)); }
  // The cast is to a reference, so asking for a view that is no Control throws instead of
  // answering false.
  bool enabled(const char* name) { return dynamic_cast<Control&>(*view(name)).is_enabled(); }
  // The config keeps a QVConfigObject under the key and the setting is that object's value(),
  // which is also why the bindings observe "trg_dir.value" and not "trg_dir". The key must exist,
  // as an absent one yields nil.
  Value setting(const char* key) {
    return delegate->config->value_for_key(key).object_as<QVConfigObject>()->value();
  }
  // Widget geometry is relative to the parent, so these rectangles can be compared only between
  // siblings.
  QRect placed(const char* name) { return view(name)->widget()->geometry(); }

  std::unique_ptr<test::FakeDelegate> delegate;
  std::shared_ptr<WindowContentView> page;
  std::shared_ptr<Window> window;
  // Collects output across the build and later layouts, so one search at the end of a test covers
  // them all.
  std::string printed;
};

TEST_F(WindowContentViewTest, HoldsItsViewsInOrderWithTheFirstState) {
  // Set before the build, so the chooser can show this path only by taking it from the config.
  delegate->config->set_value_for_key("trg_dir", Value("/tmp/out"));
  build_and_show();
  Texts names;
  for (const auto& [name, _] : page->contained_views().entries()) names.push_back(to_s(name));
  // This is the order of the container's entries, not the order on screen: src_label comes third
  // here but stands above the table in the layout test.
  EXPECT_EQ(names, (Texts{"file_table_view", "trg_dir", "src_label", "go_button",
                          "use_target_other_than_source", "rebuild_struct", "export_format_label",
                          "export_formats", "horizontal_line_0"}));
  EXPECT_EQ(page->get_view(Value("overwrite_existing")), nullptr);

  // The target switch starts off, and the chooser and the rebuild option must start disabled to
  // agree with it.
  EXPECT_FALSE(enabled("go_button"));
  EXPECT_FALSE(enabled("trg_dir"));
  EXPECT_FALSE(enabled("rebuild_struct"));
  EXPECT_EQ(dynamic_cast<Button&>(*view("use_target_other_than_source")).state(),
            Button::state_off);
  EXPECT_EQ(dynamic_cast<QVFileChooser&>(*view("trg_dir")).value(), "/tmp/out");
  for (const char* box : {"use_target_other_than_source", "rebuild_struct"}) {
    EXPECT_EQ(dynamic_cast<Button&>(*view(box)).image_position(), ImagePosition::image_left);
  }
  // The colon is added after the lookup. The label and the tool tip use two different keys,
  // "Export format" and "Export Format", so changing one does not change the other.
  EXPECT_EQ(dynamic_cast<Control&>(*view("export_format_label")).string_value(),
            L("Export format") + ":");
  EXPECT_EQ(view("export_formats")->tool_tip(), Value(L("Export Format") + "\u2026"));
  EXPECT_EQ(dynamic_cast<Button&>(*view("go_button")).title(), L("Go"));
  EXPECT_EQ(printed.find(" Error in "), std::string::npos) << printed;
}

TEST_F(WindowContentViewTest, KeepsOneControllerAndASecondTableItDoesNotShow) {
  build_and_show();
  auto controller = page->file_table_view_controller();
  EXPECT_EQ(page->file_table_view_controller(), controller);
  EXPECT_EQ(view("file_table_view"), controller->view());
  // Calling the accessor by its name through perform must reach the same controller and not make
  // another.
  EXPECT_EQ(page->perform("file_table_view_controller").object_as<FileTableViewController>(),
            controller.get());

  auto table = page->file_table_view();
  EXPECT_EQ(page->file_table_view(), table);
  // The page's own table is a different object from the one its controller shows, so changes to
  // one must not be expected in the other. The loop looks at the page's direct subviews only.
  EXPECT_NE(table, controller->file_table_view());
  for (const auto& sub : page->subviews()) EXPECT_NE(sub.get(), static_cast<View*>(table.get()));
}

TEST_F(WindowContentViewTest, BindsExactlyTheThreeViewsNamedAfterSettings) {
  build_and_show();
  for (const auto& [name, entry] : page->contained_views().entries()) {
    SCOPED_TRACE(to_s(name));
    // The binding info is optional and empty for an unbound view, so the loop checks views that
    // must not be bound as well as those that must.
    const auto info = entry.object_as<View>()->info_for_binding(binding_name::value);
    const bool setting =
        to_s(name) == "trg_dir" || to_s(name) == "rebuild_struct" || to_s(name) == "export_formats";
    // Has to be an ASSERT: if a setting's view had no binding, the lines below would read an empty
    // optional.
    ASSERT_EQ(info.has_value(), setting);
    if (!setting) continue;
    EXPECT_EQ(info->observed_object, delegate->config.get());
    EXPECT_EQ(info->observed_key_path, to_s(name) + ".value");
  }
}

// Without a sender the chooser's state is flipped, with a button it takes the button's state, and
// with false it stays as it was. In all three cases the rebuild option ends in the chooser's
// state. A change is reported for the page's own box but not for the plain button.
TEST_F(WindowContentViewTest, TargetSwitchFollowsItsSender) {
  build_and_show();
  auto& box = dynamic_cast<Button&>(*view("use_target_other_than_source"));
  auto plain = std::make_shared<Button>("plain", ButtonType::checkbox);
  const std::string box_on = "use_target_other_than_source=1";
  const std::string box_off = "use_target_other_than_source=0";
  struct Case {
    const char* sender;
    bool enabled_before;
    bool enabled_after;
    Texts reported;
  };
  // A row reads sender, chooser enabled before, enabled after, records. The box rows include cases
  // where the state is already right, such as "box on" from enabled: nothing changes, but the
  // record is still posted.
  const std::vector<Case> cases{
      {"none", false, true, {}},           {"none", true, false, {}},
      {"box on", false, true, {box_on}},   {"box on", true, true, {box_on}},
      {"box off", true, false, {box_off}}, {"box off", false, false, {box_off}},
      {"false", true, true, {}},           {"false", false, false, {}},
      {"plain on", false, true, {}},       {"plain off", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sender) + (c.enabled_before ? " from enabled" : " from disabled"));
    set_view_enabled(*view("trg_dir"), c.enabled_before);
    // The option starts opposite to the chooser, which shows that it is set to the chooser's new
    // state and not flipped by itself. For "none" from disabled, the chooser goes from false to
    // true while the option starts true and must stay true.
    set_view_enabled(*view("rebuild_struct"), !c.enabled_before);
    const std::string sender = c.sender;
    // Left nil for the "none" rows, which stands for a call without a sender.
    Value value;
    if (sender == "false") value = Value(false);
    if (sender.starts_with("box")) {
      box.set_state(sender == "box on" ? Button::state_on : Button::state_off);
      value = Value::borrowed(&box);
    }
    if (sender.starts_with("plain")) {
      plain->set_state(sender == "plain on" ? Button::state_on : Button::state_off);
      value = Value(std::static_pointer_cast<Object>(plain));
    }
    // Created after set_state, so the records come from the perform call alone.
    Reports reports;
    ::testing::internal::CaptureStdout();
    page->perform("toggle_target_state:", value);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(enabled("trg_dir"), c.enabled_after);
    EXPECT_EQ(enabled("rebuild_struct"), c.enabled_after);
    EXPECT_EQ(reports.records, c.reported);
  }
}

// The check box of a titled box, clicked as a user does.
void click_box(View& view) {
  // The view's widget may be the button itself or a container around it, so both are tried.
  auto* box = qobject_cast<QAbstractButton*>(view.widget());
  if (!box) box = view.widget()->findChild<QAbstractButton*>();
  ASSERT_NE(box, nullptr);
  // The box stands to the left of its title, so a point 4 pixels from the left edge at half height
  // hits it. The middle of a wide widget could lie outside the part that reacts to clicks.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
  QApplication::processEvents();
}

TEST_F(WindowContentViewTest, TheSwitchEnablesTheChooserAndTheOptionButChangesNoSetting) {
  build_and_show();
  Reports reports;
  ::testing::internal::CaptureStdout();
  click_box(*view("use_target_other_than_source"));
  EXPECT_TRUE(enabled("trg_dir"));
  EXPECT_TRUE(enabled("rebuild_struct"));
  // The option, now enabled, writes its setting through its binding.
  click_box(*view("rebuild_struct"));
  EXPECT_TRUE(is_on(setting("rebuild_struct")));
  click_box(*view("use_target_other_than_source"));
  ::testing::internal::GetCapturedStdout();
  // The option is disabled again although it is ticked; enabling and ticking are independent.
  EXPECT_FALSE(enabled("trg_dir"));
  EXPECT_FALSE(enabled("rebuild_struct"));
  // There is one record for each click, in click order. Enabling and disabling the chooser adds
  // none under trg_dir.
  EXPECT_EQ(reports.records, (Texts{"use_target_other_than_source=1", "rebuild_struct=1",
                                    "use_target_other_than_source=0"}));
  // Switching off keeps what was set; the switch itself is no setting.
  EXPECT_EQ(setting("trg_dir"), Value(""));
  EXPECT_TRUE(is_on(setting("rebuild_struct")));
  EXPECT_TRUE(delegate->config->value_for_key("use_target_other_than_source").is_nil());
}

TEST_F(WindowContentViewTest, ThePopUpWritesAListAndShowsTheFirstTagOfOne) {
  build_and_show();
  // findChild searches below a widget and never returns the widget itself, hence the second
  // attempt on the view's own widget.
  auto* combo = view("export_formats")->widget()->findChild<QComboBox*>();
  if (!combo) combo = qobject_cast<QComboBox*>(view("export_formats")->widget());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText().toStdString(), L("Microsoft Office Format"));

  Reports reports;
  combo->setFocus();
  // Moves the selection down by one item, from the Microsoft Office format to PDF.
  QTest::keyClick(combo, Qt::Key_Down);
  QApplication::processEvents();
  EXPECT_EQ(combo->currentText().toStdString(), L("PDF"));
  // The setting is a list even for a single choice: picking the item with tag 1 stores [1], not 1.
  EXPECT_EQ(setting("export_formats"), Value(make_list({Value(1)})));
  ASSERT_FALSE(reports.records.empty());
  // The number of records is left open, but there must be at least one and none may carry another
  // value.
  for (const auto& record : reports.records) EXPECT_EQ(record, "export_formats=[1]");

  // A list of several formats shows its first one and is left as it is.
  reports.records.clear();
  // The pop-up stands on PDF, tag 1, so only reading the first element, 4, can move it back to the
  // Microsoft Office format.
  delegate->config->set_value_for_key("export_formats", Value(make_list({Value(4), Value(1)})));
  EXPECT_EQ(combo->currentText().toStdString(), L("Microsoft Office Format"));
  const Value pdf_first(make_list({Value(1), Value(4)}));
  delegate->config->set_value_for_key("export_formats", pdf_first);
  EXPECT_EQ(combo->currentText().toStdString(), L("PDF"));
  // Showing tag 1 must not write [1] back, because that would drop format 4 from the setting.
  EXPECT_EQ(setting("export_formats"), pdf_first);
  // A value arriving from the setting is no choice of the user, so neither of the two assignments
  // may be reported.
  EXPECT_TRUE(reports.records.empty());
}

TEST_F(WindowContentViewTest, StartsFromTheFirstFormatOfTheSettingWithoutCuttingIt) {
  const Value pdf_first(make_list({Value(1), Value(4)}));
  delegate->config->set_value_for_key("export_formats", pdf_first);
  build_and_show();
  auto& popup = dynamic_cast<ExportFormatPopUpButton&>(*view("export_formats"));
  // The pop-up itself holds the single tag 1, while the setting behind it remains the list [1, 4].
  EXPECT_EQ(popup.selected_tag(), 1);
  EXPECT_EQ(popup.value(), Value(1));
  EXPECT_EQ(setting("export_formats"), pdf_first);
}

TEST_F(WindowContentViewTest, LaysItsViewsOutTopToBottomWithoutARejectedConstraint) {
  build_and_show();
  // The first size is the one the window was built with; the second checks that the same rules
  // hold after growing in both directions.
  for (const Size size : {Size(600, 720), Size(760, 900)}) {
    SCOPED_TRACE(size.height);
    ::testing::internal::CaptureStdout();
    window->set_content_size(size);
    QApplication::processEvents();
    QVLayoutBridge::layout_now(page->widget());
    printed += ::testing::internal::GetCapturedStdout();
    const Texts chain{"src_label",      "file_table_view", "use_target_other_than_source",
                      "trg_dir",        "rebuild_struct",  "horizontal_line_0",
                      "export_formats", "go_button"};
    for (std::size_t i = 1; i < chain.size(); ++i) {
      SCOPED_TRACE(chain[i]);
      // QRect::bottom() is top + height - 1. A row at top 100 with height 24 has bottom 123, and a
      // view directly below it starts at 124 and passes.
      EXPECT_GE(placed(chain[i].c_str()).top(), placed(chain[i - 1].c_str()).bottom());
    }
    // The table has only a minimum height, while the rows below must keep exactly 24 in the taller
    // window too.
    EXPECT_GE(placed("file_table_view").height(), 320);
    EXPECT_EQ(placed("use_target_other_than_source").height(), 24);
    EXPECT_EQ(placed("trg_dir").height(), 24);
    EXPECT_EQ(placed("export_formats").height(), 24);
    EXPECT_EQ(placed("trg_dir").left(), 40);
    EXPECT_EQ(placed("rebuild_struct").left(), 40);
    // The label stands beside its pop-up, on the pop-up's centre line.
    EXPECT_EQ(placed("export_format_label").height(), 16);
    EXPECT_LT(placed("export_format_label").right(), placed("export_formats").left());
    // Centres are whole pixels, so a difference of 1 is allowed for rounding.
    EXPECT_NEAR(placed("export_format_label").center().y(), placed("export_formats").center().y(),
                1);
    // Go keeps its width at the trailing edge; the page fills the window.
    EXPECT_EQ(placed("go_button").width(), 64);
    EXPECT_EQ(page->widget()->height(), static_cast<int>(size.height));
    EXPECT_LT(placed("go_button").bottom(), page->widget()->height());
    // Checked at both widths, so Go must move along with the table's right edge while staying 64
    // wide.
    EXPECT_EQ(placed("go_button").right(), placed("file_table_view").right());
  }
  // The page as a user sees it, for a look.
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  // save() creates no folder and returns false without one, which is why the path is made first.
  // The picture shows the last size, 760 by 900.
  EXPECT_TRUE(window->widget()->grab().save(BRIVANE_TEST_OUTPUT_DIR "/single_page_view.png"));
  // Neither a refused entry nor a constraint the solver had to break.
  EXPECT_EQ(printed.find(" Error in "), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Unable to simultaneously satisfy"), std::string::npos) << printed;
}

}  // namespace
}  // namespace brivane
