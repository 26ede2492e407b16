#pragma once
// Keeps an object alive until the Qt event being delivered is over: an action may drop the last
// reference to the very view whose widget is still sending a signal or handling an event.

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>

namespace brivane {

template <class T>
void release_after_event(std::shared_ptr<T> keep) {
  if (!keep || keep.use_count() > 1 || !QCoreApplication::instance()) return;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [held = std::move(keep)]() mutable { held.reset(); },
      Qt::QueuedConnection);
}

}  // namespace brivane
