/*
 * Turns the first document of a YAML text into runtime values. libyaml splits the text into
 * events; Parser holds one event at a time, and node() calls itself to build lists and records
 * from them. Unquoted scalars go through plain_scalar(), where the number and timestamp helpers
 * answer nullopt for text that is not of their kind. A near miss such as "2024-13-01" therefore
 * ends as text, while malformed YAML throws.
 */
#include "app/converter/yaml_reader.h"

#include <yaml.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <unordered_map>

#include "app/converter/yaml_timestamp.h"
#include "platform/runtime/ascii_case.h"
#include "platform/runtime/error.h"

namespace brivane {
namespace {

std::string without_underscores(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '_') out += c;
  return out;
}

// Integer text (sign already split off) in the given base; nullopt on overflow.
std::optional<std::int64_t> parse_digits(const std::string& digits, int base) {
  if (digits.empty()) return 0;
  // strtoull reports overflow through errno but never clears it. The cap at the int64 maximum also
  // means that integer_value() can negate the result without overflow.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(digits.c_str(), &end, base);
  if (errno == ERANGE || *end != '\0' ||
      v > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
    return std::nullopt;
  return static_cast<std::int64_t>(v);
}

std::optional<Value> integer_value(std::string_view text) {
  static const std::regex binary("[-+]?0b[01_]+");
  static const std::regex octal_o("[-+]?0o[0-7_]+");
  // A leading 0 means octal: "010" is 8, while "09" fits none of these patterns and ends as text.
  static const std::regex octal("[-+]?0[0-7_]+");
  static const std::regex hex("[-+]?0x[0-9a-fA-F_]+");
  static const std::regex decimal("[-+]?(0|[1-9][0-9_]*)");
  static const std::regex base60("[-+]?[1-9][0-9_]*(:[0-5]?[0-9])+");
  const std::string s(text);
  const bool negative = !s.empty() && s[0] == '-';
  const std::string body = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? s.substr(1) : s;
  std::optional<std::int64_t> magnitude;
  if (std::regex_match(s, binary)) {
    magnitude = parse_digits(without_underscores(body.substr(2)), 2);
  } else if (std::regex_match(s, octal_o)) {
    magnitude = parse_digits(without_underscores(body.substr(2)), 8);
  } else if (std::regex_match(s, hex)) {
    magnitude = parse_digits(without_underscores(body.substr(2)), 16);
  } else if (std::regex_match(s, octal)) {
    magnitude = parse_digits(without_underscores(body), 8);
  } else if (std::regex_match(s, decimal)) {
    magnitude = parse_digits(without_underscores(body), 10);
  } else if (std::regex_match(s, base60)) {
    // Each colon multiplies what came before by 60: "1:30:15" runs through 1, 90 and 5415. Parts
    // are read in base 10, so the zero in "1:08" does not mean octal and the result is 68.
    std::int64_t total = 0;
    std::size_t start = 0;
    const std::string digits = without_underscores(body);
    while (start <= digits.size()) {
      const auto colon = digits.find(':', start);
      const std::string part =
          digits.substr(start, colon == std::string::npos ? colon : colon - start);
      auto v = parse_digits(part, 10);
      // Tested before the step, as total * 60 + *v could itself overflow. Such a value is given up
      // as a number and ends as text.
      if (!v || total > (std::numeric_limits<std::int64_t>::max() - *v) / 60) return std::nullopt;
      total = total * 60 + *v;
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
    magnitude = total;
  } else {
    return std::nullopt;
  }
  if (!magnitude) return Value(std::strtod(without_underscores(s).c_str(), nullptr));
  return Value(negative ? -*magnitude : *magnitude);
}

std::optional<Value> float_value(std::string_view text) {
  static const std::regex fraction("[-+]?([0-9][0-9_]*)?\\.[0-9_]*([eE][-+]?[0-9]+)?");
  static const std::regex exponent("[-+]?[0-9][0-9_]*[eE][-+]?[0-9]+");
  static const std::regex infinity("[-+]?\\.(inf|Inf|INF)");
  static const std::regex not_a_number("\\.(nan|NaN|NAN)");
  const std::string s(text);
  if (std::regex_match(s, infinity))
    return Value(s[0] == '-' ? -std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::infinity());
  if (std::regex_match(s, not_a_number)) return Value(std::numeric_limits<double>::quiet_NaN());
  // The fraction pattern lets the digits on both sides of the dot be missing, so without this test
  // a lone "." would become the number 0.
  const bool has_digit = s.find_first_of("0123456789") != std::string::npos;
  if (has_digit && (std::regex_match(s, fraction) || std::regex_match(s, exponent)))
    return Value(std::strtod(without_underscores(s).c_str(), nullptr));
  return std::nullopt;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Starting the year in March puts the leap day at its end, so the month lengths need no leap
  // case: January 1970 belongs to year 1969.
  y -= m <= 2;
  // Integer division rounds towards zero, so negative years are shifted first to round down:
  // January of year 0 has y = -1, which gives era -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool valid_date(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::optional<Value> timestamp_value(std::string_view text) {
  static const std::regex date("([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})");
  static const std::regex date_time(
      "([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})(?:[Tt]|[ \t]+)([0-9]{1,2}):([0-9]{2}):([0-9]{2})"
      "(?:\\.([0-9]*))?[ \t]*(Z|[-+][0-9]{1,2}(?::?[0-9]{2})?)?");
  const std::string s(text);
  std::smatch m;
  const bool date_only = std::regex_match(s, m, date);
  if (!date_only && !std::regex_match(s, m, date_time)) return std::nullopt;
  const int y = std::stoi(m[1]), mo = std::stoi(m[2]), d = std::stoi(m[3]);
  if (!valid_date(y, mo, d)) return std::nullopt;
  std::int64_t seconds =
      days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400;
  std::int64_t nanos = 0;
  if (!date_only) {
    const int h = std::stoi(m[4]), mi = std::stoi(m[5]), se = std::stoi(m[6]);
    // Second 60, a leap second, is let through and counts as the first second of the next minute.
    if (h > 23 || mi > 59 || se > 60) return std::nullopt;
    seconds += h * 3600 + mi * 60 + se;
    // Cut or padded to nine digits, which makes it nanoseconds: ".5" gives 500000000.
    std::string frac = m[7].str().substr(0, 9);
    if (!frac.empty()) nanos = std::stoll(frac + std::string(9 - frac.size(), '0'));
    const std::string zone = m[8];
    if (!zone.empty() && zone != "Z") {
      const int sign = zone[0] == '-' ? -1 : 1;
      std::string digits;
      for (char c : zone.substr(1))
        if (c != ':') digits += c;
      // With more than two digits the last two are minutes: "+5:30" and "+0530" both give 5 and
      // 30, "+05" gives 5 and 0.
      const int zh =
          std::stoi(digits.substr(0, digits.size() > 2 ? digits.size() - 2 : digits.size()));
      const int zm = digits.size() > 2 ? std::stoi(digits.substr(digits.size() - 2)) : 0;
      // A positive offset is ahead of UTC, so it is taken off: 12:00 at "+02:30" is 09:30 UTC. A
      // time without a zone is taken as UTC.
      seconds -= sign * (zh * 3600 + zm * 60);
    }
  }
  return Value(std::make_shared<YamlTimestamp>(s, seconds, nanos, date_only));
}

class Parser {
 public:
  // libyaml keeps a pointer to the text, not a copy, so the string must outlive the parser.
  explicit Parser(const std::string& text) {
    yaml_parser_initialize(&parser_);
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
  }
  ~Parser() {
    if (has_event_) yaml_event_delete(&event_);
    yaml_parser_delete(&parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // A text without any document gives nil. Nothing after the first document's node is asked for.
  Value first_document() {
    next();  // stream start
    next();
    if (event_.type == YAML_STREAM_END_EVENT) return Value();
    next();  // past the document start
    return node();
  }

 private:
  // The current event owns its strings, so node() must copy what it needs before the next call.
  // The flag is cleared before parsing, so after a failure the destructor has no event to delete.
  void next() {
    if (has_event_) yaml_event_delete(&event_);
    has_event_ = false;
    if (!yaml_parser_parse(&parser_, &event_)) fail();
    has_event_ = true;
  }

  [[noreturn]] void fail() {
    std::string message = "YAML: ";
    message += parser_.problem ? parser_.problem : "malformed text";
    message += " at line " + std::to_string(parser_.problem_mark.line + 1) + " column " +
               std::to_string(parser_.problem_mark.column + 1);
    if (parser_.context) message += std::string(" (") + parser_.context + ")";
    throw Error(message);
  }

  static std::string text_of(const yaml_char_t* p) {
    return p ? reinterpret_cast<const char*>(p) : std::string();
  }

  void remember(const yaml_char_t* anchor, const Value& v) {
    if (anchor) anchors_[text_of(anchor)] = v;
  }

  // Reads the node that starts at the current event; leaves the current event at its last event.
  Value node() {
    switch (event_.type) {
      case YAML_ALIAS_EVENT: {
        auto it = anchors_.find(text_of(event_.data.alias.anchor));
        if (it == anchors_.end())
          throw Error("YAML: unknown alias " + text_of(event_.data.alias.anchor));
        return it->second;
      }
      case YAML_SCALAR_EVENT: {
        const auto& s = event_.data.scalar;
        std::string text(reinterpret_cast<const char*>(s.value), s.length);
        const std::string tag = text_of(s.tag);
        Value v;
        // Quoted text without a tag stays text, so a quoted 12 is no number. A standard tag other
        // than !!str only sends the text through plain_scalar(): a quoted 12 tagged !!int is the
        // integer 12. An application's own tag, such as !color, leaves it as text.
        if (tag == YAML_STR_TAG || (tag.empty() && !s.plain_implicit)) {
          v = Value(std::move(text));
        } else if (tag.empty() || tag == "!" || tag.starts_with("tag:yaml.org,2002:")) {
          v = YamlReader::plain_scalar(text);
        } else {
          v = Value(std::move(text));
        }
        remember(s.anchor, v);
        return v;
      }
      case YAML_SEQUENCE_START_EVENT: {
        auto list = make_list();
        const Value v(list);
        // Remembered while still empty, as an alias inside the list may name it; v and list share
        // one object, so items added below show in both.
        remember(event_.data.sequence_start.anchor, v);
        // node() stops on an item's last event, so next() steps off a nested list's end before the
        // test, which then sees only this list's own end.
        for (next(); event_.type != YAML_SEQUENCE_END_EVENT; next()) list->push_back(node());
        return v;
      }
      case YAML_MAPPING_START_EVENT: {
        auto record = make_record();
        const Value v(record);
        remember(event_.data.mapping_start.anchor, v);
        for (next(); event_.type != YAML_MAPPING_END_EVENT; next()) {
          // Keys are nodes like any other: a plain yes becomes the key true, and :name becomes a
          // symbol.
          Value key = node();
          next();
          record->set(key, node());
        }
        return v;
      }
      default:
        throw Error("YAML: unexpected event in the document");
    }
  }

  yaml_parser_t parser_;
  yaml_event_t event_{};
  bool has_event_ = false;
  std::unordered_map<std::string, Value> anchors_;
};

}  // namespace

Value YamlReader::plain_scalar(std::string_view text) {
  // Null is known only in these spellings, the booleans below in any case: "nULL" stays text, "oN"
  // is true.
  if (text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL")
    return Value();
  const std::string word = ascii_lower(text);
  if (word == "yes" || word == "y" || word == "true" || word == "on") return Value(true);
  if (word == "no" || word == "n" || word == "false" || word == "off") return Value(false);
  if (text.size() > 1 && text[0] == ':') return Value(Symbol(text.substr(1)));
  if (auto v = integer_value(text)) return *v;
  if (auto v = float_value(text)) return *v;
  if (auto v = timestamp_value(text)) return *v;
  return Value(text);
}

Value YamlReader::parse(std::string text) {
  if (text.empty() || text.back() != '\n') text += '\n';
  Parser parser(text);
  return parser.first_document();
}

}  // namespace brivane
