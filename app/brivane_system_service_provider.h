#pragma once
// BrivaneSystemServiceProvider: files handed to the application from outside — the file
// manager's "Open With Brivane", `brivane --convert-files`, or any program calling convertFile
// on the session bus — join the first page's file list exactly as a drop does. While another
// page shows, a request adds nothing and is refused with an error that says files are added on
// the first page. Each delivery that added files sounds "Pop".

#include <string>
#include <vector>

#include "app/connectors_module.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/object.h"
#include "platform/system/services_entry.h"

namespace brivane {

class BrivaneSystemServiceProvider : public Object,
                                     public ConnectorsModule,
                                     public QVLocalizationModule {
  BRIVANE_CLASS_NAME(BrivaneSystemServiceProvider)
 public:
  // Makes the entry's methods answer on the session bus (the delegate's open-file requests and
  // the window's activation included). Answers false when there is no session bus.
  bool register_provider(ServicesEntry& entry);

  // The entry: the files' local paths, in order. Throws Error when no file is added.
  void convert_file(const std::vector<std::string>& paths);
};

}  // namespace brivane
