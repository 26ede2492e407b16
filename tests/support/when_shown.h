#pragma once
// Answering a modal dialog from a test: the dialog runs its own event loop, so the answer is
// given from a timer once the dialog shows.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace brivane::test {

// Runs action on the modal widget of type W once the event loop shows it.
template <class W>
void when_shown(std::function<void(W*)> action) {
  auto* timer = new QTimer(QApplication::instance());
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (auto* widget = qobject_cast<W*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      action(widget);
    }
  });
  timer->start();
}

}  // namespace brivane::test
