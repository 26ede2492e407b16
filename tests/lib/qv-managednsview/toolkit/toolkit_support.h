#pragma once
// Small helpers shared by the toolkit tests: records with name keys, and standard output caught
// around a call.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"
#include "platform/runtime/value.h"

namespace brivane::test {

inline RecordRef rec(std::initializer_list<std::pair<const char*, Value>> entries) {
  auto record = make_record();
  for (const auto& [key, value] : entries) record->set(Symbol(key), value);
  return record;
}

inline std::string stdout_of(const std::function<void()>& body) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}

// A page of the given size whose parts are laid out once the page has its size.
inline std::shared_ptr<QVManagedView> make_page(double width = 300, double height = 200) {
  auto page = std::make_shared<QVManagedView>(Rect(0, 0, width, height));
  return page;
}

inline void lay_out(View& view) {
  QVLayoutBridge::layout_now(view.widget());
}

}  // namespace brivane::test
