#pragma once
// EventPump: lets the event loop turn from inside a long stretch of work on the UI thread
// (planning a large folder, copying large files), so the window repaints, the progress shows and
// a wish to quit is heard. It turns the loop at most every few hundredths of a second, however
// often it is asked: planning asks once per file.

#include <chrono>

namespace brivane {

class EventPump {
 public:
  void pump();

 private:
  // A new pump turns the loop at its first call: a run shows its start however short it is.
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace brivane
