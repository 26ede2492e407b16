#include "app/connectors_module.h"

#include "app/converter/converter_config.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/shared_application.h"
#include "lib/qv-managednsview/module/qv_localization_module.h"
#include "platform/runtime/error.h"
#include "platform/runtime/object.h"

namespace brivane {
namespace {

ObjectRef object_or_null(const Value& v) {
  return v.is_object() ? v.as_object() : nullptr;
}

}  // namespace

ApplicationServices* ConnectorsModule::app_delegate() const {
  ApplicationServices* delegate = SharedApplication::instance().delegate();
  if (!delegate) throw Error("ConnectorsModule: the application has no delegate");
  return delegate;
}

std::shared_ptr<BrivaneDefaultsController> ConnectorsModule::defaults_controller() const {
  return app_delegate()->defaults_controller();
}

ObjectRef ConnectorsModule::window_controller() const {
  ObjectRef controller = app_delegate()->window_controller();
  if (!controller)
    throw Error("ConnectorsModule: the application delegate has no window controller");
  return controller;
}

ObjectRef ConnectorsModule::assistant_controller() const {
  return object_or_null(window_controller()->perform("assistant_controller"));
}

ObjectRef ConnectorsModule::file_table_controller() const {
  ObjectRef page = object_or_null(window_controller()->perform("content_view"));
  if (!page || !page->responds_to("file_table_view_controller")) return nullptr;
  return object_or_null(page->perform("file_table_view_controller"));
}

std::shared_ptr<ConverterConfig> ConnectorsModule::converter_config() const {
  return app_delegate()->converter_config();
}

Value ConnectorsModule::cval(const std::string& key) const {
  auto setting = (*converter_config())[key];
  return setting ? setting->value() : Value();
}

ObjectRef ConnectorsModule::main_menu() const {
  return SharedApplication::instance().main_menu();
}

ObjectRef ConnectorsModule::submenu_titled(const std::string& key) const {
  ObjectRef menu = main_menu();
  if (!menu) return nullptr;
  // The builder titled the item with the same lookup, so this matches in every language.
  ObjectRef item =
      object_or_null(menu->perform("item_with_title:", QVLocalizationModule::loc_str(key)));
  if (!item) return nullptr;
  return object_or_null(item->perform("submenu"));
}

ObjectRef ConnectorsModule::view_menu() const {
  return submenu_titled("View");
}
ObjectRef ConnectorsModule::edit_menu() const {
  return submenu_titled("Edit");
}

}  // namespace brivane
