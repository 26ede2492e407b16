#pragma once
// IworkError: why an iWork document could not be read. A damaged file (an archive or stream that
// contradicts itself) is told apart from one that is sound but in a form the reader does not know,
// because the user is told different things: the first needs a good copy, the second another way.
// A sound document of which the office's import would lose a part that our reading cannot stand
// in for is a third case: it is refused before the office is asked.

#include <string>

#include "platform/runtime/error.h"

namespace brivane {

class IworkError : public Error {
 public:
  enum class Reason { damaged, unsupported, lost_in_import };
  IworkError(Reason reason, const std::string& message) : Error(message), reason_(reason) {}
  Reason reason() const { return reason_; }
  bool is_damaged() const { return reason_ == Reason::damaged; }

  static IworkError damaged(const std::string& what) { return {Reason::damaged, what}; }
  static IworkError unsupported(const std::string& what) { return {Reason::unsupported, what}; }
  static IworkError lost_in_import(const std::string& what) {
    return {Reason::lost_in_import, what};
  }

 private:
  Reason reason_;
};

}  // namespace brivane
