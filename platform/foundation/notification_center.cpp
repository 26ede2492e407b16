#include "platform/foundation/notification_center.h"

#include <algorithm>

#include "platform/runtime/object.h"

namespace brivane {

struct NotificationCenter::Registry {
  struct Entry {
    std::uint64_t id;
    std::string name;
    const Object* sender;
    std::shared_ptr<NotificationCallback> callback;
  };
  std::vector<Entry> entries;
  std::uint64_t next_id = 1;

  bool contains(std::uint64_t id) const {
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
  }
};

NotificationCenter::NotificationCenter() : registry_(std::make_shared<Registry>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::default_center() {
  static NotificationCenter* center = new NotificationCenter();  // lives as long as the process
  return *center;
}

Token NotificationCenter::add_observer(const std::string& name, const Object* sender,
                                       NotificationCallback callback) {
  const auto id = registry_->next_id++;
  registry_->entries.push_back(
      {id, name, sender, std::make_shared<NotificationCallback>(std::move(callback))});
  std::weak_ptr<Registry> weak = registry_;
  return Token([weak, id] {
    if (auto r = weak.lock())
      std::erase_if(r->entries, [id](const Registry::Entry& e) { return e.id == id; });
  });
}

void NotificationCenter::post(const std::string& name, const Value& object,
                              const Value& user_info) {
  auto registry = registry_;
  const Object* sender = object.is_object() ? object.as_object().get() : nullptr;
  std::vector<std::pair<std::uint64_t, std::shared_ptr<NotificationCallback>>> matching;
  for (const auto& e : registry->entries) {
    if ((e.name.empty() || e.name == name) && (!e.sender || e.sender == sender))
      matching.emplace_back(e.id, e.callback);
  }
  const Notification note{name, object, user_info};
  for (const auto& [id, callback] : matching) {
    if (registry->contains(id)) (*callback)(note);
  }
}

std::size_t NotificationCenter::observer_count(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(registry_->entries.begin(), registry_->entries.end(),
                    [&](const Registry::Entry& e) { return e.name == name; }));
}

}  // namespace brivane
