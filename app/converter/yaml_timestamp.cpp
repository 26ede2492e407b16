#include "app/converter/yaml_timestamp.h"

namespace brivane {

YamlTimestamp::YamlTimestamp(std::string text, std::int64_t seconds_since_epoch,
                             std::int64_t nanoseconds, bool date_only)
    : text_(std::move(text)),
      seconds_(seconds_since_epoch),
      nanoseconds_(nanoseconds),
      date_only_(date_only) {}

}  // namespace brivane
