#pragma once
// ConfigChangeModule: lets the file table announce that its root entries changed, by posting
// "config_changed" with itself as the object. Observers recognise the table by its kind and read
// what they need from it; no record is made.

namespace brivane {

class ConfigChangeModule {
 public:
  virtual ~ConfigChangeModule() = default;
  // The includer must be an Object.
  void post_config_changed();
};

}  // namespace brivane
