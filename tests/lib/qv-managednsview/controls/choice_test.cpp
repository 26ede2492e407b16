// The pop-up button and the radio matrix: assignments and choices send the action exactly as
// often as they say, bound or not.

#include <QAbstractItemView>
#include <QComboBox>
#include <QRadioButton>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_pop_up_button.h"
#include "lib/qv-managednsview/view/qv_radio_button.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// A bound object with a single value: reading ignores the key, so any key path leads to the same
// stored value, which starts at 10.
class Settings : public Object {
  BRIVANE_CLASS_NAME(Settings)
 public:
  Value stored = Value(10);
  Value value_for_key(const std::string&) override { return stored; }
  void set_value_for_key(const std::string& key, const Value& value) override {
    stored = value;
    // Announces the change to observers; without it a bound control would not learn of a value
    // written here.
    did_change_value_for_key(key);
  }
};

ListRef tagged(std::initializer_list<std::pair<const char*, Value>> options) {
  auto list = make_list();
  for (const auto& [title, tag] : options) {
    auto option = rec({{"ui_title", title}});
    // A nil tag is left out altogether, so the option has no tag entry instead of one holding nil.
    if (!tag.is_nil()) option->set(Symbol("tag"), tag);
    list->push_back(Value(option));
  }
  return list;
}

// Picks the item with the title as a user does: opens the pop-up list and clicks it.
void choose(QComboBox* combo, const QString& title) {
  // The list must be open and its events handled before the click, because the position is taken
  // from the visible list. The title has to exist: findText returns -1 otherwise, and the index is
  // invalid.
  combo->showPopup();
  QApplication::processEvents();
  auto* list = combo->view();
  const QModelIndex index = list->model()->index(combo->findText(title), 0);
  // An item outside the visible part has no position inside the viewport to click on, so it is
  // scrolled into view first.
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  QApplication::processEvents();
}

}  // namespace

class ChoiceTest : public PageTest {
 protected:
  // The record must bring a viewtype that creates a V. The control is always named "choice", which
  // is why the records below begin with "choice=".
  template <class V>
  V& build_one(RecordRef record) {
    record->set(Symbol("var_title"), "choice");
    build(Value(make_list({Value(record)})), {"H:|-[choice]-|", "V:|-[choice]"});
    return part<V>("choice");
  }
};

TEST_F(ChoiceTest, PopUpSelectsByTagAndSendsOnEveryAssignmentAndChoice) {
  Posted posted("changes");
  // The value is the number 20 while the matching option carries its tag as the text "20"; the tag
  // is read as a number, so "Twenty" is selected.
  auto& popup = build_one<QVPopUpButton>(
      rec({{"viewtype", "popupbutton"},
           {"value", 20},
           {"options", tagged({{"Ten", Value(10)}, {"Twenty", Value("20")}})}}));
  EXPECT_EQ(popup.item_titles(), (std::vector<std::string>{"Ten", "Twenty"}));
  EXPECT_EQ(popup.item_tag_at_index(1), 20);
  EXPECT_EQ(popup.title_of_selected_item(), "Twenty");
  EXPECT_EQ(popup.value(), Value(20));
  EXPECT_TRUE(posted.records.empty());  // unnamed while it was built

  popup.set_value(Value(20));  // same selection: still sent
  // No item has tag 99, so the selection stays on "Twenty", but the action is still sent and
  // carries 99.
  EXPECT_EQ(popup.set_value_kvc(Value(99)), Value(99));
  EXPECT_EQ(popup.title_of_selected_item(), "Twenty");
  choose(face_of<QComboBox>(popup), "Ten");
  EXPECT_EQ(popup.value(), Value(10));
  EXPECT_EQ(posted.records, (Texts{"choice=20", "choice=99", "choice=10"}));
}

TEST_F(ChoiceTest, PopUpItemsWithoutTagsOrWithEqualTitles) {
  auto& popup = build_one<QVPopUpButton>(
      rec({{"viewtype", "popupbutton"},
           {"options", tagged({{"Same", Value(1)}, {"Other", Value()}, {"Same", Value(3)}})}}));
  // A repeated title replaces the earlier item and goes to the end: "Same" with tag 1 disappears
  // when "Same" with tag 3 is added after "Other".
  EXPECT_EQ(popup.item_titles(), (std::vector<std::string>{"Other", "Same"}));
  // An item without a tag gets 0 here, whereas the radio matrix uses the option's index.
  EXPECT_EQ(popup.item_tag_at_index(0), 0);
  EXPECT_EQ(popup.item_tag_at_index(1), 3);
  // The factory's text placeholder is no tag: the pop-up starts at 0.
  EXPECT_EQ(popup.value(), Value(0));
  // A pop-up record without options is refused with an Error.
  EXPECT_THROW(page->create_view_from_config(Value(rec({{"viewtype", "popupbutton"}}))), Error);
}

