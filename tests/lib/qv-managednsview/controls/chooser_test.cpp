// The file chooser: caption, path field and Choose button; the open panel; enabling.

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "controls_support.h"
#include "lib/qv-managednsview/view/qv_file_chooser.h"
#include "lib/qv-managednsview/view/qv_label_view.h"
#include "lib/qv-managednsview/view/qv_path_field.h"
#include "platform/ui/button.h"
#include "platform/ui/color.h"

using namespace brivane;
using namespace brivane::test;

class ChooserTest : public PageTest {
 protected:
  // Creates the chooser directly and configures it before it joins the page. It is added under
  // "trg_dir" because the constraints refer to it by that name. The member keeps it for
  // choose_button(), which therefore needs this call first.
  QVFileChooser& add_chooser(RecordRef record) {
    chooser = std::make_shared<QVFileChooser>();
    chooser->init_with_config(Value(record));
    page->add_contained_subview(chooser, Value("trg_dir"));
    page->add_constraints(Value(make_list({Value("H:|-[trg_dir]-|"), Value("V:|-[trg_dir]")})));
    // Gives the parts their geometry before a test clicks on them.
    QVLayoutBridge::layout_now(page->widget());
    QApplication::processEvents();
    return *chooser;
  }
  // The notification name set here is the one the tests listen to with Posted("config_changed").
  RecordRef trg_dir_record(const Value& value) {
    return rec({{"ui_title", "Target folder"},
                {"value", value},
                {"var_title", "trg_dir"},
                {"notification_name", "config_changed"}});
  }
  QPushButton* choose_button() {
    return face_of<QPushButton>(*chooser->get_view(Value("choose_button")));
  }

  // Supplies a folder that really exists for each test and removes it with its contents
  // afterwards.
  QTemporaryDir dir;
  std::shared_ptr<QVFileChooser> chooser;
};

