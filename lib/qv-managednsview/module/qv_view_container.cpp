/*
 * Reads registered entries back as views that share ownership with the container; an entry holding
 * no view gives nullptr in view() and is skipped in views().
 */
#include "lib/qv-managednsview/module/qv_view_container.h"

#include "platform/ui/view.h"

namespace brivane {

std::shared_ptr<View> QVViewContainer::view(const Value& name) const {
  return get(name).shared_as<View>();
}

std::vector<std::shared_ptr<View>> QVViewContainer::views() const {
  std::vector<std::shared_ptr<View>> result;
  for (const auto& [name, value] : entries()) {
    if (auto view = value.shared_as<View>()) result.push_back(std::move(view));
  }
  return result;
}

}  // namespace brivane
