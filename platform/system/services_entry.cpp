#include "platform/system/services_entry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QUrl>

#include <exception>
#include <iostream>

#include "platform/runtime/error.h"

namespace brivane {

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
  void openFiles(const QStringList& paths) {
    guarded("openFiles", [&] {
      std::vector<std::string> list;
      for (const QString& p : paths) list.push_back(p.toStdString());
      if (handlers_.open_files) handlers_.open_files(list);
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
    // A host other than this machine would name a file elsewhere; only plain local files go in.
    const bool local = url.isValid() && url.scheme() == "file" &&
                       (url.host().isEmpty() || url.host() == "localhost") &&
                       url.toLocalFile().startsWith('/');
    if (!local)
      throw Error("Only local files can be added; this is not a local file: " + text.toStdString());
    QUrl on_this_machine = url;
    on_this_machine.setHost(QString());
    paths.push_back(on_this_machine.toLocalFile().toStdString());
  }
  return paths;
}

}  // namespace brivane

#include "services_entry.moc"
