#pragma once
// SharedApplication: the application object as the application's own code reaches it — the
// delegate installed at start-up and the main menu installed by the menu-bar builder. The shell
// fills both in; tests replace them.

#include "app/application_services.h"
#include "platform/runtime/value.h"

namespace brivane {

class SharedApplication {
 public:
  static SharedApplication& instance() {
    static SharedApplication application;
    return application;
  }

  // Not owned: the delegate lives for the whole process.
  ApplicationServices* delegate() const { return delegate_; }
  void set_delegate(ApplicationServices* delegate) { delegate_ = delegate; }
  // The menu bar: answers "item_with_title:" (title) with an item that answers "submenu".
  const ObjectRef& main_menu() const { return main_menu_; }
  void set_main_menu(ObjectRef menu) { main_menu_ = std::move(menu); }

 private:
  ApplicationServices* delegate_ = nullptr;
  ObjectRef main_menu_;
};

}  // namespace brivane
