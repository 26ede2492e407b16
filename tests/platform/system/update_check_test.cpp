#include "platform/system/update_check.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/system/feed_server.h"

namespace brivane {
namespace {

using test::feed;
using test::FeedServer;
using Outcome = UpdateCheckResult::Outcome;

TEST(UpdateFeed, ComparesVersionsPartByPart) {
  struct Case {
    std::string a, b;
    int sign;
  };
  for (const Case& c : std::vector<Case>{{"0.1.0", "0.2.0", -1},
                                         {"1.10", "1.9", 1},
                                         {"1.2", "1.2.0", 0},
                                         {"2", "1.99.99", 1},
                                         {"0.1.0", "0.1.0", 0}}) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    const int got = UpdateFeed::compare_versions(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign);
  }
  for (const char* bad : {"", "1.", "v1.2", "1.2-beta", "1..2", "1.2.3.4.5.6.7"})
    EXPECT_FALSE(UpdateFeed::is_version(bad)) << bad;
}

TEST(UpdateFeed, TakesTheHighestVersionAndSkipsItemsWithoutOne) {
  auto parsed = UpdateFeed::parse(
      "<rss><channel><item><title>Old</title><version>0.9</version></item>"
      "<item><title>Nightly</title><version>next</version></item>"
      "<item><title>New</title><version>0.10</version><link>https://x/0.10</link></item>"
      "</channel></rss>");
  ASSERT_EQ(parsed.releases().size(), 2u);
  EXPECT_EQ(parsed.latest()->version, "0.10");
  EXPECT_EQ(parsed.latest()->link, "https://x/0.10");
  EXPECT_THROW(UpdateFeed::parse("<rss><channel><item>"), Error);
  EXPECT_THROW(UpdateFeed::parse("<html><body>Not found</body></html>"), Error);
}

TEST(UpdateCheck, ReadsTheFeedFromItsAddressAndComparesWithTheRunningVersion) {
  FeedServer server;
  UpdateCheck check(5000);

  server.body = feed({"0.1.0", "0.3.1", "0.2.0"});
  auto newer = check.check(server.address(), "0.2.9");
  EXPECT_EQ(newer.outcome, Outcome::newer_version);
  EXPECT_EQ(newer.latest.version, "0.3.1");
  EXPECT_EQ(newer.latest.link, "https://brivane.org/releases/0.3.1");

  auto same = check.check(server.address(), "0.3.1");
  EXPECT_EQ(same.outcome, Outcome::up_to_date);
  EXPECT_EQ(check.check(server.address(), "1.0").outcome, Outcome::up_to_date);
  EXPECT_EQ(server.requests, 3);
}

TEST(UpdateCheck, TellsWhyItFailed) {
  FeedServer server;
  UpdateCheck check(5000);
  struct Case {
    std::string status, body, expected;
  };
  for (const Case& c : std::vector<Case>{
           {"404 Not Found", "gone", "could not be read"},
           {"200 OK", "<html>nothing</html>", "no RSS document"},
           {"200 OK", feed({}), "names no version"},
           {"200 OK", std::string(UpdateCheck::max_feed_bytes + 10, 'x'), "too large"}}) {
    SCOPED_TRACE(c.status + " " + c.expected);
    server.status = c.status;
    server.body = c.body;
    auto result = check.check(server.address(), "0.1.0");
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
  }
  // Only web addresses are read: never a local file or another scheme.
  for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/feed", "not an address"}) {
    auto result = check.check(address, "0.1.0");
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_NE(result.error.find("not a web address"), std::string::npos);
  }
  // Nobody listens: a clear failure, not a hang.
  QTcpServer closed;
  closed.listen(QHostAddress::LocalHost);
  const auto port = closed.serverPort();
  closed.close();
  auto refused = check.check("http://127.0.0.1:" + std::to_string(port) + "/feed", "0.1.0");
  EXPECT_EQ(refused.outcome, Outcome::failed);
}

}  // namespace
}  // namespace brivane
