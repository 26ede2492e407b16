/*
 * Reads the format by recursive descent, with a single position that moves forward through an
 * owned copy of the text. parse drives the loop over connections and views, and these read their
 * predicates, operands and names through the smaller methods. Each method starts at the current
 * character and leaves the position just after what it consumed. White space is not skipped, so a
 * blank is refused like other unexpected characters, and the first mistake ends the parse with an
 * exception.
 */
#include "platform/layout/visual_format_parser.h"

#include <cctype>
#include <charconv>

#include "platform/layout/layout_error.h"

namespace brivane {

namespace {

bool is_name_start(char c) {
  // The cast matters because the ctype functions are undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool is_digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c));
}

}  // namespace

const std::string VisualFormatParser::error_name = "Unable to parse constraint format";

VisualFormatParser::VisualFormatParser(std::string_view format) : text_(format) {}

void VisualFormatParser::fail(const std::string& message) const {
  fail_at(message, pos_);
}

void VisualFormatParser::fail_at(const std::string& message, std::size_t position) const {
  throw LayoutError(error_name, LayoutError::format_reason(message, text_, position));
}

bool VisualFormatParser::accept(char c) {
  // peek gives '\0' at the end, so the extra test keeps the end from matching as a real character.
  if (peek() != c || at_end()) return false;
  ++pos_;
  return true;
}

void VisualFormatParser::expect(char c, const std::string& message) {
  if (!accept(c)) fail(message);
}

VisualFormat VisualFormatParser::parse() {
  VisualFormat format;
  format.text = text_;
  if (text_.size() >= 2 && (text_[0] == 'H' || text_[0] == 'V') && text_[1] == ':') {
    format.axis = text_[0] == 'H' ? LayoutAxis::horizontal : LayoutAxis::vertical;
    // Skips the prefix but keeps counting from the start of the text, so reported positions fit
    // the whole string. Without a prefix the axis stays horizontal.
    pos_ = 2;
  }
  if (peek() == '|') {
    format.leading_edge = pos_++;
    format.leading_connection = parse_connection();
  }
  if (peek() != '[') fail("Expected a view");
  format.views.push_back(parse_view());
  // Each round reads a connection and then needs a view or the closing '|'. The connection may be
  // empty, as in "[a][b]", so it is the check after it that refuses stray characters and a
  // dangling "[a]-".
  while (!at_end()) {
    VisualFormat::Connection connection = parse_connection();
    if (peek() == '[') {
      format.connections.push_back(std::move(connection));
      format.views.push_back(parse_view());
    } else if (peek() == '|') {
      format.trailing_edge = pos_++;
      format.trailing_connection = std::move(connection);
      if (!at_end()) fail("Nothing may follow the closing '|'");
    } else if (at_end()) {
      fail("Expected a view or '|'");
    } else {
      fail("Expected '-', '[' or '|'");
    }
  }
  return format;
}

VisualFormat::View VisualFormatParser::parse_view() {
  VisualFormat::View view;
  expect('[', "Expected '['");
  view.position = pos_;
  if (!is_name_start(peek())) fail("Expected a view name");
  view.name = parse_name();
  if (accept('(')) {
    do {
      // Inside parentheses a minus cannot be mistaken for a connection's dash, so signed numbers
      // are allowed.
      view.predicates.push_back(parse_predicate(true));
    } while (accept(','));
    expect(')', "Expected ',' or ')'");
  }
  expect(']', view.predicates.empty() ? "Expected '(' or ']' after the view name" : "Expected ']'");
  return view;
}

VisualFormat::Connection VisualFormatParser::parse_connection() {
  VisualFormat::Connection connection;
  if (!accept('-')) return connection;
  connection.kind = VisualFormat::Connection::Kind::standard;
  // A lone dash is recognised by what follows it. The end counts too, so that the caller can
  // report the missing view.
  if (at_end() || peek() == '[' || peek() == '|') return connection;
  connection.kind = VisualFormat::Connection::Kind::explicit_spacing;
  connection.predicates = parse_predicate_list();
  expect('-', "Expected '-' after the spacing");
  return connection;
}

std::vector<VisualFormat::Predicate> VisualFormatParser::parse_predicate_list() {
  std::vector<VisualFormat::Predicate> predicates;
  if (!accept('(')) {
    // Without parentheses there is one predicate and no sign: in "-5-" both dashes belong to the
    // connection.
    predicates.push_back(parse_predicate(false));
    return predicates;
  }
  do {
    predicates.push_back(parse_predicate(true));
  } while (accept(','));
  expect(')', "Expected ',' or ')'");
  return predicates;
}

VisualFormat::Predicate VisualFormatParser::parse_predicate(bool signed_numbers) {
  VisualFormat::Predicate predicate;
  const std::string_view rest = std::string_view(text_).substr(pos_);
  if (rest.starts_with("==")) {
    pos_ += 2;
  } else if (rest.starts_with("<=")) {
    predicate.relation = LayoutRelation::less_than_or_equal;
    pos_ += 2;
  } else if (rest.starts_with(">=")) {
    predicate.relation = LayoutRelation::greater_than_or_equal;
    pos_ += 2;
  } else if (peek() == '=' || peek() == '<' || peek() == '>') {
    // Catches a half-written relation such as "=5" here, where the message can name the valid
    // ones.
    fail("Expected '==', '<=' or '>='");
  }
  predicate.object = parse_operand(signed_numbers);
  // In ">=100@750" the object is 100 and the priority 750; a priority takes no sign.
  if (accept('@')) predicate.priority = parse_operand(false);
  return predicate;
}

VisualFormat::Operand VisualFormatParser::parse_operand(bool signed_numbers) {
  VisualFormat::Operand operand;
  operand.position = pos_;
  if (is_name_start(peek())) {
    operand.name = parse_name();
    return operand;
  }
  std::size_t end = pos_;
  if (signed_numbers && end < text_.size() && (text_[end] == '-' || text_[end] == '+')) ++end;
  // Counts digits on both sides of the point, so "5." and ".5" pass this test while a lone "."
  // does not.
  std::size_t digits = 0;
  while (end < text_.size() && is_digit(text_[end])) ++end, ++digits;
  if (end < text_.size() && text_[end] == '.') {
    ++end;
    while (end < text_.size() && is_digit(text_[end])) ++end, ++digits;
  }
  if (digits == 0) fail("Expected a number or a name");
  // An exponent only when digits follow, so "-2-" still ends at the dash.
  if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
    std::size_t exponent = end + 1;
    if (exponent < text_.size() && (text_[exponent] == '-' || text_[exponent] == '+')) ++exponent;
    // "2e5" is read whole, whereas "2em" ends after the 2 and leaves the letters to the caller.
    if (exponent < text_.size() && is_digit(text_[exponent])) {
      end = exponent;
      while (end < text_.size() && is_digit(text_[end])) ++end;
    }
  }
  std::size_t start = pos_;
  // from_chars accepts a leading minus but not a plus.
  if (text_[start] == '+') ++start;
  double value = 0;
  const auto result = std::from_chars(text_.data() + start, text_.data() + end, value);
  // Also refuses a number out of a double's range, such as 1e999. The position has not moved yet,
  // so the error points at the number's first character.
  if (result.ec != std::errc() || result.ptr != text_.data() + end) fail("Expected a number");
  operand.number = value;
  pos_ = end;
  return operand;
}

std::string VisualFormatParser::parse_name() {
  const std::size_t start = pos_;
  while (!at_end() && is_name_char(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

}  // namespace brivane
