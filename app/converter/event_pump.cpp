#include "app/converter/event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace brivane {

void EventPump::pump() {
  constexpr auto interval = std::chrono::milliseconds(20);
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < interval) return;
  // The run's input guard holds the user's input off meanwhile, all but quitting.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  last_ = std::chrono::steady_clock::now();
}

}  // namespace brivane
