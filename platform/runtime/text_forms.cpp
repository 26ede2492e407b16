/*
 * Turns values into text in two modes that call each other: to_s hands lists and records to
 * inspect, and inspect hands booleans and numbers back to to_s. Quoted texts go through one walk,
 * quote, which decodes UTF-8 and varies only by QuoteStyle. Doubles take their digits from
 * to_chars, and ruby_float_text then places the decimal point itself.
 */
#include "platform/runtime/text_forms.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <regex>

#include "platform/runtime/object.h"

namespace brivane {
namespace {

// Calls emit(code_point, bytes) for every character; an invalid byte arrives with code point -1.
template <class F>
void each_code_point(std::string_view text, F emit) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t i = 0;
  while (i < length) {
    std::int32_t start = i;
    UChar32 c;
    // U8_NEXT moves i past the bytes it consumed, at least one even when they are ill-formed, so
    // the loop ends and start..i is exactly the slice that belongs to c.
    U8_NEXT(s, i, length, c);
    emit(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
}

// Returns 0 when the character has no letter escape, so the caller can test the result as a
// condition; the -1 of an invalid byte ends there too.
char control_letter(UChar32 c) {
  switch (c) {
    case 7:
      return 'a';
    case 8:
      return 'b';
    case 9:
      return 't';
    case 10:
      return 'n';
    case 11:
      return 'v';
    case 12:
      return 'f';
    case 13:
      return 'r';
    case 27:
      return 'e';
    default:
      return 0;
  }
}

void append_hex_bytes(std::string& out, std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  // The bytes must be unsigned: with a signed char, a byte such as 0xC2 would be negative and b >>
  // 4 would index before the digits.
  for (unsigned char b : bytes) {
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 15];
  }
}

void append_code_point(std::string& out, UChar32 c) {
  char buf[16];
  if (c < 0x10000)
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
  else
    std::snprintf(buf, sizeof buf, "\\u{%X}", static_cast<unsigned>(c));
  out += buf;
}

// The walk shared by every quoted form: '"' and '\\' escaped, the control letters, "#" escaped
// before "{", "$" and "@" except in logs; unprintable characters as UTF-8 bytes (soft hyphen
// kept) or, for Ruby's form, as code points.
enum class QuoteStyle { script, log, ruby };

std::string quote(std::string_view text, QuoteStyle style) {
  const bool escape_hash = style != QuoteStyle::log;
  const bool ruby = style == QuoteStyle::ruby;
  std::string out = "\"";
  bool hash_pending = false;
  each_code_point(text, [&](UChar32 c, std::string_view bytes) {
    // A "#" is held back for one character, since only the next one tells whether it needs a
    // backslash. This runs before the current character is written, to keep the order: in "##{"
    // the second "#" releases the first one plain, then "{" releases the second one escaped,
    // giving #\#{.
    if (hash_pending) {
      if (c == '{' || c == '$' || c == '@') out += '\\';
      out += '#';
      hash_pending = false;
    }
    const char letter = control_letter(c);
    // Tested first because an invalid byte has no code point to print: even Ruby's form shows its
    // raw bytes, so 0xFF becomes \xFF.
    if (c < 0) {
      append_hex_bytes(out, bytes);
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '#' && escape_hash) {
      hash_pending = true;
    } else if (letter) {
      out += '\\';
      out += letter;
    } else if (!u_isprint(c) && (ruby || c != 0xAD)) {
      if (ruby) {
        append_code_point(out, c);  // Ruby shows unprintable characters by code point
      } else {
        append_hex_bytes(out, bytes);
      }
    } else {
      out += bytes;
    }
  });
  // A "#" at the very end has no successor to release it; without this line it would be lost.
  if (hash_pending) out += '#';
  out += '"';
  return out;
}

// Decides whether a symbol prints bare or quoted. The whole name must match, so "save!" stays
// bare, while "my key" and the empty name are quoted.
bool is_simple_symbol(const std::string& name) {
  static const std::regex simple("[A-Za-z_][A-Za-z0-9_]*[?!=]?");
  return std::regex_match(name, simple);
}

}  // namespace

std::string ruby_float_text(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d < 0 ? "-Infinity" : "Infinity";
  // Zero compares equal to negative zero, so only signbit can tell the two apart.
  if (d == 0) return std::signbit(d) ? "-0.0" : "0.0";
  char buf[64];
  // Without a precision, to_chars writes the fewest digits that read back to the same double, such
  // as 1.2345e+03 for 1234.5.
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  std::string sign;
  if (sci[0] == '-') {
    sign = "-";
    sci.erase(0, 1);
  }
  auto e_pos = sci.find('e');
  int exponent = std::stoi(sci.substr(e_pos + 1));
  std::string digits = sci.substr(0, e_pos);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  // The point falls after the first decpt digits: 1234.5 has digits 12345 and exponent 3, so decpt
  // is 4.
  const int decpt = exponent + 1;
  const int n = static_cast<int>(digits.size());
  std::string out = sign;
  // 1e16 has decpt 17 and takes the exponent form, as does 0.00001 with decpt -4 ("1.0e-05");
  // 0.0001 has decpt -3 and stays fixed.
  if (decpt < -3 || decpt > 16) {
    out += digits[0];
    out += '.';
    out += n > 1 ? digits.substr(1) : "0";
    char e[16];
    std::snprintf(e, sizeof e, "e%+03d", decpt - 1);
    out += e;
  } else if (decpt <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-decpt), '0') + digits;
  } else if (decpt >= n) {
    // Zeros fill the gap up to the point: 100.0 has the single digit 1 and decpt 3, so two are
    // added before ".0".
    out += digits + std::string(static_cast<std::size_t>(decpt - n), '0') + ".0";
  } else {
    out += digits.substr(0, static_cast<std::size_t>(decpt)) + "." +
           digits.substr(static_cast<std::size_t>(decpt));
  }
  return out;
}

