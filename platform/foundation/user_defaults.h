#pragma once
// UserDefaults: a registered domain in memory over a persistent domain kept in an INI file.
// Every write reaches the file at once and atomically.

#include <memory>
#include <string>

#include "platform/runtime/value.h"

namespace brivane {

class UserDefaults {
 public:
  // The standard defaults: the file <config folder>/brivane/brivane.conf, the config folder
  // being $XDG_CONFIG_HOME (or ~/.config) at the first call.
  static UserDefaults& standard();
  explicit UserDefaults(std::string file_path);
  ~UserDefaults();

  const std::string& file_path() const { return file_path_; }

  // Adds the entries to the registered domain (later registrations of a key replace it).
  void register_defaults(const Record& defaults);
  // Persistent value first, then registered value, else nil.
  Value object_for_key(const std::string& key) const;
  std::string string_for_key(const std::string& key) const;  // "" when absent or not a text
  bool bool_for_key(const std::string& key) const;           // is_on
  // Stores in the persistent domain and writes the file; nil removes the key.
  void set_object(const std::string& key, const Value& value);
  void remove_object(const std::string& key);
  // Registered keys in registration order, then persistent-only keys in sorted order; the
  // persistent value wins.
  RecordRef dictionary_representation() const;
  // Reads the file again (another process may have written it).
  void reload();

 private:
  void write_file() const;
  std::string file_path_;
  Record registered_;
  Record persistent_;  // kept sorted by key
};

}  // namespace brivane
