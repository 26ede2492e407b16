#pragma once
// NotificationCenter: synchronous, ordered delivery of named notifications.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/token.h"
#include "platform/runtime/value.h"

namespace brivane {

class Object;

struct Notification {
  std::string name;
  Value object;     // the sender
  Value user_info;  // nil or a record
};

using NotificationCallback = std::function<void(const Notification&)>;

class NotificationCenter {
 public:
  NotificationCenter();
  ~NotificationCenter();
  static NotificationCenter& default_center();

  // Registers callback for notifications called name (empty: every name) posted by sender
  // (nullptr: any sender). The registration ends when the token is destroyed or reset.
  [[nodiscard]] Token add_observer(const std::string& name, const Object* sender,
                                   NotificationCallback callback);
  // Delivers to every matching observer, in registration order, before returning. Observers
  // added during a post do not hear it; observers removed during a post that have not run yet
  // do not run.
  void post(const std::string& name, const Value& object = Value(),
            const Value& user_info = Value());

  std::size_t observer_count(const std::string& name) const;

 private:
  struct Registry;
  std::shared_ptr<Registry> registry_;
};

}  // namespace brivane
