#pragma once
// UserDefaults: a registered domain in memory over a persistent domain kept in an INI file.
// The file is the one truth: a write changes only its own key, over what the file holds at that
// moment, reaches the file at once and atomically, and leaves the persistent domain as the file
// then reads. Edits by hand or by another process are seen after the next write or reload().

#include <memory>
#include <string>

#include "platform/runtime/value.h"

class QString;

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
  // Stores the key's value in the file and reads the file again; nil removes the key.
  void set_object(const std::string& key, const Value& value);
  void remove_object(const std::string& key);
  // Registered keys in registration order, then persistent-only keys in sorted order; the
  // persistent value wins.
  RecordRef dictionary_representation() const;
  // Reads the file again (another process may have written it).
  void reload();

 private:
  // Writes one entry into the file (its stored form; nullptr removes it), then reloads.
  void write_entry(const std::string& key, const QString* stored);
  std::string file_path_;
  Record registered_;
  Record persistent_;  // as the file read last, sorted by key
};

}  // namespace brivane
