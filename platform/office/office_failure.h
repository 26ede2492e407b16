#pragma once
// OfficeFailure: an office call that did not succeed, and why.

#include <string>

#include "platform/runtime/error.h"

namespace brivane {

class OfficeFailure : public Error {
 public:
  // start_failed: the office could not be started or reached.
  // timeout: the office did not answer in time and was stopped.
  // out_of_memory: the office grew past its memory limit during the call and was stopped.
  // crashed: the office ended during the call.
  // refused: the office answered the call with an error.
  // stopped: the run was stopped (RunStop) during the call, and the office with it.
  enum class Kind { start_failed, timeout, out_of_memory, crashed, refused, stopped };

  OfficeFailure(Kind kind, const std::string& detail) : Error(detail), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace brivane
