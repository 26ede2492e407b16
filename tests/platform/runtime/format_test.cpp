/*
 * Pins down the exact text of format() and of the debug log's frames, locations and call stacks.
 * Locations and stacks are checked against the running test itself, so the expected strings hold
 * the class names that gtest builds from suite and test name; renaming a test means changing its
 * string.
 */
#include "platform/runtime/format.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/runtime/debug_log.h"
#include "platform/runtime/object.h"

using namespace brivane;

TEST(Format, DirectivesAndMissingArguments) {
  EXPECT_EQ(format("About %@", "Brivane"), "About Brivane");
  EXPECT_EQ(format("100%%"), "100%");
  EXPECT_EQ(format("%@ of %@", 3), "3 of %@");  // never reads past the arguments given
  EXPECT_EQ(format("%@", "a", "b"), "a");       // extra arguments ignored
  EXPECT_EQ(format("%d files, %s", 12, "done"), "12 files, done");
  EXPECT_EQ(format("%@|%@|%@", Value(), true, 2.5), "(null)|1|2.5");
  EXPECT_EQ(format("50% off %x"), "50% off %x");
  EXPECT_EQ(format("end %"), "end %");
  EXPECT_EQ(format(""), "");
}

TEST(DebugLog, FramesTheMessageWithTheLocation) {
  std::ostringstream out;
  // Ten stars stand on each side of the location and thirty close the frame, however long the
  // location is. The message gets a line feed only if it does not end in one, as the second case
  // shows.
  write_debug_frame(out, "file.cpp:3:in `run'", "hello");
  EXPECT_EQ(out.str(),
            "\n**********file.cpp:3:in `run'**********\nhello\n" + std::string(30, '*') + "\n");
  std::ostringstream ends_in_newline;
  write_debug_frame(ends_in_newline, "L", "m\n");
  EXPECT_EQ(ends_in_newline.str(), "\n**********L**********\nm\n" + std::string(30, '*') + "\n");
}

namespace {
// A default argument is evaluated where the function is called, so the location is the caller's
// and not this helper's.
std::string where_am_i(const std::source_location& loc = std::source_location::current()) {
  return location_text(loc);
}
}  // namespace

TEST(DebugLog, LocationNamesFileLineAndCaller) {
  // Has to stay directly above the call, since the expected line is this one plus 1.
  const int line = __LINE__ + 1;
  const std::string text = where_am_i();
  EXPECT_EQ(text, "format_test.cpp:" + std::to_string(line) +
                      ":in `DebugLog_LocationNamesFileLineAndCaller_Test::TestBody'");
}

TEST(DebugLog, BacktraceStartsAtTheCaller) {
  std::ostringstream out;
  write_backtrace(out);
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "\"in `DebugLog_BacktraceStartsAtTheCaller_Test::TestBody'\"");
}
