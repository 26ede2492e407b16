#pragma once
// VisualFormatParser: reads a visual-format string into a VisualFormat.
//
//   format      := [("H" | "V") ":"] ["|" connection] view (connection view)* [connection "|"]
//   connection  := "" | "-" | "-" predicates "-"
//   predicates  := simple | "(" predicate ("," predicate)* ")"
//   simple      := [relation] (number | name) ["@" priority]
//   view        := "[" name ["(" predicate ("," predicate)* ")"] "]"
//   predicate   := [relation] (number | name) ["@" (number | name)]
//   relation    := "==" | "<=" | ">="
//
// Names are letters, digits and underscores, not starting with a digit. A refused string throws
// LayoutError named "Unable to parse constraint format", its reason pointing at the character.

#include <string>
#include <string_view>

#include "platform/layout/visual_format.h"

namespace brivane {

class VisualFormatParser {
 public:
  explicit VisualFormatParser(std::string_view format);

  VisualFormat parse();

  static const std::string error_name;

 private:
  [[noreturn]] void fail(const std::string& message) const;
  [[noreturn]] void fail_at(const std::string& message, std::size_t position) const;
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  bool accept(char c);
  void expect(char c, const std::string& message);

  VisualFormat::View parse_view();
  VisualFormat::Connection parse_connection();
  std::vector<VisualFormat::Predicate> parse_predicate_list();
  VisualFormat::Predicate parse_predicate(bool signed_numbers);
  VisualFormat::Operand parse_operand(bool signed_numbers);
  std::string parse_name();

  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace brivane
