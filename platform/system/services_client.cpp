#include "platform/system/services_client.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include "platform/system/services_entry.h"

namespace brivane {

ServicesClient::ServicesClient(QString bus_name, int timeout_ms)
    : bus_name_(std::move(bus_name)), timeout_ms_(timeout_ms) {}

std::string ServicesClient::convert_files(const std::vector<std::string>& paths) const {
  QStringList uris;
  for (const std::string& p : paths) {
    uris << QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(p)))
                .toString(QUrl::FullyEncoded);
  }
  return call("convertFile", {uris});
}

std::string ServicesClient::open_files(const std::vector<std::string>& paths) const {
  QStringList absolute;
  for (const std::string& p : paths) {
    absolute << QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(p)));
  }
  return call("openFiles", {absolute});
}

std::string ServicesClient::activate() const {
  return call("activate", {});
}

std::string ServicesClient::call(const QString& method, const QVariantList& arguments) const {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return "cannot reach the session bus";
  auto message = QDBusMessage::createMethodCall(bus_name_, ServicesEntry::object_path,
                                                ServicesEntry::interface_name, method);
  message.setArguments(arguments);
  // The instance that holds the name may still be starting: its methods appear once its
  // window is up.
  QDeadlineTimer starting(10000);
  for (;;) {
    QDBusMessage reply = bus.call(message, QDBus::Block, timeout_ms_);
    if (reply.type() != QDBusMessage::ErrorMessage) return "";
    const QString name = reply.errorName();
    const bool not_ready = name == QDBusError::errorString(QDBusError::UnknownObject) ||
                           name == QDBusError::errorString(QDBusError::UnknownMethod) ||
                           name == QDBusError::errorString(QDBusError::UnknownInterface);
    if (!not_ready || starting.hasExpired()) return reply.errorMessage().toStdString();
    QThread::msleep(100);
  }
}

}  // namespace brivane
