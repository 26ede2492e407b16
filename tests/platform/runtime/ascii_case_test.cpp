#include "platform/runtime/ascii_case.h"

#include <gtest/gtest.h>

using brivane::ascii_lower;

// Only A-Z change: bytes of UTF-8 and Latin-1 names stay as they are whatever the locale says.
TEST(AsciiLower, ChangesOnlyAsciiCapitals) {
  EXPECT_EQ(ascii_lower(""), "");
  EXPECT_EQ(ascii_lower("app_path_PAGES"), "app_path_pages");
  EXPECT_EQ(ascii_lower("Microsoft Word 2019 @[`{"), "microsoft word 2019 @[`{");
  EXPECT_EQ(ascii_lower("CAF\xC3\x89.DOCX"), "caf\xC3\x89.docx");
  EXPECT_EQ(ascii_lower("\xC9T\xC9"), "\xC9t\xC9");
}
