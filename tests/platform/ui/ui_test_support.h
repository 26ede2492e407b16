#pragma once
// Objects the widget tests share: a target that records the actions it receives, a model with
// key-value coding, and a shown window to put views in.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/object.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "support/when_shown.h"

namespace brivane::test {

// Answers "record:" and "other:" by noting the selector and the sender.
class Recorder : public Object {
  BRIVANE_OBJECT(Recorder)
 public:
  struct Received {
    std::string selector;
    Object* sender;
  };
  std::vector<Received> received;

  void record(const Value& sender) { received.push_back({"record:", sender.object_as<Object>()}); }
  void other(const Value& sender) { received.push_back({"other:", sender.object_as<Object>()}); }
  std::size_t count() const { return received.size(); }
};

inline const SelectorTable& Recorder::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"record:", brivane::action(&Recorder::record)},
                                    {"other:", brivane::action(&Recorder::other)}});
  return table;
}

// A model whose every key holds a value; writes through key-value coding are observed.
class Model : public Object {
  BRIVANE_CLASS_NAME(Model)
 public:
  std::map<std::string, Value> values;
  std::vector<std::string> writes;

  Value value_for_key(const std::string& key) override {
    auto it = values.find(key);
    return it == values.end() ? Value() : it->second;
  }
  void set_value_for_key(const std::string& key, const Value& value) override {
    values[key] = value;
    writes.push_back(key);
    did_change_value_for_key(key);
  }
};

// A shown, active window whose content view is 400 x 300.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>(Rect(40, 40, 400, 300), window_style::standard);
    window->make_key_and_order_front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
    content = window->content_view();
  }
  void TearDown() override {
    window->close();
    window.reset();
  }
  // Adds view to the content view at frame and lets Qt lay it out.
  template <class V>
  std::shared_ptr<V> place(std::shared_ptr<V> view, const Rect& frame) {
    content->add_subview(view);
    view->set_frame(frame);
    QApplication::processEvents();
    return view;
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<View> content;
};

// The Qt widget of type W inside view (its face or a part of it).
template <class W>
W* part(const View& view) {
  if (auto* w = qobject_cast<W*>(view.widget())) return w;
  return view.widget()->findChild<W*>();
}

}  // namespace brivane::test
