#pragma once
// What the control tests share: records with name keys, a recorder of posted change records, a
// shown window holding a page built from records, and answers to modal dialogs.

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/qv-managednsview/model/value_change_record.h"
#include "lib/qv-managednsview/toolkit/toolkit_support.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"
#include "platform/foundation/notification_center.h"
#include "platform/runtime/text_forms.h"
#include "platform/runtime/value.h"
#include "platform/ui/ui_test_support.h"
#include "platform/ui/window.h"

namespace brivane::test {

// Every change record posted under one name, as "key=value" texts (the value in its inspect
// form), in order.
class Posted {
 public:
  explicit Posted(const std::string& name)
      : token_(NotificationCenter::default_center().add_observer(
            name, nullptr, [this](const Notification& n) {
              records.push_back(to_s(ValueChangeRecord::key_of(n.object)) + "=" +
                                inspect(ValueChangeRecord::value_of(n.object)));
            })) {}
  std::vector<std::string> records;

 private:
  Token token_;
};

using Texts = std::vector<std::string>;

// A shown, active window whose content view is a page with the notification name "changes".
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_shared<Window>(Rect(40, 40, 560, 360), window_style::standard);
    page = std::make_shared<QVManagedView>();
    page->init_with_config(Value(rec({{"var_title", "page"}, {"notification_name", "changes"}})));
    window->set_content_view(page);
    window->make_key_and_order_front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->widget()));
  }
  void TearDown() override {
    window->close();
    window.reset();
  }
  // Builds the records as the page's parts, lays them out with the formats and shows them.
  void build(const Value& records, const std::vector<std::string>& formats) {
    page->create_contained_subviews(records);
    auto list = make_list();
    for (const auto& f : formats) list->push_back(Value(f));
    page->add_constraints(Value(list));
    QVLayoutBridge::layout_now(page->widget());
    QApplication::processEvents();
  }
  template <class V>
  V& part(const char* name) {
    auto view = page->get_view(Value(name));
    EXPECT_NE(view, nullptr) << name;
    return dynamic_cast<V&>(*view);
  }

  std::shared_ptr<Window> window;
  std::shared_ptr<QVManagedView> page;
};

// The Qt widget of type W inside the view.
template <class W>
W* face_of(const View& view) {
  if (auto* w = qobject_cast<W*>(view.widget())) return w;
  return view.widget()->findChild<W*>();
}

}  // namespace brivane::test

namespace brivane::test {

// A real click of the user on a button face, where its box or its text stands.
inline void click(QWidget* button) {
  ASSERT_NE(button, nullptr);
  const int x = button->layoutDirection() == Qt::RightToLeft ? button->width() - 6 : 6;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, button->height() / 2));
}

}  // namespace brivane::test
