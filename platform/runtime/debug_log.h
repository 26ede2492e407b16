#pragma once
// Debug output framed with the caller's location.

#include <ostream>
#include <source_location>
#include <string>
#include <string_view>

namespace brivane {

// "file.cpp:42:in `function'" — the file's base name, the line and the calling function.
std::string location_text(const std::source_location& loc);

// Writes: "\n" + 10 "*" + location + 10 "*" + "\n", the message (a line feed added unless it ends
// in one), then 30 "*" and "\n".
void write_debug_frame(std::ostream& out, std::string_view location, std::string_view message);

// The frame on standard output, located at the caller.
void debug_log(std::string_view message,
               const std::source_location& loc = std::source_location::current());

// The current call stack, innermost first, one quoted entry per line.
void write_backtrace(std::ostream& out);

}  // namespace brivane
