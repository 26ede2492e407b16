// A bound control shows the value at its key path, follows the model's changes without sending
// its action, and writes the user's changes back.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/matrix.h"
#include "platform/ui/pop_up_button.h"
#include "platform/ui/progress_indicator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "ui_test_support.h"

using namespace brivane;
using brivane::test::Model;
using brivane::test::part;
using brivane::test::Recorder;

namespace {

// A configuration with settings reached as "<key>.value".
class Config : public Object {
  BRIVANE_CLASS_NAME(Config)
 public:
  std::map<std::string, std::shared_ptr<Model>> settings;
  std::shared_ptr<Model> add(const std::string& key, Value value) {
    auto setting = std::make_shared<Model>();
    setting->values["value"] = std::move(value);
    settings[key] = setting;
    return setting;
  }
  // Replaces a setting object, as a reset of the configuration does.
  void replace(const std::string& key, Value value) {
    add(key, std::move(value));
    did_change_value_for_key(key);
  }
  Value value_for_key(const std::string& key) override {
    auto it = settings.find(key);
    if (it == settings.end()) return Object::value_for_key(key);
    return it->second;
  }
};

class Bindings : public test::WindowTest {
 protected:
  Recorder recorder;
  Config config;

  template <class C>
  std::shared_ptr<C> wired(std::shared_ptr<C> control) {
    control->set_target(&recorder);
    control->set_action("record:");
    return place(std::move(control), Rect(10, 10, 200, 60));
  }
};

void click_box(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

}  // namespace

TEST_F(Bindings, CheckboxFollowsTheSettingBothWays) {
  auto setting = config.add("rebuild_struct", 1);
  auto box = wired(Button::checkbox("Rebuild"));
  box->bind(binding_name::value, &config, "rebuild_struct.value");
  EXPECT_EQ(box->state(), Button::state_on);
  const auto info = box->info_for_binding(binding_name::value);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->observed_object, &config);
  EXPECT_EQ(info->observed_key_path, "rebuild_struct.value");

  setting->set_value_for_key("value", false);
  EXPECT_EQ(box->state(), Button::state_off);
  EXPECT_EQ(recorder.count(), 0u);  // a model change sends no action

  setting->writes.clear();
  click_box(part<QAbstractButton>(*box));
  EXPECT_EQ(setting->values["value"], Value(1));
  EXPECT_EQ(setting->writes, (std::vector<std::string>{"value"}));  // written once
  EXPECT_EQ(recorder.count(), 1u);
}

TEST_F(Bindings, AReplacedObjectInThePathIsFollowed) {
  auto old_setting = config.add("trg_dir", "/tmp/a");
  auto field = wired(std::make_shared<TextField>());
  field->bind(binding_name::value, &config, "trg_dir.value");
  EXPECT_EQ(field->string_value(), "/tmp/a");

  config.replace("trg_dir", "/tmp/b");
  EXPECT_EQ(field->string_value(), "/tmp/b");
  old_setting->set_value_for_key("value", "/tmp/stale");
  EXPECT_EQ(field->string_value(), "/tmp/b");  // the old object no longer speaks for the path
  config.settings["trg_dir"]->set_value_for_key("value", "/tmp/c");
  EXPECT_EQ(field->string_value(), "/tmp/c");

  auto* edit = part<QLineEdit>(*field);
  edit->setFocus();
  QTest::keyClicks(edit, "/d");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(config.settings["trg_dir"]->values["value"], Value("/tmp/c/d"));
  EXPECT_EQ(old_setting->values["value"], Value("/tmp/stale"));
}

TEST_F(Bindings, ChoiceControlsWriteTheirValueBack) {
  Model model;
  model.values = {{"format", 20}, {"level", 3.0}, {"formats", make_list({1})}};

  auto pop = wired(std::make_shared<PopUpButton>());
  pop->add_items_with_titles({"Office", "PDF"});
  pop->set_item_tag(0, 10);
  pop->set_item_tag(1, 20);
  pop->bind(binding_name::value, &model, "format");
  EXPECT_EQ(pop->title_of_selected_item(), "PDF");
  QTest::keyClick(part<QComboBox>(*pop), Qt::Key_Up);
  EXPECT_EQ(model.values["format"], Value(10));

  auto slider = wired(std::make_shared<Slider>(0, 10, 0));
  slider->bind(binding_name::value, &model, "level");
  EXPECT_EQ(slider->value(), 3.0);
  QTest::keyClick(part<QSlider>(*slider), Qt::Key_End);
  EXPECT_EQ(model.values["level"], Value(10.0));

  auto matrix = wired(std::make_shared<Matrix>(Matrix::Mode::list, ButtonType::checkbox, 3, 1));
  for (std::size_t i = 0; i < 3; ++i) matrix->set_cell_tag(i, static_cast<std::int64_t>(i + 1));
  matrix->bind(binding_name::value, &model, "formats");
  EXPECT_EQ(matrix->selected_tags(), (std::vector<std::int64_t>{1}));
  click_box(matrix->widget()->findChildren<QAbstractButton*>().at(2));
  EXPECT_EQ(model.values["formats"], Value(make_list({1, 3})));
  model.set_value_for_key("formats", make_list({2}));
  EXPECT_EQ(matrix->selected_tags(), (std::vector<std::int64_t>{2}));

  EXPECT_EQ(recorder.count(), 3u);  // one per user change, none for the model's
}

TEST_F(Bindings, EnabledHiddenAndProgressBindings) {
  Model model;
  model.values = {{"ready", false}, {"busy", true}, {"done", 40}};
  auto button = wired(std::make_shared<Button>("Go"));
  button->bind(binding_name::enabled, &model, "ready");
  button->bind(binding_name::hidden, &model, "busy");
  EXPECT_FALSE(button->is_enabled());
  EXPECT_TRUE(button->is_hidden());
  model.set_value_for_key("ready", true);
  model.set_value_for_key("busy", false);
  EXPECT_TRUE(button->is_enabled());
  EXPECT_FALSE(button->is_hidden());

  auto bar = std::make_shared<ProgressIndicator>();
  bar->bind(binding_name::value, &model, "done");
  EXPECT_EQ(bar->double_value(), 40.0);
  model.set_value_for_key("done", 75);
  EXPECT_EQ(bar->double_value(), 75.0);
}

TEST_F(Bindings, RefusedBindingsAndUnbinding) {
  Model model;
  model.values["name"] = "x";
  auto plain = std::make_shared<View>();
  EXPECT_THROW(plain->bind(binding_name::value, &model, "name"), Error);
  auto field = std::make_shared<TextField>();
  EXPECT_THROW(field->bind("no_such_binding", &model, "name"), Error);
  // A path through something that is not an object fails at once, and nothing stays bound.
  EXPECT_THROW(field->bind(binding_name::value, &model, "name.value"), Error);
  EXPECT_FALSE(field->is_bound(binding_name::value));

  field->bind(binding_name::value, &model, "name");
  EXPECT_EQ(field->string_value(), "x");
  field->unbind(binding_name::value);
  model.set_value_for_key("name", "y");
  EXPECT_EQ(field->string_value(), "x");

  // A bound view that dies leaves the model safe to change.
  field->bind(binding_name::value, &model, "name");
  field.reset();
  model.set_value_for_key("name", "z");
  EXPECT_EQ(model.values["name"], Value("z"));
}
