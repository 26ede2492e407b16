/*
 * Fixes the exact texts that values, strings, numbers and objects take when written out, following
 * Ruby's notation. Strings have two quoted forms that differ only in the treatment of "#", while
 * inspect covers whole values and nests for lists and records. to_s gives the plain form, and
 * geometry numbers have a form of their own.
 */
#include "platform/runtime/text_forms.h"

#include <gtest/gtest.h>

#include "platform/runtime/object.h"

using namespace brivane;

// One text with both of its quoted forms, which are equal unless a "#" stands directly before {, $
// or @.
struct QuoteCase {
  const char* name;
  std::string text;
  std::string quoted;   // script form: "#" escaped before { $ @
  std::string literal;  // log form: "#" never escaped
};

// In "##{" only the second hash stands before the brace, so the script form is "#\#{". Invisible
// characters are written as bytes, as with the zero width space, but the soft hyphen is kept.
// Texts with a zero byte are built with an explicit length, because a plain literal would end at
// that byte.
TEST(QuotedForm, EscapesExactlyWhatAScriptLiteralNeeds) {
  const QuoteCase cases[] = {
      {"empty", "", R"("")", R"("")"},
      {"plain path", "/Users/a/Report 1.docx", R"("/Users/a/Report 1.docx")",
       R"("/Users/a/Report 1.docx")"},
      {"double quote", "a\"b", R"("a\"b")", R"("a\"b")"},
      {"backslash", "a\\b", R"("a\\b")", R"("a\\b")"},
      {"single quote", "it's", R"("it's")", R"("it's")"},
      {"interpolation", "x#{y}", R"("x\#{y}")", R"("x#{y}")"},
      {"hash dollar and at", "#$a#@b", R"("\#$a\#@b")", R"("#$a#@b")"},
      {"hash before hash", "##{", R"("#\#{")", R"("##{")"},
      {"hash at the end", "a#", R"("a#")", R"("a#")"},
      {"lone hash", "a#b", R"("a#b")", R"("a#b")"},
      {"tab and line feed", "a\tb\nc", R"("a\tb\nc")", R"("a\tb\nc")"},
      {"all control letters", "\a\b\v\f\r\x1b", R"("\a\b\v\f\r\e")", R"("\a\b\v\f\r\e")"},
      {"other control", std::string("\x01\x7f", 2), R"("\x01\x7F")", R"("\x01\x7F")"},
      {"nul", std::string("a\0b", 3), R"("a\x00b")", R"("a\x00b")"},
      {"soft hyphen kept", "a\u00ADb", "\"a\u00ADb\"", "\"a\u00ADb\""},
      {"accented letters", "Résumé ñ", "\"Résumé ñ\"", "\"Résumé ñ\""},
      {"zero width space", "a\u200Bb", R"("a\xE2\x80\x8Bb")", R"("a\xE2\x80\x8Bb")"},
      {"invalid utf-8", std::string("a\xff", 2), R"("a\xFF")", R"("a\xFF")"},
      {"leading dash", "-rf", R"("-rf")", R"("-rf")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoted_form(c.text), c.quoted) << c.name;
    EXPECT_EQ(quoted_literal(c.text), c.literal) << c.name;
  }
}

TEST(Inspect, MatchesRubyForEveryKind) {
  auto rec = make_record({{Symbol("key"), "v"}, {"text", 1}});
  const std::pair<Value, std::string> cases[] = {
      {Value(), "nil"},
      {true, "true"},
      {false, "false"},
      {42, "42"},
      {-7, "-7"},
      {100.0, "100.0"},
      {0.25, "0.25"},
      {1e16, "1.0e+16"},
      {1e15, "1000000000000000.0"},
      {0.0001, "0.0001"},
      {0.00001, "1.0e-05"},
      {-2.5, "-2.5"},
      {"a\"b\n", R"("a\"b\n")"},
      {"#{x} #y", R"("\#{x} #y")"},
      {"\x01", R"("\u0001")"},
      {"é", "\"é\""},
      {Symbol("key"), ":key"},
      {Symbol("two words"), R"(:"two words")"},
      {make_list({"a", "b"}), R"(["a", "b"])"},
      {make_list(), "[]"},
      {rec, R"({:key=>"v", "text"=>1})"},
      {make_record(), "{}"},
      {make_list({Value(), 1.5, make_list({1})}), "[nil, 1.5, [1]]"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(inspect(value), text) << text;
}

TEST(ToS, PlainTexts) {
  EXPECT_EQ(to_s(Value()), "");
  EXPECT_EQ(to_s("x"), "x");
  EXPECT_EQ(to_s(Symbol("sym")), "sym");
  EXPECT_EQ(to_s(3), "3");
  EXPECT_EQ(to_s(100.0), "100.0");
  // Text is bare only at the top level; inside a list it is quoted as inspect does it.
  EXPECT_EQ(to_s(make_list({1, "a"})), R"([1, "a"])");
}

TEST(NumberTexts, GeometryUsesFifteenDigits) {
  EXPECT_EQ(geometry_number_text(200), "200.0");
  EXPECT_EQ(geometry_number_text(17.5), "17.5");
  EXPECT_EQ(geometry_number_text(0.25), "0.25");
  // The sum is stored as about 0.30000000000000004; rounding to fifteen digits removes the tail.
  EXPECT_EQ(geometry_number_text(0.1 + 0.2), "0.3");
  EXPECT_EQ(geometry_number_text(-3), "-3.0");
}

namespace {
// The reported class name differs from the C++ one, so the test can tell which of them the
// description uses.
class Widget : public Object {
  BRIVANE_CLASS_NAME(QVCheckboxView)
};
}  // namespace

TEST(ObjectDescription, UsesReportedClassNameAndLowerHexAddress) {
  Widget w;
  const std::string d = w.description();
  // The address changes from run to run, so the expected text is built from the object's own; the
  // fixed addresses below check the hex digits.
  EXPECT_EQ(d, object_description("QVCheckboxView", w.address()));
  EXPECT_TRUE(d.starts_with("#<QVCheckboxView:0x"));
  EXPECT_EQ(hex_address(0xABCDEF), "0xabcdef");
  EXPECT_EQ(object_description("A", 0x10), "#<A:0x10>");
  EXPECT_EQ(inspect(Value::borrowed(&w)), d);
}
