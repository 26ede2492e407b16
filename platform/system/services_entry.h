#pragma once
// ServicesEntry: the application's entry on the session bus, under the well-known name
// org.brivane.Brivane at the object path /org/brivane/Brivane (interface org.brivane.Brivane).
// Holding the name makes this process the one instance of the user's session; a later start
// finds it taken and hands its request over with ServicesClient.
//
// Methods:
//   convertFile(as uris)  files to add to the first page, as local file URIs ("file:///…");
//                         any other URI refuses the whole request. A refusal of the
//                         application comes back as the error org.brivane.Brivane.Error.Refused,
//                         whose text has one line per file it did not add (the others were
//                         added), so the caller fails unless every file arrived
//   openFiles(as paths)   an open-file request (absolute paths)
//   activate()            bring the window to the front
// The session bus only lets processes of the same user call these.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace brivane {

class ServicesEntry {
 public:
  static constexpr const char* bus_name = "org.brivane.Brivane";
  static constexpr const char* object_path = "/org/brivane/Brivane";
  static constexpr const char* interface_name = "org.brivane.Brivane";
  static constexpr const char* refused_error = "org.brivane.Brivane.Error.Refused";

  struct Handlers {
    // Throws Error (its message goes back to the caller) when the files cannot be added.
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

  // The local paths that the URIs name, in order; throws Error naming the first URI that is no
  // local file URI.
  static std::vector<std::string> local_paths_from_uris(const QStringList& uris);

 private:
  class Adaptor;
  std::unique_ptr<Adaptor> adaptor_;
  QString claimed_name_;
};

}  // namespace brivane
