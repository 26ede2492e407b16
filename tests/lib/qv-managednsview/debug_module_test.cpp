#include "lib/qv-managednsview/module/qv_debug_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <source_location>

using namespace brivane;

namespace {

std::string captured(const std::function<void()>& run) {
  ::testing::internal::CaptureStdout();
  run();
  return ::testing::internal::GetCapturedStdout();
}

const std::string stars10(10, '*');
const std::string stars30(30, '*');

}  // namespace

TEST(QVDebugModule, LogsOnlyWhileTheSwitchIsOn) {
  QVDebugModule m;
  EXPECT_FALSE(m.debug());
  EXPECT_EQ(captured([&] { m.log("quiet"); }), "");
  m.set_debug(false);
  EXPECT_EQ(captured([&] { m.log("quiet"); }), "");

  m.set_debug(true);
  const auto here = std::source_location::current();
  const std::string location = "debug_module_test.cpp:" + std::to_string(here.line() + 2) + ":in `";
  const std::string out = captured([&] { m.log("message"); });
  ASSERT_TRUE(out.starts_with("\n" + stars10 + location)) << out;
  EXPECT_TRUE(out.ends_with("'" + stars10 + "\nmessage\n" + stars30 + "\n")) << out;
}

TEST(QVDebugModule, FramesEmptyAndLineEndedMessagesWithoutExtraLines) {
  QVDebugModule m;
  m.set_debug(true);
  const std::string empty = captured([&] { m.log(""); });
  EXPECT_TRUE(empty.ends_with(stars10 + "\n\n" + stars30 + "\n")) << empty;
  const std::string ended = captured([&] { m.log("line\n"); });
  EXPECT_TRUE(ended.ends_with(stars10 + "\nline\n" + stars30 + "\n")) << ended;
}

TEST(QVDebugModule, BacktraceStartsWithItselfWhateverTheSwitch) {
  QVDebugModule m;
  const std::string out = captured([&] { m.log_backtrace(); });
  EXPECT_TRUE(out.starts_with("\"in `QVDebugModule::log_backtrace'\"\n")) << out;
  EXPECT_GT(std::count(out.begin(), out.end(), '\n'), 2);
}