TEST_F(ChooserTest, ConfirmingAFolderShowsItAndPostsItOnce) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
  const std::string out = QDir(dir.path()).filePath("out").toStdString();
  auto& c = add_chooser(trg_dir_record(Value(dir.path().toStdString())));
  EXPECT_EQ(c.pathfield()->string_value(), dir.path().toStdString());
  EXPECT_EQ(choose_button()->text().toStdString(), "Choose\u2026");
  EXPECT_EQ(c.accessibility_label(), Value("Target folder"));

  Posted posted("config_changed");
  // Set up before the click, because the lines after the click already expect the dialog to be
  // finished.
  when_shown<QFileDialog>([&](QFileDialog* dialog) {
    // The panel opens in the folder that the path field shows.
    EXPECT_EQ(dialog->directory().absolutePath().toStdString(), dir.path().toStdString());
    dialog->selectFile(QString::fromStdString(out));
    // accept() is protected in QFileDialog, so it is invoked by name as a slot.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QTest::mouseClick(choose_button(), Qt::LeftButton);
  EXPECT_EQ(c.value(), out);
  EXPECT_EQ(posted.records, (Texts{"trg_dir=\"" + out + "\""}));

  // Cancelling changes nothing and posts nothing.
  when_shown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(c.choose_path(), Value(false));
  EXPECT_EQ(c.value(), out);
  // Still the one record from the confirmed choice.
  EXPECT_EQ(posted.records.size(), 1u);
}

TEST_F(ChooserTest, ConfiguredPathOrEmptyFieldAndDirectWritesPostNothing) {
  // Nil and a real path are both tried on a chooser that belongs to no page: nil leaves the field
  // empty, the path appears unchanged.
  for (const Value& value : {Value(), Value("/tmp/out")}) {
    auto record = trg_dir_record(value);
    QVFileChooser fresh;
    fresh.init_with_config(Value(record));
    EXPECT_EQ(fresh.value(), to_s(value));
    EXPECT_EQ(fresh.pathfield()->string_value(), to_s(value));
  }
  auto& c = add_chooser(trg_dir_record(Value()));
  Posted posted("config_changed");
  // Writing to the field from code changes value() at once but posts nothing; the single record
  // below comes from the explicit pathfield_changed call.
  c.pathfield()->set_string_value("/written");
  EXPECT_EQ(c.value(), "/written");
  c.pathfield_changed(Value::borrowed(page.get()));  // the chooser's own name and path
  EXPECT_EQ(posted.records, (Texts{"trg_dir=\"/written\""}));
}

TEST_F(ChooserTest, TypedPathIsReportedUnderTheChoosersName) {
  auto& c = add_chooser(trg_dir_record(Value("")));
  Posted posted("config_changed");
  auto* edit = face_of<QLineEdit>(*c.pathfield());
  // The click gives the field the keyboard focus before the typing starts.
  QTest::mouseClick(edit, Qt::LeftButton);
  QTest::keyClicks(edit, dir.path());
  QTest::keyClick(edit, Qt::Key_Return);
  // There is one record for the whole path, so typing alone reports nothing and Return does.
  EXPECT_EQ(posted.records, (Texts{"trg_dir=\"" + dir.path().toStdString() + "\""}));
}

TEST_F(ChooserTest, SetFilepathReportsAnExistingPathOnceAndAMissingOneNever) {
  auto& c = add_chooser(trg_dir_record(Value("")));
  Posted posted("config_changed");
  c.set_filepath(dir.path().toStdString());
  EXPECT_EQ(posted.records, (Texts{"trg_dir=\"" + dir.path().toStdString() + "\""}));

  bool alerted = false;
  when_shown<QMessageBox>([&](QMessageBox* box) {
    alerted = box->text() == "Invalid file path.";
    // Closes the alert, so that set_filepath can return.
    box->buttons().front()->click();
  });
  c.set_filepath("/no/such/folder");
  EXPECT_TRUE(alerted);
  // The missing path is still taken over as the value; only the report is left out.
  EXPECT_EQ(c.value(), "/no/such/folder");
  EXPECT_EQ(posted.records.size(), 1u);
}

TEST_F(ChooserTest, EnablingReachesButtonAndFieldAndColoursTheCaption) {
  auto& c = add_chooser(trg_dir_record(Value("")));
  auto& label = dynamic_cast<QVLabelView&>(*c.get_view(Value("label")));
  auto& button = dynamic_cast<Control&>(*c.get_view(Value("choose_button")));
  c.set_enabled(false);
  EXPECT_FALSE(c.is_enabled());
  EXPECT_FALSE(button.is_enabled());
  EXPECT_FALSE(c.pathfield()->is_enabled());
  // The caption shows the disabled state through its text colour, so that is what is compared, in
  // both directions.
  EXPECT_TRUE(label.text_color()->is_equal(*Color::disabled_control_text()));
  c.set_enabled(true);
  EXPECT_TRUE(button.is_enabled() && c.pathfield()->is_enabled());
  EXPECT_TRUE(label.text_color()->is_equal(*Color::control_text()));

  auto box = Button::checkbox("use");
  // The rows run in order on one chooser, and each starts from the state the previous one left. It
  // is enabled at first, so the first call without a sender disables it and the second enables it
  // again. In the box rows the comma makes the box change before the chooser reads it.
  const std::vector<std::pair<std::function<void()>, bool>> table{
      {[&] { c.toggle_state(); }, false},
      {[&] { c.toggle_state(); }, true},
      {[&] { box->set_state(Button::state_off), c.toggle_state(Value(box)); }, false},
      {[&] { box->set_state(Button::state_on), c.toggle_state(Value(box)); }, true},
      {[&] { c.toggle_state(Value(false)); }, false},
      {[&] { c.toggle_state(Value(true)); }, true},
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i].first();
    EXPECT_EQ(c.is_enabled(), table[i].second) << i;
  }
}
