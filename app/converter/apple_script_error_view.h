#pragma once
// AppleScriptErrorView: the text of a run's script result for the error report: a heading naming
// this object, then either "No NSAppleScriptError received!" or the last failure's fields and the
// run's scripts, framed by rows of "*".

#include <ostream>
#include <string>

#include "platform/runtime/object.h"

namespace brivane {

class AppleScriptErrorView : public Object {
  BRIVANE_CLASS_NAME(AppleScriptErrorView)

 public:
  // result: true, or an error record under the interpreter's text keys plus :script_code.
  explicit AppleScriptErrorView(Value result);

  const Value& error() const { return error_; }
  // "#<AppleScriptErrorView:0x…>" followed directly by the output text.
  std::string to_s() const override;
  // The output text without heading, ended by a line feed.
  void log_to_puts(std::ostream& out) const;
  void log_to_puts() const;

  // The fields of one error record on tab-indented lines, without the scripts (used for the
  // earlier failures of a run).
  static std::string summary(const Record& error);

 private:
  std::string output_string() const;
  Value error_;
};

}  // namespace brivane
