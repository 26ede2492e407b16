#pragma once
// QVNotificationNameModule: the name under which an object posts its changes or which it
// observes. No name until one is set; a class may answer a fixed name by overriding the reader.

#include <optional>
#include <string>
#include <utility>

namespace brivane {

class QVNotificationNameModule {
 public:
  virtual ~QVNotificationNameModule() = default;

  virtual std::optional<std::string> notification_name() const { return notification_name_; }
  // Stores the name and gives it back; nothing is posted or observed here.
  std::optional<std::string> set_notification_name(std::optional<std::string> name) {
    notification_name_ = std::move(name);
    return notification_name_;
  }

 private:
  std::optional<std::string> notification_name_;
};

}  // namespace brivane
