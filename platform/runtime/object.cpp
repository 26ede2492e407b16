/*
 * Implements named actions, key-value access and change observation for the object base class.
 * Reads and writes by key are turned into selectors and run through perform, which looks them up
 * in the class's chain of tables. A key path walks from object to object and ends in an ordinary
 * read or write on the last one. A successful default write then notifies that key's observers,
 * held in a list that is created with the first registration.
 */
#include "platform/runtime/object.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/runtime/text_forms.h"

namespace brivane {

// The parent is kept as a bare pointer and must outlive this table. A selector listed twice keeps
// its last action.
SelectorTable::SelectorTable(const SelectorTable* parent,
                             std::initializer_list<std::pair<std::string, Action>> entries)
    : parent_(parent) {
  for (const auto& [name, act] : entries) entries_[name] = act;
}

// The nearest table wins, which is how a class overrides an inherited action. The pointer refers
// into the table's own map.
const Action* SelectorTable::find(std::string_view selector) const {
  for (const SelectorTable* t = this; t; t = t->parent_) {
    auto it = t->entries_.find(std::string(selector));
    if (it != t->entries_.end()) return &it->second;
  }
  return nullptr;
}

// Ids count up from 1 and are not reused, so a token can remove just its own entry even when the
// same key is observed several times.
struct Object::KeyObservers {
  struct Entry {
    std::uint64_t id;
    std::string key;
    std::shared_ptr<KeyObserver> observer;
  };
  std::vector<Entry> entries;
  std::uint64_t next_id = 1;
};

Object::Object() = default;
Object::~Object() = default;

const SelectorTable& Object::class_selectors() {
  // The null parent makes this the root where every lookup chain that reaches it ends.
  static const SelectorTable table(nullptr, {});
  return table;
}

std::string Object::description() const {
  return object_description(class_name(), address());
}

bool Object::responds_to(std::string_view selector) const {
  return selectors().find(selector) != nullptr;
}

Value Object::perform(std::string_view selector, const Value& arg) {
  const Action* act = selectors().find(selector);
  if (!act) {
    throw Error("undefined method `" + std::string(selector) + "' for " + description(),
                Error::Kind::not_found);
  }
  // A selector without a trailing colon gets nil, whatever argument the caller passed.
  return (*act)(*this, selector.ends_with(':') ? arg : Value());
}

Value Object::value_for_key(const std::string& key) {
  if (responds_to(key)) return perform(key);
  throw Error(description() + " is not key value coding-compliant for the key " + key,
              Error::Kind::not_found);
}

// The key "value" writes through "set_value:". Observers are told after the setter returns, so
// they can read the new value; if it throws, they hear nothing.
void Object::set_value_for_key(const std::string& key, const Value& value) {
  const std::string setter = "set_" + key + ":";
  if (!responds_to(setter)) {
    throw Error(description() + " is not key value coding-compliant for the key " + key,
                Error::Kind::not_found);
  }
  perform(setter, value);
  did_change_value_for_key(key);
}

namespace {

// Yields at least one part, so callers may use back() freely: "a.b" gives "a" and "b", an empty
// path gives one empty part.
std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    auto dot = path.find('.', start);
    parts.emplace_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

Value Object::value_for_key_path(std::string_view key_path) {
  auto parts = split_path(key_path);
  Object* target = this;
  ObjectRef keep;  // holds intermediate objects alive while we walk
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    Value next = target->value_for_key(parts[i]);
    if (next.is_nil()) return Value();
    // The next object is already held by the local value when the previous one is released here,
    // so target stays valid.
    keep = next.as_object();
    target = keep.get();
  }
  return target->value_for_key(parts.back());
}

void Object::set_value_for_key_path(std::string_view key_path, const Value& value) {
  auto parts = split_path(key_path);
  Object* target = this;
  ObjectRef keep;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    Value next = target->value_for_key(parts[i]);
    // A nil along the way ends the write silently: nothing is set and no observer runs.
    if (next.is_nil()) return;
    keep = next.as_object();
    target = keep.get();
  }
  target->set_value_for_key(parts.back(), value);
}

Token Object::observe_key(const std::string& key, KeyObserver observer) {
  if (!observers_) observers_ = std::make_shared<KeyObservers>();
  const auto id = observers_->next_id++;
  observers_->entries.push_back({id, key, std::make_shared<KeyObserver>(std::move(observer))});
  // The weak pointer lets a token outlive the object; releasing it then does nothing.
  std::weak_ptr<KeyObservers> weak = observers_;
  return Token([weak, id] {
    if (auto list = weak.lock()) {
      std::erase_if(list->entries, [id](const KeyObservers::Entry& e) { return e.id == id; });
    }
  });
}

void Object::did_change_value_for_key(const std::string& key) {
  if (!observers_) return;
  // Observers may add or remove observers while they run: walk a snapshot and skip the removed.
  auto list = observers_;
  // Sharing each observer keeps its function alive while it runs, even if it removes its own
  // registration.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<KeyObserver>>> snapshot;
  for (const auto& e : list->entries)
    if (e.key == key) snapshot.emplace_back(e.id, e.observer);
  for (const auto& [id, observer] : snapshot) {
    // Looks in the live list, so an observer removed by an earlier one is skipped, while one added
    // during this round waits for the next change.
    bool still = std::any_of(list->entries.begin(), list->entries.end(),
                             [id](const KeyObservers::Entry& e) { return e.id == id; });
    if (still) (*observer)(*this, key);
  }
}

}  // namespace brivane
