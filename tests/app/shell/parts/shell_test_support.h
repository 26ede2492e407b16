#pragma once
// What the shell's tests share: a stand-in application delegate with the objects the parts ask
// for, pages with and without a file table, and a way to answer the modal dialog that comes up.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "app/application_services.h"
#include "app/converter/converter_config.h"
#include "app/preferences/brivane_defaults_controller.h"
#include "app/shared_application.h"
#include "platform/runtime/object.h"
#include "support/when_shown.h"

namespace brivane::test {

// Records every list of files it is handed, as a drop would bring them.
class FakeFileTable : public Object {
  BRIVANE_OBJECT(FakeFileTable)
 public:
  std::vector<std::vector<std::string>> drops;
};

inline const SelectorTable& FakeFileTable::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"handle_files_drop:", [](Object& o, const Value& files) {
                                       std::vector<std::string> paths;
                                       for (const Value& f : *files.as_list())
                                         paths.push_back(f.as_text());
                                       static_cast<FakeFileTable&>(o).drops.push_back(paths);
                                       return Value();
                                     }}});
  return table;
}

class FakeFirstPage : public Object {
  BRIVANE_OBJECT(FakeFirstPage)
 public:
  std::shared_ptr<FakeFileTable> table = std::make_shared<FakeFileTable>();
};

inline const SelectorTable& FakeFirstPage::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"file_table_view_controller", [](Object& o, const Value&) {
                                       return Value(static_cast<FakeFirstPage&>(o).table);
                                     }}});
  return table;
}

class FakeOtherPage : public Object {
  BRIVANE_CLASS_NAME(FakeOtherPage)
};

// The main window controller: the assistant shows one of two pages.
class FakeWindowController : public Object {
  BRIVANE_OBJECT(FakeWindowController)
 public:
  std::shared_ptr<FakeFirstPage> first = std::make_shared<FakeFirstPage>();
  ObjectRef other = std::make_shared<FakeOtherPage>();
  bool first_shows = true;
};

inline const SelectorTable& FakeWindowController::class_selectors() {
  static const SelectorTable table(&Object::class_selectors(),
                                   {{"content_view", [](Object& o, const Value&) {
                                       auto& self = static_cast<FakeWindowController&>(o);
                                       return self.first_shows ? Value(self.first)
                                                               : Value(self.other);
                                     }}});
  return table;
}

// Installed as the application's delegate for the life of the object.
class FakeDelegate : public Object, public ApplicationServices {
  BRIVANE_OBJECT(FakeDelegate)
 public:
  FakeDelegate() { SharedApplication::instance().set_delegate(this); }
  ~FakeDelegate() override { SharedApplication::instance().set_delegate(nullptr); }
  std::shared_ptr<BrivaneDefaultsController> defaults_controller() override { return defaults; }
  ObjectRef window_controller() override { return window; }
  std::shared_ptr<ConverterConfig> converter_config() override { return config; }

  std::shared_ptr<BrivaneDefaultsController> defaults =
      std::make_shared<BrivaneDefaultsController>();
  std::shared_ptr<FakeWindowController> window = std::make_shared<FakeWindowController>();
  std::shared_ptr<ConverterConfig> config = std::make_shared<ConverterConfig>();
  std::vector<std::vector<std::string>> open_requests;
};

inline const SelectorTable& FakeDelegate::class_selectors() {
  static const SelectorTable table(
      &Object::class_selectors(),
      {{"open_files_request:",
        [](Object& o, const Value& paths) {
          std::vector<std::string> list;
          for (const Value& p : *paths.as_list()) list.push_back(p.as_text());
          static_cast<FakeDelegate&>(o).open_requests.push_back(list);
          return Value();
        }},
       {"activate_window", [](Object&, const Value&) { return Value(); }}});
  return table;
}

}  // namespace brivane::test
