#include "platform/system/services_client.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <filesystem>

#include "platform/foundation/file_system.h"

namespace brivane {
namespace {

// The paths as file URIs, each made absolute against the current folder and standardised, byte
// for byte.
QStringList uris_of(const std::vector<std::string>& paths) {
  std::error_code error;
  const std::string here = std::filesystem::current_path(error).string();
  QStringList uris;
  for (const std::string& p : paths)
    uris << ServicesEntry::uri_from_local_path(
        fs::standardized_path(p.starts_with('/') ? p : fs::join(here, p)));
  return uris;
}

// A refusal's text, and the files it left out when it lists them.
ServicesClient::Answer answer_of(const QDBusMessage& refusal) {
  ServicesClient::Answer answer{refusal.errorMessage().toStdString(), {}};
  // The lists are the last two arguments; the text comes first on the bus, but not when the
  // instance answers from within this process.
  const QVariantList arguments = refusal.arguments();
  const auto is_list = [](const QVariant& v) {
    return v.metaType() == QMetaType::fromType<QStringList>();
  };
  const qsizetype n = arguments.size();
  if (refusal.errorName() != ServicesEntry::refused_error || n < 2 || !is_list(arguments[n - 2]) ||
      !is_list(arguments[n - 1]))
    return answer;
  const QStringList uris = arguments[n - 2].toStringList();
  const QStringList whys = arguments[n - 1].toStringList();
  if (uris.size() != whys.size()) return answer;
  try {
    const std::vector<std::string> paths = ServicesEntry::local_paths_from_uris(uris);
    for (qsizetype i = 0; i < whys.size(); ++i)
      answer.left_out.push_back({paths[static_cast<std::size_t>(i)], whys[i].toStdString()});
  } catch (const std::exception&) {
    answer.left_out.clear();  // not our list: the text says it all
  }
  return answer;
}

}  // namespace

ServicesClient::ServicesClient(QString bus_name, int timeout_ms)
    : bus_name_(std::move(bus_name)), timeout_ms_(timeout_ms) {}

ServicesClient::Answer ServicesClient::convert_files(const std::vector<std::string>& paths) const {
  return call("convertFile", {uris_of(paths)});
}

ServicesClient::Answer ServicesClient::open_files(const std::vector<std::string>& paths) const {
  return call("openFiles", {uris_of(paths)});
}

ServicesClient::Answer ServicesClient::activate() const {
  return call("activate", {});
}

ServicesClient::Answer ServicesClient::call(const QString& method,
                                            const QVariantList& arguments) const {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return {"cannot reach the session bus", {}};
  auto message = QDBusMessage::createMethodCall(bus_name_, ServicesEntry::object_path,
                                                ServicesEntry::interface_name, method);
  message.setArguments(arguments);
  // The instance that holds the name may still be starting: its methods appear once its
  // window is up.
  QDeadlineTimer starting(10000);
  for (;;) {
    QDBusMessage reply = bus.call(message, QDBus::Block, timeout_ms_);
    if (reply.type() != QDBusMessage::ErrorMessage) return {};
    const QString name = reply.errorName();
    const bool not_ready = name == QDBusError::errorString(QDBusError::UnknownObject) ||
                           name == QDBusError::errorString(QDBusError::UnknownMethod) ||
                           name == QDBusError::errorString(QDBusError::UnknownInterface);
    if (!not_ready || starting.hasExpired()) return answer_of(reply);
    QThread::msleep(100);
  }
}

}  // namespace brivane
