#pragma once
// ConnectorsModule: accessors through which controllers and views reach the objects the
// application delegate owns, the assistant, the first page's file table controller, the plain
// value of a converter setting and the main menu. It keeps nothing: every call walks its chain
// anew, and the objects at the ends are made by their owners on first request.
//
// A class that defines an accessor of the same name uses its own (the delegate its
// window_controller, defaults_controller and converter_config; the main window controller its
// assistant_controller); the module's chains always start at the delegate.

#include <memory>
#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class ApplicationServices;
class BrivaneDefaultsController;
class ConverterConfig;

class ConnectorsModule {
 public:
  virtual ~ConnectorsModule() = default;

  // The shared application's delegate; throws Error when none is installed.
  ApplicationServices* app_delegate() const;
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() const;
  ObjectRef window_controller() const;
  // window_controller -> assistant_controller
  ObjectRef assistant_controller() const;
  // window_controller -> content_view -> file_table_view_controller. Only the first assistant
  // page has one: while another page shows, the answer is null.
  ObjectRef file_table_controller() const;
  std::shared_ptr<ConverterConfig> converter_config() const;
  // The plain value of the converter setting under key; nil for a key that names no setting.
  Value cval(const std::string& key) const;

  ObjectRef main_menu() const;
  // The submenus of the top-level items titled with the localised "View" and "Edit"; null
  // before the menu bar is built or when it has no such item.
  ObjectRef view_menu() const;
  ObjectRef edit_menu() const;

 private:
  ObjectRef submenu_titled(const std::string& key) const;
};

}  // namespace brivane
