#include "platform/runtime/function_name.h"

#include <array>
#include <cctype>
#include <vector>

namespace brivane {
namespace {

bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool word_at(std::string_view text, std::size_t at, std::string_view word) {
  const std::size_t end = at + word.size();
  return text.substr(at, word.size()) == word && (at == 0 || !is_word_char(text[at - 1])) &&
         (end >= text.size() || !is_word_char(text[end]));
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool is_opening(char c) {
  return c == '<' || c == '(' || c == '[' || c == '{';
}

bool is_closing(char c) {
  return c == '>' || c == ')' || c == ']' || c == '}';
}

// Longest first where one spelling begins another.
constexpr std::array<std::string_view, 40> operator_symbols = {
    "()", "[]", "<=>", "->*", "<<=", ">>=", "<<", ">>", "<=", ">=", "->", "==",  "!=", "&&",
    "||", "++", "--",  "+=",  "-=",  "*=",  "/=", "%=", "&=", "|=", "^=", "<",   ">",  "+",
    "-",  "*",  "/",   "%",   "^",   "&",   "|",  "~",  "!",  "=",  ",",  "\"\""};

std::size_t group_end(std::string_view text, std::size_t at);

// Just past the operator's name that starts with the keyword at `at`: its symbol ("operator<"),
// its word ("operator new[]", "operator\"\" _km") or, for a conversion, the type it converts to,
// which runs up to the parameter list.
std::size_t operator_end(std::string_view text, std::size_t at) {
  std::size_t i = at + std::string_view("operator").size();
  for (std::string_view symbol : operator_symbols) {
    if (text.substr(i, symbol.size()) != symbol) continue;
    i += symbol.size();
    if (symbol == "\"\"") {
      while (i < text.size() && text[i] == ' ') ++i;
      while (i < text.size() && is_word_char(text[i])) ++i;
    }
    return i;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  for (std::string_view word : {"new", "delete"}) {
    if (!word_at(text, i, word)) continue;
    i += word.size();
    return text.substr(i, 2) == "[]" ? i + 2 : i;
  }
  while (i < text.size() && text[i] != '(') {
    i = is_opening(text[i]) ? group_end(text, i) : i + 1;
  }
  return i;
}

// Just past the bracket group that opens at `at`. Brackets of every kind nest; an operator's own
// symbol inside ("<&Foo::operator< >") counts for none.
std::size_t group_end(std::string_view text, std::size_t at) {
  int depth = 0;
  std::size_t i = at;
  while (i < text.size()) {
    if (word_at(text, i, "operator")) {
      i = operator_end(text, i);
      continue;
    }
    if (is_opening(text[i])) ++depth;
    if (is_closing(text[i]) && --depth == 0) return i + 1;
    ++i;
  }
  return text.size();
}

// Where the parenthesised group that closes at `close` opens.
std::size_t group_start(std::string_view text, std::size_t close) {
  int depth = 0;
  for (std::size_t i = close + 1; i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) return i;
  }
  return 0;
}

std::string without_template_arguments(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      i = group_end(text, i);
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Drops what follows the name's own parameter list: " [with T = int]" of a pretty name, the
// " [clone .cold]" of a split function, cv and reference qualifiers.
std::string_view without_suffixes(std::string_view text) {
  if (const std::size_t with = text.find(" [with "); with != std::string_view::npos) {
    text = text.substr(0, with);
  }
  for (bool changed = true; changed;) {
    changed = false;
    text = trim(text);
    if (text.ends_with(']')) {
      const std::size_t clone = text.rfind(" [clone ");
      if (clone != std::string_view::npos) {
        text = text.substr(0, clone);
        changed = true;
        continue;
      }
    }
    for (std::string_view qualifier : {"const", "volatile", "noexcept", "&&", "&"}) {
      if (!text.ends_with(qualifier) || text.size() == qualifier.size()) continue;
      const char before = text[text.size() - qualifier.size() - 1];
      if (before != ' ' && before != ')') continue;
      text.remove_suffix(qualifier.size());
      changed = true;
      break;
    }
  }
  return text;
}

// After a parameter list inside a name ("run() const::{lambda()#1}"), its qualifiers.
std::size_t skip_qualifiers(std::string_view text, std::size_t i) {
  for (bool found = true; found;) {
    found = false;
    std::size_t j = i;
    while (j < text.size() && text[j] == ' ') ++j;
    for (std::string_view qualifier : {"const", "volatile", "&&", "&"}) {
      if (text.substr(j, qualifier.size()) != qualifier) continue;
      if (is_word_char(qualifier.front()) && !word_at(text, j, qualifier)) continue;
      i = j + qualifier.size();
      found = true;
      break;
    }
  }
  return i;
}

// The words of a name at the outer level; each word is its "::"-separated components with
// template arguments and parameter lists dropped.
std::vector<std::vector<std::string>> words_of(std::string_view text) {
  std::vector<std::vector<std::string>> words(1);
  std::string component;
  const auto end_component = [&] {
    words.back().push_back(component);
    component.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ') {
      end_component();
      words.emplace_back();
      ++i;
    } else if (text.substr(i, 2) == "::") {
      end_component();
      i += 2;
    } else if (component.empty() && word_at(text, i, "operator")) {
      const std::size_t end = operator_end(text, i);
      const std::string_view spelled = text.substr(i, end - i);
      // Only a conversion's type can carry template arguments; a symbol is kept as it is.
      component = spelled.substr(8).starts_with(' ')
                      ? "operator" + without_template_arguments(spelled.substr(8))
                      : std::string(spelled);
      while (!component.empty() && component.back() == ' ') component.pop_back();
      i = end;
      // "operator< <char>": the space only separates the template arguments.
      if (text.substr(i, 2) == " <") ++i;
    } else if (is_opening(c)) {
      const std::size_t end = group_end(text, i);
      const std::string_view group = text.substr(i, end - i);
      if (group.starts_with("{lambda") || group.starts_with("<lambda")) {
        component = "{lambda}";
      } else if (group == "(anonymous namespace)") {
        // Says nothing a reader needs; dropped below with the other empty components.
      } else if (c == '(' && !component.empty()) {
        i = skip_qualifiers(text, end);
        continue;
      } else if (c == '{' || (c == '<' && component.empty())) {
        component += group;  // "{unnamed type#1}"
      }
      // Anything else is template arguments or an ABI tag.
      i = end;
    } else {
      component += c;
      ++i;
    }
  }
  end_component();
  return words;
}

}  // namespace

std::string short_function_name(std::string_view full) {
  std::string_view text = without_suffixes(trim(full));
  if (text.ends_with(')')) {
    std::string_view head = trim(text.substr(0, group_start(text, text.size() - 1)));
    // "void (*brivane::handler())(int)": a function that returns a function pointer.
    if (head.ends_with(')')) {
      const std::size_t open = group_start(head, head.size() - 1);
      const std::string_view inner = head.substr(open + 1, head.size() - open - 2);
      const std::size_t name_start = inner.find_first_not_of("*& ");
      if (inner.starts_with('*') || inner.starts_with('&')) {
        return name_start == std::string_view::npos ? "?"
                                                    : short_function_name(inner.substr(name_start));
      }
    }
    text = head;
  }
  std::vector<std::vector<std::string>> words = words_of(text);
  std::vector<std::string> name;
  for (auto it = words.rbegin(); it != words.rend() && name.empty(); ++it) {
    for (std::string& component : *it) {
      if (!component.empty()) name.push_back(std::move(component));
    }
  }
  if (!name.empty()) {
    const std::size_t start = name.front().find_first_not_of("*&");
    if (start == std::string::npos) return "?";
    name.front().erase(0, start);
    if (name.front() == "brivane") name.erase(name.begin());
  }
  std::string result;
  std::string previous;
  for (const std::string& component : name) {
    // A lambda's call operator is the lambda itself.
    if (component == "operator()" && previous == "{lambda}") continue;
    if (!result.empty()) result += "::";
    result += component;
    previous = component;
  }
  return result.empty() ? "?" : result;
}

}  // namespace brivane
