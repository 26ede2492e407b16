#include "platform/runtime/symbol.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

namespace brivane {
namespace {

struct InternTable {
  std::mutex mutex;  // symbols may be made during static initialisation of any thread
  std::unordered_set<std::string> names;
};

InternTable& table() {
  static auto* t = new InternTable();  // never destroyed: symbols live for the whole process
  return *t;
}

}  // namespace

Symbol::Symbol(std::string_view name) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  name_ = &*t.names.emplace(name).first;
}

}  // namespace brivane
