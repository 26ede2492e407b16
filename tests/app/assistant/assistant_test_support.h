#pragma once
// What the assistant's widget tests share: the small application around the assistant and what
// a user does to its window.

#include <string>

#include "app/assistant/test_application.h"
#include "app/assistant/user_actions.h"

namespace brivane::test {

inline RecordRef change(const std::string& key, const Value& value) {
  return make_record({{Symbol("key"), key}, {Symbol("value"), value}});
}

}  // namespace brivane::test
