#pragma once
// printf-style formatting over Values: "%@" (text form of any value; nil as "(null)"), "%d"
// (integer), "%s" (text) and "%%". Directives without an argument are left as they stand; no
// argument past the last one given is ever read; extra arguments are ignored.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace brivane {

std::string format(std::string_view fmt, std::span<const Value> args);

template <class... A>
std::string format(std::string_view fmt, A&&... args) {
  std::vector<Value> values{Value(std::forward<A>(args))...};
  return format(fmt, std::span<const Value>(values));
}

}  // namespace brivane
