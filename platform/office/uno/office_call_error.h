#pragma once
// OfficeCallError: a UNO call that threw, in a form free of UNO types.

#include <string>

#include "platform/runtime/error.h"

namespace brivane {

class OfficeCallError : public Error {
 public:
  OfficeCallError(const std::string& message, bool connection_lost)
      : Error(message), connection_lost_(connection_lost) {}
  // The bridge to the office went away: the office ended or the connection was dropped.
  bool is_connection_lost() const { return connection_lost_; }

 private:
  bool connection_lost_;
};

}  // namespace brivane
