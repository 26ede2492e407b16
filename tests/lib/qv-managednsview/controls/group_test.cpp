// Radio and checkbox groups: buttons built on entering the page, clicks, assignments, bindings.

#include <QCheckBox>
#include <QRadioButton>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_radio_button_group.h"

using namespace brivane;
using namespace brivane::test;

namespace {

ListRef format_options() {
  return make_list(
      {rec({{"ui_title", "Apple iWork Format"}, {"var_title", "iwork_format"}, {"tag", 3}}),
       rec({{"ui_title", "Microsoft Office Format"},
            {"var_title", "ms_office_format"},
            {"tag", 4}}),
       rec({{"ui_title", "PDF Format"}, {"var_title", "pdf_format"}, {"tag", 1}})});
}

// A model with one observable key.
class Settings : public Object {
  BRIVANE_CLASS_NAME(Settings)
 public:
  Value stored;
  int writes = 0;
  Value value_for_key(const std::string&) override { return stored; }
  void set_value_for_key(const std::string& key, const Value& value) override {
    stored = value;
    ++writes;
    did_change_value_for_key(key);
  }
};

}  // namespace

class GroupTest : public PageTest {
 protected:
  QVRadioButtonGroup& build_group(RecordRef record) {
    build(Value(make_list({Value(record)})), {"H:|-[group]-|", "V:|-[group]-(>=8)-|"});
    return part<QVRadioButtonGroup>("group");
  }
  static QWidget* face(QVRadioButtonGroup& group, std::size_t i) {
    return group.cells().at(i)->widget()->findChild<QAbstractButton*>();
  }
};

TEST_F(GroupTest, ExportFormatBoxesReportTheTickedTagsInOptionOrder) {
  Posted posted("config_changed");
  auto options = format_options();
  auto& group = build_group(rec({{"var_title", "group"},
                                 {"viewtype", "checkboxgroup"},
                                 {"value", make_list({4})},
                                 {"notification_name", "config_changed"},
                                 {"options", options}}));
  ASSERT_EQ(group.cells().size(), 3u);
  std::vector<std::string> titles;
  std::vector<int> states;
  for (const auto& cell : group.cells()) {
    titles.push_back(cell->title());
    states.push_back(cell->state());
    EXPECT_EQ(cell->button_type(), ButtonType::checkbox);
  }
  EXPECT_EQ(titles, (Texts{"Apple iWork Format", "Microsoft Office Format", "PDF Format"}));
  EXPECT_EQ(states, (std::vector<int>{0, 1, 0}));
  // Top to bottom in option order.
  EXPECT_LT(group.cells()[0]->frame().origin.y, group.cells()[1]->frame().origin.y);
  EXPECT_LT(group.cells()[1]->frame().origin.y, group.cells()[2]->frame().origin.y);
  // The caller sees what building wrote into its option records.
  EXPECT_EQ(options->at(0).as_record()->get(Symbol("action")), Value("handle_value_change"));

  click(face(group, 2));  // PDF
  click(face(group, 0));  // iWork
  EXPECT_EQ(group.value(), Value(make_list({3, 4, 1})));
  for (std::size_t i : {0, 1, 2}) click(face(group, i));
  EXPECT_EQ(posted.records, (Texts{"group=[4]", "group=[4, 1]", "group=[3, 4, 1]", "group=[4, 1]",
                                   "group=[1]", "group=[]"}));
}

