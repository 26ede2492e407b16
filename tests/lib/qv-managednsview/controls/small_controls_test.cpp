// Labels, text fields, separator lines, progress bars, sliders and the error alert.

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_alert.h"
#include "lib/qv-managednsview/view/qv_horizontal_line.h"
#include "lib/qv-managednsview/view/qv_label_view.h"
#include "lib/qv-managednsview/view/qv_progress_bar.h"
#include "lib/qv-managednsview/view/qv_slider_view.h"
#include "lib/qv-managednsview/view/qv_text_field.h"
#include "platform/ui/color.h"

using namespace brivane;
using namespace brivane::test;

class SmallControlsTest : public PageTest {
 protected:
  template <class V>
  V& build_one(RecordRef record) {
    record->set(Symbol("var_title"), "one");
    build(Value(make_list({Value(record)})), {"H:|-[one]-|", "V:|-[one]"});
    return part<V>("one");
  }
};

TEST_F(SmallControlsTest, LabelShowsItsTitleNeverItsValue) {
  const std::vector<std::pair<Value, std::string>> table{
      {Value(), ""}, {Value(42), "42"}, {Value("Export Format"), "Export Format"}};
  for (const auto& [title, shown] : table) {
    auto label = page->create_view_from_config(Value(rec({{"ui_title", title}})));
    EXPECT_EQ(dynamic_cast<QVLabelView&>(*label).string_value(), shown);
  }
  auto& label = build_one<QVLabelView>(rec({{"ui_title", "Heading"}}));
  EXPECT_FALSE(label.is_editable());
  EXPECT_NE(face_of<QLabel>(label), nullptr);
  EXPECT_TRUE(label.text_color()->is_equal(*Color::control_text()));
  EXPECT_EQ(label.font()->point_size(), 12);

  auto plain =
      page->create_view_from_config(Value(rec({{"text_color", Value()}, {"editable", true}})));
  auto& editable = dynamic_cast<QVLabelView&>(*plain);
  EXPECT_EQ(editable.text_color(), nullptr);
  EXPECT_TRUE(editable.is_editable());
  EXPECT_FALSE(editable.is_bezeled() || editable.is_bordered());
}

TEST_F(SmallControlsTest, TextFieldReportsItsTextWhenTheUserPressesReturn) {
  Posted posted("changes");
  auto& field = build_one<QVTextField>(rec({{"viewtype", "textfield"}}));
  EXPECT_EQ(field.string_value(), "defstr");
  EXPECT_EQ(field.accessibility_label(), Value("one"));
  auto* edit = face_of<QLineEdit>(field);
  QTest::mouseClick(edit, Qt::LeftButton);
  edit->selectAll();
  QTest::keyClicks(edit, "typed");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(posted.records, (Texts{"one=\"typed\""}));
  EXPECT_EQ(dynamic_cast<QVTextField&>(*page->create_textfield(Value(rec({})))).string_value(),
            "Enter text here");
}

TEST_F(SmallControlsTest, SeparatorLineTakesNameAndTipButStaysASeparator) {
  auto& line = build_one<QVHorizontalLine>(
      rec({{"viewtype", "horizontal_line"}, {"ui_title", "rule"}, {"box_type", 0}}));
  EXPECT_EQ(line.box_type(), Box::Type::separator);
  EXPECT_EQ(line.tool_tip(), Value("rule"));
  EXPECT_EQ(QVManagedNSView::managed(line)->var_title(), "one");
}

TEST_F(SmallControlsTest, ProgressBarRangeAndAdvances) {
  struct Case {
    RecordRef record;
    double min, max;
  };
  const std::vector<Case> table{
      {rec({}), 0, 100}, {rec({{"max_value", 7}}), 0, 7}, {rec({{"min_value", 2}}), 2, 100}};
  for (const auto& c : table) {
    c.record->set(Symbol("viewtype"), "progress_bar");
    auto bar = page->create_view_from_config(Value(c.record));
    auto& progress = dynamic_cast<QVProgressBar&>(*bar);
    EXPECT_EQ(progress.min_value(), c.min);
    EXPECT_EQ(progress.max_value(), c.max);
  }
  // A run phase of three jobs.
  auto& bar = build_one<QVProgressBar>(rec({{"viewtype", "progress_bar"}}));
  bar.set_min_value(0);
  bar.set_max_value(3);
  bar.set_double_value(0);
  bar.set_indeterminate(false);
  for (int i = 0; i < 3; ++i) bar.increment_by(1);
  EXPECT_EQ(bar.double_value(), bar.max_value());
  // The factory's record, without the bar's own defaults, is what the bar keeps.
  EXPECT_TRUE(config_value(bar.view_config(), Symbol("max_value")).is_nil());
}

TEST_F(SmallControlsTest, SliderDefaultsAndItsDraggedValueReportedToThePage) {
  Posted posted("changes");
  auto& slider = build_one<QVSliderView>(rec({{"viewtype", "slider"}}));
  EXPECT_EQ(slider.min_value(), 0);
  EXPECT_EQ(slider.max_value(), 20);
  EXPECT_EQ(slider.number_of_tick_marks(), 20u);
  EXPECT_TRUE(slider.allows_tick_mark_values_only());
  EXPECT_EQ(slider.int_value(), 5);
  slider.set_integer_value(Value(7));
  EXPECT_EQ(slider.int_value(), 7);
  auto* face = slider.widget()->findChild<QWidget*>();
  ASSERT_NE(face, nullptr);
  face->setFocus();
  QTest::keyClick(face, Qt::Key_Right);
  EXPECT_EQ(posted.records.size(), 1u);
  EXPECT_EQ(posted.records.back().rfind("one=", 0), 0u);
}

TEST(QVAlertTest, ErrorAlertCarriesTheMessageAsAWarning) {
  const std::vector<std::pair<Value, std::string>> table{
      {Value("Disk full"), "Disk full"}, {Value(), ""}, {Value(12), "12"}};
  for (const auto& [message, text] : table) {
    auto alert = QVAlert::error_alert_with_message(message);
    EXPECT_EQ(alert->message_text(), text);
    EXPECT_EQ(alert->alert_style(), Alert::Style::warning);
    EXPECT_EQ(alert->informative_text(), "");
    EXPECT_TRUE(alert->button_titles().empty());
  }
  EXPECT_NE(QVAlert::error_alert_with_message(Value("a")),
            QVAlert::error_alert_with_message(Value("a")));
  auto alert = QVAlert::error_alert_with_message(Value("Disk full"));
  when_shown<QMessageBox>([](QMessageBox* box) { box->buttons().front()->click(); });
  EXPECT_EQ(alert->run_modal(), Alert::first_button_return);
}
