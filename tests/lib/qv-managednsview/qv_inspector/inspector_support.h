#pragma once
// What the inspector tests share: a shown window to put views in, real clicks on views and
// their Qt faces, and views that record the hide/show requests they receive.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/qv-managednsview/model/qv_config_model.h"
#include "lib/qv-managednsview/qv_inspector/qv_content_toggling.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view_controller.h"
#include "lib/qv-managednsview/toolkit/toolkit_support.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/window.h"

namespace brivane::test {

class InspectorWindowTest : public WindowTest {
 protected:
  // Adds view to in (the window's content view when none) at frame and lets Qt lay it out.
  template <class V>
  std::shared_ptr<V> place(std::shared_ptr<V> view, const Rect& frame, View* in = nullptr) {
    if (!in) return WindowTest::place(std::move(view), frame);
    in->add_subview(view);
    view->set_frame(frame);
    settle();
    return view;
  }
  static void settle() { QApplication::processEvents(); }
};

// Three settings; rebuild_struct starts unset.
class SectionModel : public QVConfigModel {
  BRIVANE_CLASS_NAME(SectionModel)
 public:
  SectionModel() { init(); }
  RecordRef default_config() override {
    auto setting = [](const char* type, const Value& value) {
      return Value(std::make_shared<QVConfigObject>(type, value));
    };
    return make_record({{"trg_dir", setting("string", "/home/user/Converted")},
                        {"rebuild_struct", setting("boolean", Value())},
                        {"heading", setting("string", "Target")}});
  }
};

// A section controller over the records it is given, bound to a model of its own.
class RecordsSection : public QVInspectorViewController {
  BRIVANE_CLASS_NAME(RecordsSection)
 public:
  RecordsSection(std::string title, Value records)
      : title(std::move(title)), records_(std::move(records)) {}
  std::string ui_title() const override { return title; }
  Value view_configs() override {
    ++view_configs_asked;
    return records_;
  }
  Object* processor_config() override { return &model; }

  std::string title;
  SectionModel model;
  int view_configs_asked = 0;

 private:
  Value records_;
};

// A record that names its view, with more keys.
inline Value named(const char* name,
                   std::initializer_list<std::pair<const char*, Value>> more = {}) {
  auto record = rec({{"var_title", name}});
  for (const auto& [key, value] : more) record->set(Symbol(key), value);
  return Value(record);
}

// A click of the user on the push button or checkbox that draws a control: on the box and
// its title for a checkbox (wherever the box stands), in the middle for a push button.
inline void click_face(const View& control) {
  auto* button = control.widget()->findChild<QAbstractButton*>();
  ASSERT_NE(button, nullptr);
  QPoint at = button->rect().center();
  if (qobject_cast<QCheckBox*>(button)) {
    QStyleOptionButton option;
    option.initFrom(button);
    at = button->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, button).center();
  }
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}

// A click of the user on a plain view, at a point of its bounds.
inline void click_view(const View& view, QPoint at) {
  QTest::mouseClick(view.widget(), Qt::LeftButton, Qt::NoModifier, at);
}

// The names of a managed view's parts, in registration order.
inline std::vector<std::string> part_names(QVViewContainerModule& view) {
  std::vector<std::string> names;
  for (const auto& [name, part] : view.contained_views().entries()) names.push_back(to_s(name));
  return names;
}

// Holds a triangle: records each "toggle_content:" flag it is sent.
class OneFlagHolder : public View {
  BRIVANE_OBJECT(OneFlagHolder)
 public:
  std::vector<bool> flags;
};

inline const SelectorTable& OneFlagHolder::class_selectors() {
  static const SelectorTable table(
      &View::class_selectors(),
      {{"toggle_content:", [](Object& self, const Value& flag) {
          static_cast<OneFlagHolder&>(self).flags.push_back(is_truthy(flag));
          return Value("answer");
        }}});
  return table;
}

// Holds a title bar: records each sender and flag.
class TwoArgumentHolder : public View, public QVContentToggling {
  BRIVANE_CLASS_NAME(TwoArgumentHolder)
 public:
  struct Request {
    Object* sender;
    std::optional<bool> hidden;
  };
  std::vector<Request> requests;
  Value toggle_content(Object* sender, std::optional<bool> hidden) override {
    requests.push_back({sender, hidden});
    return Value();
  }
};

}  // namespace brivane::test
