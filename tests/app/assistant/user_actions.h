#pragma once
// What a user does to the assistant's window, done through real events: showing the window,
// clicking views, dropping files, choosing in the folder panel, answering modal dialogs; and
// catching standard output meanwhile.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "platform/ui/window.h"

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

// Drops local files on the widget under the middle of view, as a file manager's drag does.
inline void drop_files(View& view, const std::vector<std::string>& paths) {
  QWidget* widget = view.widget();
  const QPoint middle = widget->rect().center();
  if (QWidget* child = widget->childAt(middle)) widget = child;
  const QPoint at = widget->mapFrom(view.widget(), middle);
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  ASSERT_TRUE(drop.isAccepted());
  QApplication::processEvents();
}

// Pastes path into the next folder panel and presses Return.
inline void choose_in_next_panel(const std::string& path) {
  QTimer::singleShot(50, [path] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return choose_in_next_panel(path);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    edit->setText(QString::fromStdString(path));
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

inline std::string stdout_of(const std::function<void()>& body) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}

}  // namespace brivane::test
