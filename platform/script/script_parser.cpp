#include "platform/script/script_parser.h"

#include <optional>
#include <string>

#include "platform/runtime/ascii_case.h"
#include "platform/script/script_lexer.h"
#include "platform/script/script_syntax_error.h"

namespace brivane {

namespace {

// Words of the language compare without regard to ASCII case, the same in every locale.
bool same_word(const std::string& a, std::string_view b) {
  return ascii_lower(a) == ascii_lower(b);
}

std::string described(const ScriptToken& token) {
  return token.kind == ScriptToken::Kind::string ? "a string" : "\"" + token.text + "\"";
}

// Walks the tokens of one line against the pattern of a command.
class LineReader {
 public:
  LineReader(const std::vector<ScriptToken>& tokens, std::size_t line_end)
      : tokens_(tokens), line_end_(line_end) {}

  void keyword(std::string_view word) {
    const auto* token = next("\"" + std::string(word) + "\"");
    if (token->kind != ScriptToken::Kind::word || !same_word(token->text, word)) {
      fail("\"" + std::string(word) + "\"", *token);
    }
  }

  std::string string() {
    const auto* token = next("a string");
    if (token->kind != ScriptToken::Kind::string) fail("a string", *token);
    return token->text;
  }

  void document_one() {
    keyword("document");
    const auto* token = next("\"1\"");
    if (token->kind != ScriptToken::Kind::word || token->text != "1") fail("\"1\"", *token);
  }

  // The words up to the end of the line, joined by single spaces.
  std::string words() {
    std::string result;
    while (index_ < tokens_.size()) {
      const auto& token = tokens_[index_++];
      if (token.kind != ScriptToken::Kind::word) fail("a word", token);
      if (!result.empty()) result += ' ';
      result += token.text;
    }
    return result;
  }

  void end_of_line() {
    if (index_ < tokens_.size()) fail("end of line", tokens_[index_]);
  }

 private:
  const ScriptToken* next(const std::string& expected) {
    if (index_ >= tokens_.size()) {
      throw ScriptSyntaxError("Expected " + expected + " but found end of line.", line_end_, 0);
    }
    return &tokens_[index_++];
  }

  [[noreturn]] void fail(const std::string& expected, const ScriptToken& found) {
    throw ScriptSyntaxError("Expected " + expected + " but found " + described(found) + ".",
                            found.offset, found.length);
  }

  const std::vector<ScriptToken>& tokens_;
  std::size_t line_end_;
  std::size_t index_ = 1;
};

ScriptStatement command(const std::vector<ScriptToken>& tokens, std::size_t line_end) {
  const auto& first = tokens.front();
  LineReader line(tokens, line_end);
  ScriptStatement statement;
  using Kind = ScriptStatement::Kind;
  if (same_word(first.text, "activate")) {
    statement.kind = Kind::activate;
  } else if (same_word(first.text, "open")) {
    statement.kind = Kind::open;
    line.keyword("POSIX");
    line.keyword("file");
    statement.path = line.string();
  } else if (same_word(first.text, "save")) {
    statement.kind = Kind::save;
    line.document_one();
    line.keyword("in");
    line.keyword("POSIX");
    line.keyword("file");
    statement.path = line.string();
  } else if (same_word(first.text, "export")) {
    statement.kind = Kind::export_document;
    line.document_one();
    line.keyword("to");
    line.keyword("POSIX");
    line.keyword("file");
    statement.path = line.string();
    line.keyword("as");
    statement.format = line.words();
  } else if (same_word(first.text, "close")) {
    statement.kind = Kind::close;
    line.document_one();
  } else if (same_word(first.text, "quit")) {
    statement.kind = Kind::quit;
  } else {
    throw ScriptSyntaxError("Unknown command " + described(first) + ".", first.offset,
                            first.length);
  }
  line.end_of_line();
  return statement;
}

}  // namespace

std::vector<TellBlock> ScriptParser::parse(std::string_view script) const {
  const ScriptLexer lexer(script);
  std::vector<TellBlock> blocks;
  std::optional<TellBlock> block;
  std::size_t begin = 0;
  while (begin < script.size()) {
    auto newline = script.find('\n', begin);
    if (newline == std::string_view::npos) newline = script.size();
    auto end = newline;
    // A carriage return before the line feed belongs to the line ending.
    if (end > begin && script[end - 1] == '\r') --end;
    const auto tokens = lexer.tokens(begin, end);
    if (!tokens.empty()) {
      const auto& first = tokens.front();
      if (first.kind != ScriptToken::Kind::word) {
        throw ScriptSyntaxError("Expected a command but found a string.", first.offset,
                                first.length);
      }
      const auto line_start = tokens.front().offset;
      const auto line_length = tokens.back().offset + tokens.back().length - line_start;
      if (same_word(first.text, "tell")) {
        if (block) {
          throw ScriptSyntaxError("Expected \"end tell\" but found \"tell\".", first.offset,
                                  first.length);
        }
        LineReader line(tokens, end);
        line.keyword("application");
        block.emplace();
        block->application = line.string();
        line.end_of_line();
        block->offset = line_start;
        block->length = line_length;
      } else if (same_word(first.text, "end")) {
        if (!block) {
          throw ScriptSyntaxError("Expected \"tell\" but found \"end\".", first.offset,
                                  first.length);
        }
        LineReader line(tokens, end);
        line.keyword("tell");
        line.end_of_line();
        blocks.push_back(std::move(*block));
        block.reset();
      } else {
        if (!block) {
          throw ScriptSyntaxError("Expected \"tell\" but found \"" + first.text + "\".",
                                  first.offset, first.length);
        }
        auto statement = command(tokens, end);
        statement.offset = line_start;
        statement.length = line_length;
        block->statements.push_back(std::move(statement));
      }
    }
    begin = newline + 1;
  }
  if (block) {
    throw ScriptSyntaxError("Expected \"end tell\" but found end of script.", script.size(), 0);
  }
  return blocks;
}

}  // namespace brivane
