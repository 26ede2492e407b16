#pragma once
// WindowWidget: the top-level widget of a Window. It lays the content view out to fill the
// window and hands close requests to the window, through the event-entry guard.

#include <QWidget>

namespace brivane {

class Window;

class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window* owner);
  void forget_owner() { owner_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Return and Escape that no focused control took press the button whose key equivalent they
  // are.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Window* owner_;
};

}  // namespace brivane
