#include "platform/office/office_pool.h"

#include <algorithm>
#include <utility>

namespace brivane {

std::unique_ptr<OfficeSession> OfficePool::take(const std::string& executable) {
  const auto found = std::find_if(offices_.begin(), offices_.end(), [&](const auto& office) {
    return office->executable() == executable;
  });
  if (found == offices_.end()) return nullptr;
  auto office = std::move(*found);
  offices_.erase(found);
  // It may have died while it waited.
  return office->is_usable() && office->is_running() ? std::move(office) : nullptr;
}

void OfficePool::keep(std::unique_ptr<OfficeSession> office) {
  if (!office || !office->is_usable() || office->documents_open() > 0 || office->is_worn()) return;
  take(office->executable());
  offices_.push_back(std::move(office));
}

void OfficePool::clear() {
  // One at a time, so that each office is ended before the next; the vector stays valid while
  // an office ends.
  while (!offices_.empty()) {
    auto office = std::move(offices_.back());
    offices_.pop_back();
  }
}

}  // namespace brivane