TEST_F(ChoiceTest, BoundPopUpWritesTheChoiceAndSendsTwice) {
  Settings settings;
  auto& popup = build_one<QVPopUpButton>(
      rec({{"viewtype", "popupbutton"},
           {"options", tagged({{"Ten", Value(10)}, {"Twenty", Value(20)}})},
           {"bind", rec({{"toObject", Value::borrowed(&settings)}, {"withKeyPath", "format"}})}}));
  // The record has no value, so "Ten" can only come from the bound object's stored 10.
  EXPECT_EQ(popup.title_of_selected_item(), "Ten");
  Posted posted("changes");
  choose(face_of<QComboBox>(popup), "Twenty");
  EXPECT_EQ(settings.stored, Value(20));
  // One choice gives two equal records on a bound pop-up, while the unbound one above sends one.
  EXPECT_EQ(posted.records, (Texts{"choice=20", "choice=20"}));
  settings.set_value_for_key("format", Value(10));  // pushed in as an assignment
  EXPECT_EQ(popup.title_of_selected_item(), "Ten");
  EXPECT_EQ(posted.records.size(), 3u);
}

TEST_F(ChoiceTest, RadioMatrixWarnsSelectsByTagAndReportsEachAssignment) {
  Posted posted("changes");
  // Kept as a pointer so that the matrix built inside the captured call can be used after it.
  QVRadioButton* matrix = nullptr;
  const std::string out = stdout_of([&] {
    matrix = &build_one<QVRadioButton>(
        rec({{"viewtype", "radiobutton"},
             {"value", 20},
             {"options", tagged({{"Ten", Value(10)}, {"Twenty", Value(20)}, {"Any", Value()}})}}));
  });
  EXPECT_EQ(out, "WARNING: USE OF DEPRECATED CLASS QVRadioButton\n");
  EXPECT_EQ(matrix->cell_tag(2), 2);  // an option without tag: its index
  EXPECT_EQ(matrix->selected_tag(), 20);
  // Unlike the pop-up, the matrix already sends its initial value during the build.
  EXPECT_EQ(posted.records, (Texts{"choice=20"}));  // the initial value, while built

  matrix->set_value(Value(20));
  matrix->set_value(Value(7));  // no row has it: the selection stays
  EXPECT_EQ(matrix->selected_tag(), 20);
  // value() returns what was last assigned, 7, even though the selected tag is still 20; the two
  // agree again after a click.
  EXPECT_EQ(matrix->value(), Value(7));
  auto buttons = matrix->widget()->findChildren<QRadioButton*>();
  ASSERT_EQ(buttons.size(), 3);
  click(buttons[0]);
  EXPECT_EQ(matrix->value(), Value(10));
  // The four records are the initial value, the repeated 20, the unmatched 7 and the click on
  // "Ten".
  EXPECT_EQ(posted.records, (Texts{"choice=20", "choice=20", "choice=7", "choice=10"}));
}

TEST_F(ChoiceTest, BoundRadioMatrixWritesTheTagAndSendsTwice) {
  Settings settings;
  QVRadioButton* matrix = nullptr;
  stdout_of([&] {
    matrix = &build_one<QVRadioButton>(rec(
        {{"viewtype", "radiobutton"},
         {"value", 10},
         {"options", tagged({{"Ten", Value(10)}, {"Twenty", Value(20)}})},
         {"bind", rec({{"toObject", Value::borrowed(&settings)}, {"withKeyPath", "format"}})}}));
  });
  // Created after the build, so the initial value sent by the matrix is not counted and both
  // records belong to the click.
  Posted posted("changes");
  click(matrix->widget()->findChildren<QRadioButton*>()[1]);
  EXPECT_EQ(settings.stored, Value(20));
  EXPECT_EQ(posted.records, (Texts{"choice=20", "choice=20"}));
}
