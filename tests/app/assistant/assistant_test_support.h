#pragma once
// What the assistant's widget tests share: the small application around the assistant, showing
// windows, clicking views, answering modal dialogs and catching standard output.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/assistant/test_application.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"

namespace brivane::test {

// Shows the window and waits until it is on screen.
inline void show(Window& window) {
  window.make_key_and_order_front();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
  QApplication::processEvents();
}

// Lays out the view's tree now.
inline void lay_out(View& view) {
  QVLayoutBridge::layout_now(view.widget());
}

// The Qt widget that shows a view's face (for clicks).
inline QWidget* widget_of(const std::shared_ptr<View>& view) {
  return view->widget();
}

// Clicks a view as the user does.
inline void click(const std::shared_ptr<View>& view) {
  QWidget* target = view->widget();
  // The face (the real push button) lies on top of the container.
  if (auto* child = target->childAt(target->rect().center())) target = child;
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
  QApplication::processEvents();
}

// Clicks the check box or button titled title somewhere inside view.
inline void click_titled(View& view, const std::string& title) {
  for (auto* button : view.widget()->findChildren<QAbstractButton*>()) {
    if (button->text().toStdString() != title) continue;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
    QApplication::processEvents();
    return;
  }
  FAIL() << "no button titled " << title;
}

// Answers the next modal dialog with the button titled title (done from the event loop once the
// dialog shows); answered() tells whether it has been.
class ModalAnswer {
 public:
  explicit ModalAnswer(std::string title) : title_(std::move(title)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { try_answer(); });
    timer_.start();
  }
  bool answered() const { return answered_; }
  const std::string& text() const { return text_; }

 private:
  void try_answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || answered_) return;
    for (auto* button : modal->findChildren<QAbstractButton*>()) {
      if (button->text().toStdString() != title_) continue;
      for (auto* label : modal->findChildren<QWidget*>()) {
        const QVariant t = label->property("text");
        if (t.isValid()) text_ += t.toString().toStdString() + "\n";
      }
      answered_ = true;
      timer_.stop();
      button->click();
      return;
    }
  }

  std::string title_;
  QTimer timer_;
  bool answered_ = false;
  std::string text_;
};

inline std::string stdout_of(const std::function<void()>& body) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}

inline RecordRef change(const std::string& key, const Value& value) {
  return make_record({{Symbol("key"), key}, {Symbol("value"), value}});
}

}  // namespace brivane::test