TEST_F(GroupTest, AssignmentsSetStatesStoreListsAndPostEvenWithoutAMatch) {
  auto& group =
      build_group(rec({{"var_title", "group"},
                       {"viewtype", "radiobuttongroup"},
                       {"value", Value()},
                       {"notification_name", "radio"},
                       {"options", make_list({rec({{"ui_title", "A"}, {"var_title", "a"}}),
                                              rec({{"ui_title", "B"}, {"var_title", "b"}})})}}));
  // No tags: 0, 1 by position; a nil value starts at tag 0.
  EXPECT_EQ(group.cells()[1]->tag(), 1);
  EXPECT_EQ(group.cells()[0]->state(), Button::state_on);
  EXPECT_EQ(group.value(), Value(make_list({0})));

  Posted posted("radio");
  group.set_value_kvc(Value(1));
  EXPECT_EQ(group.value(), Value(make_list({1})));
  group.set_value(Value(9));
  EXPECT_EQ(group.cells()[0]->state() + group.cells()[1]->state(), 0);
  group.select_cell_with_tag(0);
  EXPECT_EQ(group.cells()[0]->state(), Button::state_on);
  EXPECT_EQ(group.value(), Value(make_list({9})));
  EXPECT_EQ(posted.records, (Texts{"group=[1]", "group=[9]"}));

  // A click on a radio button turns its neighbour off and posts the single tag as a list.
  group.set_value(Value(0));
  click(face(group, 1));
  EXPECT_EQ(group.cells()[0]->state(), Button::state_off);
  EXPECT_EQ(posted.records.back(), "group=[1]");
}

TEST_F(GroupTest, GroupBuiltWithoutAValueReportsNoTag) {
  Posted posted("changes");
  auto& group = build_group(rec({{"var_title", "group"},
                                 {"viewtype", "checkboxgroup"},
                                 {"notification_name", "changes"},
                                 {"options", format_options()}}));
  EXPECT_EQ(group.value(), Value(make_list()));
  for (const auto& cell : group.cells()) EXPECT_EQ(cell->state(), Button::state_off);
  EXPECT_EQ(posted.records, (Texts{"group=[]"}));
}

TEST_F(GroupTest, BoundGroupsWriteTheChoiceBack) {
  Settings settings;
  settings.stored = Value(make_list({1}));
  auto& boxes = build_group(
      rec({{"var_title", "group"},
           {"viewtype", "checkboxgroup"},
           {"notification_name", "boxes"},
           {"bind", rec({{"toObject", Value::borrowed(&settings)}, {"withKeyPath", "formats"}})},
           {"options", format_options()}}));
  EXPECT_EQ(boxes.cells()[2]->state(), Button::state_on);  // the bound value is shown
  Posted posted("boxes");
  click(face(boxes, 0));
  EXPECT_EQ(settings.stored, Value(make_list({3, 1})));
  EXPECT_EQ(posted.records, (Texts{"group=[3, 1]"}));

  auto radio = std::make_shared<QVManagedView>();
  radio->init_with_config(Value(rec({{"var_title", "radio_page"}})));
  page->add_contained_subview(radio, Value("radio_page"));
  page->add_constraints(Value("H:|-[radio_page]-|"));
  page->add_constraints(Value("V:[group]-[radio_page(80)]-|"));
  radio->create_contained_subviews(Value(make_list({Value(
      rec({{"var_title", "choice"},
           {"viewtype", "radiobuttongroup"},
           {"notification_name", "radio"},
           {"value", 3},
           {"bind", rec({{"toObject", Value::borrowed(&settings)}, {"withKeyPath", "choice"}})},
           {"options", format_options()}}))})));
  radio->add_constraints(Value("H:|[choice]|"));
  radio->add_constraints(Value("V:|[choice]|"));
  QVLayoutBridge::layout_now(page->widget());
  QApplication::processEvents();
  auto& group = dynamic_cast<QVRadioButtonGroup&>(*radio->get_view(Value("choice")));
  settings.writes = 0;
  Posted radio_posted("radio");
  click(face(group, 1));
  EXPECT_EQ(settings.stored, Value(4));  // the bare tag
  EXPECT_EQ(settings.writes, 1);
  EXPECT_EQ(group.value(), Value(make_list({4})));
  EXPECT_EQ(radio_posted.records, (Texts{"choice=[4]", "choice=[4]"}));
}

TEST_F(GroupTest, OptionWithoutNameFailsTheEntryIntoThePage) {
  auto group = page->create_view_from_config(
      Value(rec({{"var_title", "group"},
                 {"viewtype", "radiobuttongroup"},
                 {"options", make_list({rec({{"ui_title", "A"}, {"var_title", "a"}}),
                                        rec({{"ui_title", "B"}})})}})));
  EXPECT_THROW(page->add_contained_subview(group, Value("group")), Error);
  EXPECT_NE(QVManagedNSView::managed(*group)->get_view(Value("a")), nullptr);
}
