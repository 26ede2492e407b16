#include "platform/system/services_entry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <iostream>

#include "platform/runtime/error.h"

namespace brivane {
namespace {

// The path of a URI as written: after the scheme and any authority, before any query or
// fragment.
QString written_path(const QString& uri) {
  qsizetype start = uri.indexOf(':') + 1;
  if (uri.mid(start, 2) == "//") start = uri.indexOf('/', start + 2);
  if (start <= 0) return {};
  qsizetype end = uri.size();
  for (const QChar mark : {QChar('?'), QChar('#')})
    if (const qsizetype at = uri.indexOf(mark, start); at >= 0) end = std::min(end, at);
  return uri.mid(start, end - start);
}

}  // namespace

class ServicesEntry::Adaptor : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.brivane.Brivane")

 public:
  explicit Adaptor(Handlers handlers) : handlers_(std::move(handlers)) {}

 public slots:
  void convertFile(const QStringList& uris) {
    guarded("convertFile", [&] {
      auto paths = local_paths_from_uris(uris);
      if (handlers_.convert_files) handlers_.convert_files(paths);
    });
  }
  void openFiles(const QStringList& uris) {
    guarded("openFiles", [&] {
      auto paths = local_paths_from_uris(uris);
      if (handlers_.open_files) handlers_.open_files(paths);
    });
  }
  void activate() {
    guarded("activate", [&] {
      if (handlers_.activate) handlers_.activate();
    });
  }

 private:
  // A bus call is an entry from the event loop: its error goes back to the caller and is
  // printed, never further.
  void guarded(const char* method, const std::function<void()>& body) {
    try {
      body();
    } catch (const FilesLeftOut& e) {
      std::cout << "Error in " << method << ": " << e.what() << std::endl;
      if (!calledFromDBus()) return;
      // The files left out travel as a list beside the text, so the caller names each in its
      // own words without taking the text apart.
      QStringList uris, whys;
      for (const FileLeftOut& file : e.files()) {
        uris << uri_from_local_path(file.path);
        whys << QString::fromStdString(file.why);
      }
      QDBusMessage reply =
          message().createErrorReply(refused_error, QString::fromStdString(e.what()));
      reply << uris << whys;
      setDelayedReply(true);
      connection().send(reply);
    } catch (const std::exception& e) {
      std::cout << "Error in " << method << ": " << e.what() << std::endl;
      if (calledFromDBus()) sendErrorReply(refused_error, QString::fromStdString(e.what()));
    }
  }

  Handlers handlers_;
};

ServicesEntry::ServicesEntry() = default;

ServicesEntry::~ServicesEntry() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (adaptor_ && bus.isConnected()) bus.unregisterObject(object_path);
  if (!claimed_name_.isEmpty() && bus.isConnected()) bus.unregisterService(claimed_name_);
}

ServicesEntry::Claim ServicesEntry::claim(const QString& name) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return Claim::no_bus;
  auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                                QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) return Claim::no_bus;
  if (reply.value() != QDBusConnectionInterface::ServiceRegistered) return Claim::secondary;
  claimed_name_ = name;
  return Claim::primary;
}

bool ServicesEntry::export_methods(Handlers handlers) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  if (adaptor_) bus.unregisterObject(object_path);
  adaptor_ = std::make_unique<Adaptor>(std::move(handlers));
  return bus.registerObject(object_path, adaptor_.get(), QDBusConnection::ExportAllSlots);
}

std::vector<std::string> ServicesEntry::local_paths_from_uris(const QStringList& uris) {
  std::vector<std::string> paths;
  for (const QString& text : uris) {
    const QUrl url(text, QUrl::StrictMode);
    // Decoded from the text as written: QUrl's own decoding may turn bytes that are no UTF-8
    // into replacement characters.
    const QByteArray path = QByteArray::fromPercentEncoding(written_path(text).toUtf8());
    // A host other than this machine would name a file elsewhere; only plain local files go in.
    const bool local = url.isValid() && url.scheme() == "file" &&
                       (url.host().isEmpty() || url.host() == "localhost") &&
                       path.startsWith('/') && !path.contains('\0');
    if (!local)
      throw Error("Only local files can be added; this is not a local file: " + text.toStdString());
    paths.push_back(path.toStdString());
  }
  return paths;
}

QString ServicesEntry::uri_from_local_path(const std::string& path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  return "file://" + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

}  // namespace brivane

#include "services_entry.moc"
