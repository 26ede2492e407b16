#pragma once
// QVDebugModule: a per-object debug switch for the toolkit's objects. Messages are framed with
// the caller's location and written to standard output only while the object's own switch is on;
// nothing in the application turns it on.

#include <source_location>
#include <string_view>

namespace brivane {

class QVDebugModule {
 public:
  virtual ~QVDebugModule() = default;

  bool debug() const { return debug_; }
  void set_debug(bool on) { debug_ = on; }

  // "\n" + 10 "*" + location + 10 "*" + "\n", the message (a line feed added unless it ends in
  // one), 30 "*" and "\n" — or nothing at all while the switch is off.
  void log(std::string_view message,
           const std::source_location& location = std::source_location::current()) const;
  // The current call stack, innermost first and starting with this operation, one quoted entry
  // per line, whatever the switch says.
  void log_backtrace() const;

 private:
  bool debug_ = false;
};

}  // namespace brivane
