// Refused visual formats: the error is named, and its reason quotes the format with a caret under
// the offending character.

#include <gtest/gtest.h>

#include <string>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/layout_error.h"
#include "test_item.h"

namespace brivane {
namespace {

using testing::TestItem;

// Feeds faulty formats to the parser and compares the complete text of the error. Each case holds
// a format, its options and the expected reason, while the fixture supplies the views and the one
// metric that names are looked up in. The cases come in three tables: text that breaks the
// grammar, text that reads well but names or numbers something unusable, and options that do not
// suit the format.
struct ErrorCase {
  std::string format;
  LayoutFormatOptions options;
  std::string reason;
};

// GoogleTest finds this by argument lookup, so it has to live in the namespace of ErrorCase. The
// quotes keep the empty format visible in the test output.
void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << '"' << c.format << '"';
}

class RefusedFormat : public ::testing::TestWithParam<ErrorCase> {
 protected:
  // The items come before the map, because the map stores their addresses.
  TestItem root{"super"};
  TestItem a{"a", &root};
  TestItem b{"b", &root};
  // The name orphan can be looked up, but the item has no superview, so a bar next to it has
  // nothing to stand for. That separates this fault from an unknown name.
  TestItem orphan{"orphan"};
  std::map<std::string, LayoutItem*> views = {{"a", &a}, {"b", &b}, {"orphan", &orphan}};
  std::map<std::string, double> metrics = {{"gap", 10}};
};

// No constraint should come out of these formats, so reaching FAIL() means the parser accepted
// one.
TEST_P(RefusedFormat, ThrowsANamedErrorThatPointsAtTheFault) {
  const ErrorCase& c = GetParam();
  try {
    LayoutConstraint::constraints_with_visual_format(c.format, c.options, metrics, views);
    FAIL() << "accepted";
  } catch (const LayoutError& error) {
    EXPECT_EQ(error.name(), "Unable to parse constraint format");
    // Spaces and line breaks count in this comparison, which is how the position of the caret is
    // checked.
    EXPECT_EQ(error.reason(), c.reason);
    EXPECT_EQ(error.message(), error.name() + ": " + error.reason());
  }
}

// The caret is indented by the index of the character at fault: in V:|-| the second bar has index
// 4. When the text ends too early the caret stands one past the end, so H:| has it at index 3 and
// the empty format at index 0. A blank is an unexpected character like any other, as in H:[a b].
INSTANTIATE_TEST_SUITE_P(
    Syntax, RefusedFormat,
    ::testing::Values(
        ErrorCase{"V:|-|", 0, "Expected a view\nV:|-|\n    ^"},
        ErrorCase{"V:|-(2)-|", 0, "Expected a view\nV:|-(2)-|\n        ^"},
        ErrorCase{"", 0, "Expected a view\n\n^"}, ErrorCase{"H:|", 0, "Expected a view\nH:|\n   ^"},
        ErrorCase{"X:[a]", 0, "Expected a view\nX:[a]\n^"},
        ErrorCase{"H:|-(0)-[", 0, "Expected a view name\nH:|-(0)-[\n         ^"},
        ErrorCase{"H:[1a]", 0, "Expected a view name\nH:[1a]\n   ^"},
        ErrorCase{"V:|-(", 0, "Expected a number or a name\nV:|-(\n     ^"},
        ErrorCase{"H:|-[a]-", 0, "Expected a view or '|'\nH:|-[a]-\n        ^"},
        ErrorCase{"H:[a]x", 0, "Expected '-', '[' or '|'\nH:[a]x\n     ^"},
        ErrorCase{"H:[a b]", 0, "Expected '(' or ']' after the view name\nH:[a b]\n    ^"},
        ErrorCase{"H:[a(=10)]", 0, "Expected '==', '<=' or '>='\nH:[a(=10)]\n     ^"},
        ErrorCase{"H:[a(10]", 0, "Expected ',' or ')'\nH:[a(10]\n       ^"},
        ErrorCase{"H:[a(10)", 0, "Expected ']'\nH:[a(10)\n        ^"},
        ErrorCase{"H:[a]-(8-[b]", 0, "Expected ',' or ')'\nH:[a]-(8-[b]\n        ^"},
        ErrorCase{"H:[a]-8[b]", 0, "Expected '-' after the spacing\nH:[a]-8[b]\n       ^"},
        ErrorCase{"H:|-[a]-|-[b]", 0,
                  "Nothing may follow the closing '|'\nH:|-[a]-|-[b]\n         ^"},
        ErrorCase{"H:|-[a] -|", 0, "Expected '-', '[' or '|'\nH:|-[a] -|\n       ^"}));

// The caret marks the start of the word or number, not the bracket around it: in H:[a(>=10@1001)]
// it stands at index 10, under the priority. Which view explains a bar depends on its neighbour,
// so V:[a]-[orphan]| fails at the closing bar although a has a superview. A view may appear in a
// size but not in a spacing.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedFormat,
    ::testing::Values(
        ErrorCase{"H:|-[x]-|", 0, "'x' is not the name of a view\nH:|-[x]-|\n     ^"},
        ErrorCase{"H:|-(false)-[a]-|", 0, "'false' is not a metric\nH:|-(false)-[a]-|\n     ^"},
        ErrorCase{"H:[a]-(b)-[b]", 0,
                  "A spacing cannot be related to the view 'b'\nH:[a]-(b)-[b]\n       ^"},
        ErrorCase{"H:[a(c)]", 0, "'c' is neither a metric nor a view\nH:[a(c)]\n     ^"},
        ErrorCase{"H:[a(>=10@high)]", 0, "'high' is not a metric\nH:[a(>=10@high)]\n          ^"},
        ErrorCase{"H:[a(>=10@1001)]", 0,
                  "A priority must lie between 1 and 1000\nH:[a(>=10@1001)]\n          ^"},
        ErrorCase{"H:[a]-(gap@0)-[b]", 0,
                  "A priority must lie between 1 and 1000\nH:[a]-(gap@0)-[b]\n           ^"},
        ErrorCase{"H:|-[orphan]", 0,
                  "Unable to interpret '|': the view 'orphan' has no superview\nH:|-[orphan]\n  ^"},
        ErrorCase{"V:[a]-[orphan]|", 0,
                  "Unable to interpret '|': the view 'orphan' has no superview\n"
                  "V:[a]-[orphan]|\n              ^"}));

// These reasons quote the format without a caret, since the fault lies in the options and in no
// character. An alignment has to be across the direction of the format: a row cannot align on
// leading, nor a column on centerY.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedFormat,
    ::testing::Values(
        ErrorCase{"H:[a]-[b]", layout_format::align_all_leading,
                  "The options align every view on leading, an attribute of the horizontal axis; "
                  "a horizontal format can only align on a vertical attribute\nH:[a]-[b]"},
        ErrorCase{"V:[a]", layout_format::align_all_center_y,
                  "The options align every view on centerY, an attribute of the vertical axis; a "
                  "vertical format can only align on a horizontal attribute\nV:[a]"},
        ErrorCase{"H:[a]", 3u << 16, "The options name no known direction\nH:[a]"},
        ErrorCase{"V:[a]", 1u << 7, "The options name an alignment that does not exist\nV:[a]"}));

}  // namespace
}  // namespace brivane
