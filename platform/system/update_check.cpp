#include "platform/system/update_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <exception>

namespace brivane {
namespace {

UpdateCheckResult failure(std::string error) {
  UpdateCheckResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

UpdateCheckResult UpdateCheck::check(const std::string& feed_address,
                                     const std::string& current_version) const {
  const QUrl url(QString::fromStdString(feed_address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http") ||
      url.host().isEmpty()) {
    return failure("The update feed address is not a web address: " + feed_address);
  }

  QNetworkAccessManager network;
  QNetworkRequest request(url);
  request.setTransferTimeout(timeout_ms_);
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  QEventLoop loop;
  bool too_large = false;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                   [&](qint64 received, qint64) {
                     if (received > max_feed_bytes) {
                       too_large = true;
                       reply->abort();
                     }
                   });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
  deadline.start(timeout_ms_);
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (too_large) return failure("The update feed is too large.");
  if (reply->error() != QNetworkReply::NoError) {
    return failure("The update feed could not be read: " + reply->errorString().toStdString());
  }
  try {
    auto feed = UpdateFeed::parse(reply->readAll().toStdString());
    auto latest = feed.latest();
    if (!latest) return failure("The update feed names no version.");
    UpdateCheckResult result;
    result.latest = *latest;
    result.outcome = UpdateFeed::compare_versions(latest->version, current_version) > 0
                         ? UpdateCheckResult::Outcome::newer_version
                         : UpdateCheckResult::Outcome::up_to_date;
    return result;
  } catch (const std::exception& e) {
    return failure(e.what());
  }
}

}  // namespace brivane
