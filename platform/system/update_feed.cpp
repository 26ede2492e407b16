#include "platform/system/update_feed.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

#include "platform/runtime/error.h"

namespace brivane {
namespace {

std::vector<unsigned long long> version_parts(const std::string& text) {
  std::vector<unsigned long long> parts;
  for (const QString& part : QString::fromStdString(text).split('.'))
    parts.push_back(part.toULongLong());
  while (!parts.empty() && parts.back() == 0) parts.pop_back();
  return parts;
}

}  // namespace

bool UpdateFeed::is_version(const std::string& text) {
  static const QRegularExpression pattern("^[0-9]{1,9}(\\.[0-9]{1,9}){0,5}$");
  return pattern.match(QString::fromStdString(text)).hasMatch();
}

int UpdateFeed::compare_versions(const std::string& a, const std::string& b) {
  auto x = version_parts(a);
  auto y = version_parts(b);
  if (x == y) return 0;
  return x < y ? -1 : 1;
}

UpdateFeed UpdateFeed::parse(const std::string& xml) {
  UpdateFeed feed;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  bool seen_rss = false;
  std::optional<Release> item;
  QString field;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const auto name = reader.name();
      if (name == QLatin1String("rss")) seen_rss = true;
      if (name == QLatin1String("item")) {
        item = Release{};
      } else if (item && (name == QLatin1String("version") || name == QLatin1String("title") ||
                          name == QLatin1String("link"))) {
        field = name.toString();
        const std::string text = reader.readElementText().trimmed().toStdString();
        if (field == "version") item->version = text;
        if (field == "title") item->title = text;
        if (field == "link") item->link = release_page(text);
      }
    } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && item) {
      if (is_version(item->version)) feed.releases_.push_back(*item);
      item.reset();
    }
  }
  if (reader.hasError()) {
    throw Error("The update feed cannot be read: " + reader.errorString().toStdString());
  }
  if (!seen_rss) throw Error("The update feed cannot be read: it is no RSS document");
  return feed;
}

std::string UpdateFeed::release_page(const std::string& link) {
  const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != "https" || url.host().isEmpty() ||
      !url.userInfo().isEmpty())
    return "";
  return url.toString(QUrl::FullyEncoded).toStdString();
}

std::optional<Release> UpdateFeed::latest() const {
  std::optional<Release> best;
  for (const Release& r : releases_) {
    if (!best || compare_versions(r.version, best->version) > 0) best = r;
  }
  return best;
}

}  // namespace brivane
