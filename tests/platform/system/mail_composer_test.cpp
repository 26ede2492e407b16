#include "platform/system/mail_composer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/system/fake_program.h"

namespace brivane {
namespace {

// A body as a conversion log may carry it: quotes, a command substitution, a semicolon.
const std::string body =
    "\nPlease describe\nfile \"a'b.pages\"; $(touch pwned) `touch pwned2` & done\n";

TEST(MailComposer, HandsTheMessageToXdgEmailWordForWord) {
  test::FakePrograms programs;
  programs.add("xdg-email");
  programs.add("gio");
  MailComposer composer(programs.folder());
  ASSERT_TRUE(composer.can_compose());
  ASSERT_TRUE(composer.compose("support@brivane.org", "Brivane Error Report", body));
  EXPECT_EQ(programs.arguments("xdg-email"),
            (std::vector<std::string>{"--utf8", "--subject", "Brivane Error Report", "--body", body,
                                      "support@brivane.org"}));
  EXPECT_FALSE(QFile::exists("pwned"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(programs.folder() + "/pwned")));
}

TEST(MailComposer, FallsBackToTheMailtoHandlerThenToNothing) {
  test::FakePrograms programs;
  programs.add("gio");
  MailComposer composer(programs.folder());
  ASSERT_TRUE(composer.compose("support@brivane.org", "Brivane Error Report", "a&b=c\n"));
  EXPECT_EQ(
      programs.arguments("gio"),
      (std::vector<std::string>{
          "open",
          "mailto:support%40brivane.org?subject=Brivane%20Error%20Report&body=a%26b%3Dc%0A"}));

  MailComposer none("/nonexistent-folder");
  EXPECT_FALSE(none.can_compose());
  EXPECT_FALSE(none.compose("support@brivane.org", "s", "b"));
}

// A composer is not waited for; how it ended is learnt from the event loop.
TEST(MailComposer, AComposerThatEndsInFailureIsReportedLater) {
  for (const int exit_code : {0, 3}) {
    SCOPED_TRACE(exit_code);
    test::FakePrograms programs;
    programs.add("xdg-email", exit_code);
    MailComposer composer(programs.folder());
    bool failed = false;
    ASSERT_TRUE(composer.compose("support@brivane.org", "s", "b", "/tmp/report.txt",
                                 [&failed] { failed = true; }));
    EXPECT_EQ(programs.arguments("xdg-email"),
              (std::vector<std::string>{"--utf8", "--subject", "s", "--body", "b", "--attach",
                                        "/tmp/report.txt", "support@brivane.org"}));
    // The script has written its arguments; its end reaches the loop shortly after.
    QElapsedTimer clock;
    clock.start();
    while (!failed && clock.elapsed() < (exit_code ? 10000 : 500))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(failed, exit_code != 0);
  }
}

TEST(MailComposer, MeasuresTextAsXdgEmailEncodesIt) {
  EXPECT_EQ(MailComposer::encoded_length("a.b-c/d\\e@F9"), 12u);
  EXPECT_EQ(MailComposer::encoded_length("a b"), 5u);
  EXPECT_EQ(MailComposer::encoded_length("\n"), 6u);
  EXPECT_EQ(MailComposer::encoded_length("\xC3\xA9"), 6u);  // each byte of a UTF-8 character
}

}  // namespace
}  // namespace brivane
