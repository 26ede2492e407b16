#pragma once
// BrivaneDefaultsController: the application's settings that outlive the process — the
// application paths — kept in the user defaults under keys prefixed by the bundle identifier
// ("org.brivane.Brivane.app_path_pages"), so they stand apart from every other entry. It holds
// nothing: the user defaults and the identifier are asked for at every call. Every write reaches
// the settings file at once and is told to observers of defaults_changed_notification.
//
// Two more settings are the user's own, stored only when set and never registered (the path
// checks take every registered entry for an application path): max_offices, which caps the
// offices of a run, and warm_offices, on unless set off, which lets the window start its offices
// before Go and keep them between runs.

#include <string>
#include <vector>

#include "platform/runtime/object.h"

namespace brivane {

class UserDefaults;

inline constexpr const char* defaults_changed_notification = "brivane_defaults_changed";

class BrivaneDefaultsController : public Object {
  BRIVANE_OBJECT(BrivaneDefaultsController)

 public:
  // Over the standard user defaults.
  BrivaneDefaultsController();
  // Over other user defaults (tests); they must outlive the controller.
  explicit BrivaneDefaultsController(UserDefaults& defaults);

  UserDefaults& user_defaults() const;
  // Reads the settings file again: it may have been edited by hand since.
  void read_settings_file();

  // The stored value, else the registered default, else nil. A short key or one that already
  // carries the prefix; a name key reads the same entry as the text key of its letters.
  Value value_for_key(const std::string& key) override;
  Value value_for_key(Symbol key) { return value_for_key(key.name()); }
  // Stores the value under the prefixed key and writes the settings file; gives true.
  bool set_object_for_key(const std::string& key, const Value& value);
  bool set_object_for_key(Symbol key, const Value& value) {
    return set_object_for_key(key.name(), value);
  }

  static constexpr const char* max_offices_key = "max_offices";
  static constexpr const char* warm_offices_key = "warm_offices";
  // The user's cap on the offices of a run; 0: none (a value below 1 sets none).
  std::size_t max_offices();
  bool is_warm_offices();

  // Registers the ten application-path defaults (never overriding a stored path).
  void setup_standard_defaults();
  // Lists the user defaults on standard output: only the application's keys unless told otherwise.
  void debug(bool only_application_keys = true);
  // The short keys of every application entry the user defaults show (registered ones included).
  std::vector<std::string> application_preferences_keys();

  std::string bundle_identifier() const;
  // True when key begins with the bundle identifier and ".".
  bool is_bundle_key(const std::string& key) const;
  // The stored key: key itself when it is a bundle key; otherwise the identifier, "." and key with
  // every occurrence of the identifier taken out.
  std::string assert_bundle_key(const std::string& key) const;
  std::string assert_bundle_key(Symbol key) const { return assert_bundle_key(key.name()); }
  // Stored key -> registered default, the ten application paths in order.
  RecordRef app_default_paths() const;

 private:
  UserDefaults* defaults_ = nullptr;  // nullptr: the standard user defaults
};

}  // namespace brivane
