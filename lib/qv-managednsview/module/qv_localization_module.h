#pragma once
// QVLocalizationModule: user-visible texts. A key (the English text or a short key) is looked up
// in the bundle's strings table and the result is always used as a format, so "%%" reads "%" and
// "%@" takes the next argument.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/value.h"

namespace brivane {

class QVLocalizationModule {
 public:
  // Usable as QVLocalizationModule::loc_str(...) and, mixed in, as loc_str(...) of the includer.
  template <class... A>
  static std::string loc_str(std::string_view key, A&&... args) {
    const std::vector<Value> values{Value(std::forward<A>(args))...};
    return loc_str_with(key, values);
  }
  static std::string loc_str_with(std::string_view key, std::span<const Value> args);
};

}  // namespace brivane
