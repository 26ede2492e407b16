/*
 * Expands a format string in one left-to-right pass, consuming one argument per directive and
 * copying other text through. The argument's text form depends on both the directive and the kind
 * of value.
 */
#include "platform/runtime/format.h"

#include <cstdio>

#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

// What "%@" shows: the description of the value as the platform's formatter would give it.
std::string object_text(const Value& v) {
  if (v.is_nil()) return "(null)";
  if (v.is_bool()) return v.as_bool() ? "1" : "0";
  if (v.is_double()) {
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 stays "0.1" and 2.0 becomes "2".
    std::snprintf(buf, sizeof buf, "%.15g", v.as_double());
    return buf;
  }
  return to_s(v);
}

}  // namespace

std::string format(std::string_view fmt, std::span<const Value> args) {
  std::string out;
  out.reserve(fmt.size());
  std::size_t next_arg = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%' || i + 1 == fmt.size()) {
      out += c;
      continue;
    }
    char d = fmt[i + 1];
    if (d == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Only the percent sign is copied here; the next character takes its normal turn, and no
    // argument is consumed.
    if (d != '@' && d != 'd' && d != 's') {
      out += c;
      continue;
    }
    ++i;
    if (next_arg >= args.size()) {  // never read past the arguments given
      out += '%';
      out += d;
      continue;
    }
    const Value& arg = args[next_arg++];
    if (d == '@') {
      out += object_text(arg);
    } else if (d == 'd') {
      out += arg.is_number() ? std::to_string(arg.int_or()) : to_s(arg);
    } else {
      out += to_s(arg);
    }
  }
  return out;
}

}  // namespace brivane
