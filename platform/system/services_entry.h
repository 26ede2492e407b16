#pragma once
// ServicesEntry: the application's entry on the session bus, under the well-known name
// org.brivane.Brivane at the object path /org/brivane/Brivane (interface org.brivane.Brivane).
// Holding the name makes this process the one instance of the user's session; a later start
// finds it taken and hands its request over with ServicesClient.
//
// Methods:
//   convertFile(as uris)  files to add to the first page, as local file URIs ("file:///…");
//                         any other URI refuses the whole request. A refusal of the
//                         application comes back as the error org.brivane.Brivane.Error.Refused.
//                         When it added some files and left others out, the error's text has
//                         one line per file left out, and two more arguments list them: their
//                         URIs (as) and why each was left out (as), in order; the caller fails
//                         unless every file arrived
//   openFiles(as uris)    an open-file request (local file URIs)
//   activate()            bring the window to the front
// A path travels as a percent-encoded file URI of its bytes, so a name that is no UTF-8 text
// (any bytes but "/" and NUL make a file name) arrives exactly as it was sent.
// The session bus only lets processes of the same user call these.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/runtime/error.h"

namespace brivane {

// A file a hand-over could not add: its path (bytes as the file system has them) and why.
struct FileLeftOut {
  std::string path;
  std::string why;
  bool operator==(const FileLeftOut&) const = default;
};

// Thrown by a convert_files handler that added what it could and left these files out; its text
// names them, one line each, for callers that read only the text.
class FilesLeftOut : public Error {
 public:
  FilesLeftOut(const std::string& text, std::vector<FileLeftOut> files)
      : Error(text), files_(std::move(files)) {}
  const std::vector<FileLeftOut>& files() const { return files_; }

 private:
  std::vector<FileLeftOut> files_;
};

class ServicesEntry {
 public:
  static constexpr const char* bus_name = "org.brivane.Brivane";
  static constexpr const char* object_path = "/org/brivane/Brivane";
  static constexpr const char* interface_name = "org.brivane.Brivane";
  static constexpr const char* refused_error = "org.brivane.Brivane.Error.Refused";

  struct Handlers {
    // Throws Error (its message goes back to the caller) when the files cannot be added, and
    // FilesLeftOut when it added only some of them.
    std::function<void(const std::vector<std::string>& paths)> convert_files;
    std::function<void(const std::vector<std::string>& paths)> open_files;
    std::function<void()> activate;
  };

  enum class Claim { primary, secondary, no_bus };

  ServicesEntry();
  ~ServicesEntry();
  ServicesEntry(const ServicesEntry&) = delete;
  ServicesEntry& operator=(const ServicesEntry&) = delete;

  // Takes the well-known name. primary: this process holds it now; secondary: another process
  // holds it; no_bus: there is no session bus (the process then runs on its own).
  Claim claim(const QString& name = bus_name);
  // Exports the methods; calls arriving before this fail with UnknownObject (ServicesClient
  // waits for it). Answers false when there is no bus or the path is taken.
  bool export_methods(Handlers handlers);

  // The local paths that the URIs name, in order, as bytes (percent-encoded bytes that are no
  // UTF-8 stay these bytes); throws Error naming the first URI that is no local file URI.
  static std::vector<std::string> local_paths_from_uris(const QStringList& uris);
  // The file URI of an absolute path: every byte but the unreserved ones and "/" encoded.
  static QString uri_from_local_path(const std::string& path);

 private:
  class Adaptor;
  std::unique_ptr<Adaptor> adaptor_;
  QString claimed_name_;
};

}  // namespace brivane
