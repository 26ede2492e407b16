#include "platform/system/services_entry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>

#include <QCoreApplication>

#include <future>

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/system/services_client.h"

namespace brivane {
namespace {

TEST(ServicesEntry, AcceptsOnlyLocalFileUris) {
  EXPECT_EQ(
      ServicesEntry::local_paths_from_uris(
          {"file:///tmp/a%20b.pages", "file://localhost/srv/c.docx", "file:///x%23y.key",
           "file:///tmp/%FF%FE.docx", "file:///tmp/Stra%C3%9Fe.pages", "file:///tmp/Straße.key"}),
      (std::vector<std::string>{"/tmp/a b.pages", "/srv/c.docx", "/x#y.key", "/tmp/\xFF\xFE.docx",
                                "/tmp/Straße.pages", "/tmp/Straße.key"}));
  for (const QString uri : {"https://example.org/a.pages", "file://otherhost/srv/a.pages",
                            "a.pages", "/tmp/a.pages", "smb://share/a.docx", "file:"}) {
    SCOPED_TRACE(uri.toStdString());
    try {
      ServicesEntry::local_paths_from_uris({"file:///tmp/ok.pages", uri});
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("Only local files can be added"), std::string::npos);
      EXPECT_NE(std::string(e.what()).find(uri.toStdString()), std::string::npos);
    }
  }
}

// Any bytes but "/" and NUL make a file name; its URI names exactly those bytes.
TEST(ServicesEntry, AFileUriCarriesAnyFileNameByteForByte) {
  for (const std::string path :
       {"/tmp/\xFF\xFE", "/tmp/a b/#1?%25 100%.pages", "/tmp/Straße", "/tmp/\x01\x7F\xC3(", "/"}) {
    SCOPED_TRACE(path);
    const QString uri = ServicesEntry::uri_from_local_path(path);
    EXPECT_TRUE(uri.startsWith("file:///"));
    EXPECT_EQ(ServicesEntry::local_paths_from_uris({uri}), std::vector<std::string>{path});
  }
}

// A client is another process; here it is another thread, while this one answers the calls.
ServicesClient::Answer from_outside(const std::function<ServicesClient::Answer()>& call) {
  auto answer = std::async(std::launch::async, call);
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    QCoreApplication::processEvents();
  return answer.get();
}

TEST(ServicesEntry, OneProcessHoldsTheNameAndAnswersTheMethods) {
  const QString name = "org.brivane.BrivaneTest";
  ServicesEntry entry;
  ASSERT_EQ(entry.claim(name), ServicesEntry::Claim::primary);

  // The same name asked for on another connection finds it taken.
  auto other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  auto taken = other.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                  QDBusConnectionInterface::DontAllowReplacement);
  EXPECT_EQ(taken.value(), QDBusConnectionInterface::ServiceNotRegistered);
  QDBusConnection::disconnectFromBus("other");

  std::vector<std::vector<std::string>> converted, opened;
  int activated = 0;
  ServicesEntry::Handlers handlers;
  const std::vector<FileLeftOut> left_out{{"/tmp/gone\xFF.docx", "No such file or directory"},
                                          {"/tmp/locked.docx", "Permission denied"}};
  handlers.convert_files = [&](const std::vector<std::string>& paths) {
    if (paths.size() == 1 && paths[0].ends_with("refuse.pages"))
      throw Error("Files are added on the first page.");
    if (paths.size() == 1 && paths[0].ends_with("some.pages"))
      throw FilesLeftOut("two lines\nnaming them", left_out);
    converted.push_back(paths);
  };
  handlers.open_files = [&](const std::vector<std::string>& paths) { opened.push_back(paths); };
  handlers.activate = [&] { ++activated; };
  ASSERT_TRUE(entry.export_methods(handlers));

  ServicesClient client(name, 5000);
  const std::string here = QDir::currentPath().toStdString();
  const auto error_of = [](const ServicesClient::Answer& answer) { return answer.error; };
  EXPECT_EQ(error_of(from_outside([&] {
              return client.convert_files({"a b.pages", "/srv/c.docx", "\xFF\xFE.docx"});
            })),
            "");
  EXPECT_EQ(error_of(from_outside([&] { return client.convert_files({"refuse.pages"}); })),
            "Files are added on the first page.");
  const auto partly = from_outside([&] { return client.convert_files({"some.pages"}); });
  EXPECT_EQ(partly.error, "two lines\nnaming them");
  EXPECT_EQ(partly.left_out, left_out);
  EXPECT_EQ(error_of(from_outside([&] { return client.open_files({"sub/../d\xFE.key"}); })), "");
  EXPECT_EQ(error_of(from_outside([&] { return client.activate(); })), "");

  ASSERT_EQ(converted.size(), 1u);
  EXPECT_EQ(converted[0], (std::vector<std::string>{here + "/a b.pages", "/srv/c.docx",
                                                    here + "/\xFF\xFE.docx"}));
  EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{{here + "/d\xFE.key"}}));
  EXPECT_EQ(activated, 1);
}

TEST(ServicesEntry, ANameNobodyHoldsGivesAClearError) {
  ServicesClient client("org.brivane.NobodyHere", 2000);
  EXPECT_NE(client.activate().error, "");
}

}  // namespace
}  // namespace brivane
