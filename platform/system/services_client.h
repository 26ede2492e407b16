#pragma once
// ServicesClient: hands a request to the instance that holds the application's bus name (see
// ServicesEntry). Each call answers "" when the request was delivered and taken, else the error
// text to show (the instance's refusal, or why it could not be reached).

#include <string>
#include <vector>

#include <QString>

namespace brivane {

class ServicesClient {
 public:
  explicit ServicesClient(QString bus_name = "org.brivane.Brivane", int timeout_ms = 60000);

  // Paths are taken relative to the current folder and sent as file URIs.
  std::string convert_files(const std::vector<std::string>& paths) const;
  std::string open_files(const std::vector<std::string>& paths) const;
  std::string activate() const;

 private:
  std::string call(const QString& method, const QVariantList& arguments) const;
  QString bus_name_;
  int timeout_ms_;
};

}  // namespace brivane
