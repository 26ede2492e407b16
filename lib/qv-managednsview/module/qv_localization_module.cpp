#include "lib/qv-managednsview/module/qv_localization_module.h"

#include "platform/foundation/bundle.h"
#include "platform/runtime/format.h"

namespace brivane {

std::string QVLocalizationModule::loc_str_with(std::string_view key, std::span<const Value> args) {
  // Looked up anew on every call: nothing is cached here.
  return format(Bundle::main().localized_string(std::string(key)), args);
}

}  // namespace brivane
