#pragma once
// A release feed served on 127.0.0.1 by the test itself, for the update check.

#include <QTcpServer>
#include <QTcpSocket>

#include <string>
#include <vector>

namespace brivane::test {

// A feed with one item per version, each linking to its release page.
inline std::string feed(const std::vector<std::string>& versions) {
  std::string xml = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Brivane</title>";
  for (const std::string& v : versions) {
    xml += "<item><title>Brivane " + v + "</title><version>" + v +
           "</version><link>https://brivane.org/releases/" + v + "</link></item>";
  }
  return xml + "</channel></rss>\n";
}

// Serves one answer to every request, on 127.0.0.1.
class FeedServer {
 public:
  FeedServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          if (!socket->readAll().contains("\r\n\r\n")) return;
          ++requests;
          socket->write(QByteArray::fromStdString(
              "HTTP/1.1 " + status + "\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body));
          socket->disconnectFromHost();
        });
      }
    });
  }
  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/appcast.xml";
  }
  std::string status = "200 OK";
  std::string body;
  int requests = 0;

 private:
  QTcpServer server_;
};

}  // namespace brivane::test
