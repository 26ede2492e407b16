#pragma once
// UpdateCheck: reads the update feed at an address and tells whether a newer version than the
// running one is out. It only reads the feed: nothing is downloaded, installed or run, and
// the feed's link is only shown. While it waits the event loop keeps turning (without user
// input), so the windows repaint.

#include <string>

#include "platform/system/update_feed.h"

namespace brivane {

struct UpdateCheckResult {
  enum class Outcome { newer_version, up_to_date, failed };
  Outcome outcome = Outcome::failed;
  // The newest release of the feed (newer_version and up_to_date).
  Release latest;
  // Why the check failed.
  std::string error;
};

class UpdateCheck {
 public:
  // Feeds larger than this are refused: a release list is a few kilobytes.
  static constexpr long long max_feed_bytes = 1 << 20;

  explicit UpdateCheck(int timeout_ms = 20000) : timeout_ms_(timeout_ms) {}

  // feed_address: an http or https address.
  UpdateCheckResult check(const std::string& feed_address,
                          const std::string& current_version) const;

 private:
  int timeout_ms_;
};

}  // namespace brivane
