#pragma once
// YamlTimestamp: a date or a date and time read from a plain YAML scalar. It keeps the text as
// written and the point in time it names.

#include <cstdint>
#include <string>

#include "platform/runtime/object.h"

namespace brivane {

class YamlTimestamp : public Object {
  BRIVANE_CLASS_NAME(YamlTimestamp)

 public:
  YamlTimestamp(std::string text, std::int64_t seconds_since_epoch, std::int64_t nanoseconds,
                bool date_only);

  const std::string& text() const { return text_; }
  // Seconds since 1970-01-01 00:00:00 UTC; a date alone counts from its midnight in UTC, a time
  // without zone is taken as UTC.
  std::int64_t seconds_since_epoch() const { return seconds_; }
  std::int64_t nanoseconds() const { return nanoseconds_; }
  bool is_date_only() const { return date_only_; }
  std::string to_s() const override { return text_; }

 private:
  std::string text_;
  std::int64_t seconds_;
  std::int64_t nanoseconds_;
  bool date_only_;
};

}  // namespace brivane