std::string geometry_number_text(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string out = buf;
  // Exponent forms, "inf" and "nan" contain one of these letters and stay as they are; only a bare
  // integer such as "100" gains ".0".
  if (out.find_first_of(".einn") == std::string::npos) out += ".0";
  return out;
}

std::string ruby_string_inspect(std::string_view text) {
  return quote(text, QuoteStyle::ruby);
}

std::string quoted_form(std::string_view text) {
  return quote(text, QuoteStyle::script);
}
std::string quoted_literal(std::string_view text) {
  return quote(text, QuoteStyle::log);
}

std::string hex_address(std::uintptr_t address) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(address));
  return buf;
}

std::string object_description(std::string_view class_name, std::uintptr_t address) {
  return "#<" + std::string(class_name) + ":" + hex_address(address) + ">";
}

std::string to_s(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::nil:
      return "";
    case Value::Kind::boolean:
      return v.as_bool() ? "true" : "false";
    case Value::Kind::integer:
      return std::to_string(v.as_int());
    case Value::Kind::real:
      return ruby_float_text(v.as_double());
    case Value::Kind::text:
      return v.as_text();
    case Value::Kind::symbol:
      return v.as_symbol().name();
    case Value::Kind::object:
      return v.as_object() ? v.as_object()->to_s() : "";
    case Value::Kind::list:
    case Value::Kind::record:
      return inspect(v);
  }
  return "";
}

std::string inspect(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::nil:
      return "nil";
    case Value::Kind::text:
      return ruby_string_inspect(v.as_text());
    case Value::Kind::symbol: {
      const auto& name = v.as_symbol().name();
      return is_simple_symbol(name) ? ":" + name : ":" + ruby_string_inspect(name);
    }
    case Value::Kind::object:
      return v.as_object() ? v.as_object()->inspect() : "nil";
    case Value::Kind::list: {
      std::string out = "[";
      bool first = true;
      for (const auto& item : *v.as_list()) {
        if (!first) out += ", ";
        first = false;
        out += inspect(item);
      }
      return out + "]";
    }
    case Value::Kind::record: {
      std::string out = "{";
      bool first = true;
      for (const auto& [key, value] : *v.as_record()) {
        if (!first) out += ", ";
        first = false;
        out += inspect(key) + "=>" + inspect(value);
      }
      return out + "}";
    }
    // Booleans, integers and doubles land here; to_s formats these itself, so the two functions
    // don't call each other endlessly.
    default:
      return to_s(v);
  }
}

}  // namespace brivane
