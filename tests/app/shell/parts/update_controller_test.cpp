#include "app/update_controller.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "app/shell/parts/shell_test_support.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/foundation/bundle.h"
#include "platform/system/feed_server.h"

namespace brivane {
namespace {

// Runs the menu command and answers the alert it shows with the alert's text. Every text of the
// alert shows as plain text.
std::string check_and_read(UpdateController& updater) {
  std::string text;
  test::when_shown<QMessageBox>([&](QMessageBox* box) {
    text = box->text().toStdString() + "\n" + box->informativeText().toStdString();
    for (QLabel* label : box->findChildren<QLabel*>())
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    box->buttons().front()->click();
  });
  updater.check_for_updates();
  return text;
}

TEST(UpdateController, ReadsTheFeedAtTheStoredAddressAndTellsTheUser) {
  test::FakeDelegate delegate;
  test::FeedServer server;
  delegate.defaults->set_object_for_key(UpdateController::feed_key, server.address());
  UpdateController updater(UpdateCheck(5000));
  EXPECT_EQ(updater.feed_address(), server.address());

  server.body = test::feed({"0.0.1", "99.0.0"});
  std::string text = check_and_read(updater);
  EXPECT_EQ(updater.last_result().outcome, UpdateCheckResult::Outcome::newer_version);
  EXPECT_NE(text.find("99.0.0"), std::string::npos) << text;
  EXPECT_NE(text.find("https://brivane.org/releases/99.0.0"), std::string::npos) << text;

  server.body = test::feed({Bundle::main().version()});
  text = check_and_read(updater);
  EXPECT_EQ(updater.last_result().outcome, UpdateCheckResult::Outcome::up_to_date);
  EXPECT_NE(text.find(QVLocalizationModule::loc_str("update_none")), std::string::npos) << text;

  server.status = "500 Internal Server Error";
  text = check_and_read(updater);
  EXPECT_EQ(updater.last_result().outcome, UpdateCheckResult::Outcome::failed);
  EXPECT_NE(text.find(QVLocalizationModule::loc_str("update_failed")), std::string::npos);
  EXPECT_EQ(server.requests, 3);
}

// The feed comes from the network: only an https release page of its own is shown; markup,
// other schemes and disguised addresses give way to the built-in release page.
TEST(UpdateController, NamesOnlyAnHttpsReleasePage) {
  test::FakeDelegate delegate;
  test::FeedServer server;
  delegate.defaults->set_object_for_key(UpdateController::feed_key, server.address());
  UpdateController updater(UpdateCheck(5000));
  const std::string fallback = UpdateController::default_release_page;
  const std::vector<std::pair<std::string, std::string>> cases{
      {"https://brivane.org/releases/99.0.0", "https://brivane.org/releases/99.0.0"},
      {"http://brivane.org/releases/99.0.0", fallback},
      {"&lt;a href=\"https://evil.example/\"&gt;release notes&lt;/a&gt;", fallback},
      {"javascript:alert(1)", fallback},
      {"https://brivane.org@evil.example/", fallback},
      {"https://evil.example/a b", fallback},
  };
  for (const auto& [link, shown] : cases) {
    SCOPED_TRACE(link);
    server.body =
        "<rss version=\"2.0\"><channel><item><title>&lt;b&gt;Brivane&lt;/b&gt;</title>"
        "<version>99.0.0</version><link>" +
        link + "</link></item></channel></rss>";
    const std::string text = check_and_read(updater);
    EXPECT_EQ(text, QVLocalizationModule::loc_str("update_available %@", "99.0.0") + "\n" +
                        QVLocalizationModule::loc_str("update_available_details %@ %@",
                                                      Bundle::main().version(), shown));
  }
}

TEST(UpdateController, UsesTheBuiltInAddressUntilOneIsStored) {
  test::FakeDelegate delegate;
  delegate.defaults->set_object_for_key(UpdateController::feed_key, "");
  EXPECT_EQ(UpdateController().feed_address(), UpdateController::default_feed_address);
}

}  // namespace
}  // namespace brivane
