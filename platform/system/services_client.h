#pragma once
// ServicesClient: hands a request to the instance that holds the application's bus name (see
// ServicesEntry). Each call answers what became of it: nothing wrong when the request was
// delivered and taken, else the error text to show (the instance's refusal, or why it could not
// be reached) and, for files handed over, each file the instance left out.

#include <string>
#include <vector>

#include <QString>

#include "platform/system/services_entry.h"

namespace brivane {

class ServicesClient {
 public:
  struct Answer {
    // "" when the request was delivered and taken.
    std::string error;
    // The files the instance left out, in order (the others were added); error then holds the
    // instance's text that names them.
    std::vector<FileLeftOut> left_out;
  };

  explicit ServicesClient(QString bus_name = "org.brivane.Brivane", int timeout_ms = 60000);

  // Paths (bytes, as the file system has them) are taken relative to the current folder and
  // sent as file URIs.
  Answer convert_files(const std::vector<std::string>& paths) const;
  Answer open_files(const std::vector<std::string>& paths) const;
  Answer activate() const;

 private:
  Answer call(const QString& method, const QVariantList& arguments) const;
  QString bus_name_;
  int timeout_ms_;
};

}  // namespace brivane
