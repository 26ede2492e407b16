#include "platform/runtime/debug_log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/runtime/function_name.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

std::string base_name(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "binary(mangled+0x12) [0x...]" -> the demangled short name, "?" when the entry has none
std::string frame_name(const std::string& entry) {
  auto open = entry.rfind('(');  // the binary's path may hold one too
  if (open == std::string::npos) return "?";
  auto plus = entry.find('+', open);
  if (plus == std::string::npos || plus == open + 1) return "?";
  std::string mangled = entry.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
  return short_function_name(status == 0 && demangled ? demangled.get() : mangled);
}

}  // namespace

std::string location_text(const std::source_location& loc) {
  return base_name(loc.file_name()) + ":" + std::to_string(loc.line()) + ":in `" +
         short_function_name(loc.function_name()) + "'";
}

void write_debug_frame(std::ostream& out, std::string_view location, std::string_view message) {
  out << '\n' << std::string(10, '*') << location << std::string(10, '*') << '\n';
  out << message;
  if (!message.ends_with('\n')) out << '\n';
  out << std::string(30, '*') << '\n';
  out.flush();
}

void debug_log(std::string_view message, const std::source_location& loc) {
  write_debug_frame(std::cout, location_text(loc), message);
}

__attribute__((noinline)) void write_backtrace(std::ostream& out) {
  void* frames[128];
  const int n = ::backtrace(frames, 128);
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, n), &std::free);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(symbols ? frame_name(symbols.get()[i]) : "?");
  // The stack starts with our caller: skip everything up to this function's own frame (a
  // sanitizer may put frames of its own in front of it).
  auto self = std::find(names.begin(), names.end(), "write_backtrace");
  auto first = self == names.end() ? names.begin() + std::min(n, 1) : self + 1;
  for (auto it = first; it != names.end(); ++it)
    out << ruby_string_inspect("in `" + *it + "'") << '\n';
  out.flush();
}

}  // namespace brivane
