#include "platform/script/script_lexer.h"

#include <cctype>
#include <string>

#include "platform/script/script_syntax_error.h"

namespace brivane {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool is_word_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isalnum(u) || c == '_');
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence starting at pos, so a message shows a whole character.
std::size_t character_length(std::string_view text, std::size_t pos, std::size_t end) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, end - pos);
}

std::string shown(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<ScriptToken> ScriptLexer::tokens(std::size_t begin, std::size_t end) const {
  std::vector<ScriptToken> result;
  std::size_t pos = begin;
  while (pos < end) {
    const char c = script_[pos];
    if (is_blank(c)) {
      ++pos;
    } else if (c == '"') {
      result.push_back(string_literal(pos, end));
    } else if (is_word_character(c)) {
      result.push_back(word(pos, end));
    } else {
      const auto length = character_length(script_, pos, end);
      throw ScriptSyntaxError(
          "Unexpected character \"" + shown(script_.substr(pos, length)) + "\".", pos, length);
    }
  }
  return result;
}

ScriptToken ScriptLexer::word(std::size_t& pos, std::size_t end) const {
  ScriptToken token;
  token.kind = ScriptToken::Kind::word;
  token.offset = pos;
  while (pos < end && is_word_character(script_[pos])) ++pos;
  token.length = pos - token.offset;
  token.text = std::string(script_.substr(token.offset, token.length));
  return token;
}

ScriptToken ScriptLexer::string_literal(std::size_t& pos, std::size_t end) const {
  ScriptToken token;
  token.kind = ScriptToken::Kind::string;
  token.offset = pos;
  ++pos;
  while (true) {
    if (pos >= end) {
      throw ScriptSyntaxError("Expected '\"' but found end of line.", token.offset,
                              end - token.offset);
    }
    const char c = script_[pos];
    if (c == '"') break;
    if (c == '\\') {
      token.text += escaped_character(pos, end);
    } else {
      token.text += c;
      ++pos;
    }
  }
  ++pos;
  token.length = pos - token.offset;
  return token;
}

char ScriptLexer::escaped_character(std::size_t& pos, std::size_t end) const {
  const std::size_t start = pos;
  if (pos + 1 >= end) {
    throw ScriptSyntaxError("Expected an escaped character after \"\\\" but found end of line.",
                            start, end - start);
  }
  const char letter = script_[pos + 1];
  pos += 2;
  switch (letter) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '#':
      return '#';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 't':
      return '\t';
    case 'n':
      return '\n';
    case 'v':
      return '\v';
    case 'f':
      return '\f';
    case 'r':
      return '\r';
    case 'e':
      return '\x1B';
    case 'x': {
      const int high = pos < end ? hex_value(script_[pos]) : -1;
      const int low = pos + 1 < end ? hex_value(script_[pos + 1]) : -1;
      if (high < 0 || low < 0) {
        const auto length = std::min<std::size_t>(4, end - start);
        throw ScriptSyntaxError("Expected two hexadecimal digits after \"\\x\" in \"" +
                                    shown(script_.substr(start, length)) + "\".",
                                start, length);
      }
      pos += 2;
      return static_cast<char>(high * 16 + low);
    }
    default: {
      const auto length = 1 + character_length(script_, start + 1, end);
      throw ScriptSyntaxError(
          "Unknown escape \"" + shown(script_.substr(start, length)) + "\" in a string.", start,
          length);
    }
  }
}

}  // namespace brivane
