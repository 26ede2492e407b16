#pragma once
// KeyedCoder: an in-memory archive of values under text keys.

#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class KeyedCoder {
 public:
  void encode_object(const Value& value, const std::string& key) { entries_.set(key, value); }
  // nil when the key was never encoded.
  Value decode_object(const std::string& key) const { return entries_.get(key); }
  bool contains(const std::string& key) const { return entries_.contains(key); }
  const Record& entries() const { return entries_; }

 private:
  Record entries_;
};

}  // namespace brivane
