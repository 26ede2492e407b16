#pragma once
// RunStop: the user's wish to end the run at work, as when Brivane quits in the middle of one.
// The scripts check it between their lines, the office between its waits: the line at work is
// given up, no further line runs, and what is done stays done. A new run clears it.

namespace brivane {

class RunStop {
 public:
  static void request();
  static void clear();
  static bool is_requested();
};

}  // namespace brivane
