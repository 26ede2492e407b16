#pragma once
// Bundle: the application's identity, its resource folder and its strings table.

#include <memory>
#include <string>

namespace brivane {

class Bundle {
 public:
  static Bundle& main();

  std::string identifier() const { return "org.brivane.Brivane"; }
  std::string name() const { return "Brivane"; }
  std::string version() const;
  // Bundle information by the platform's keys: "CFBundleName", "CFBundleVersion",
  // "CFBundleIdentifier"; "" for other keys.
  std::string info(const std::string& key) const;

  // $BRIVANE_RESOURCES, else resources/ beside the build tree's binary, else
  // <prefix>/share/brivane.
  std::string resource_path() const;
  // <resource folder>/<name>.<extension>, or "" when there is no such file.
  std::string path_for_resource(const std::string& name, const std::string& extension) const;
  // The text for key in the user's language; the key itself when no table holds it, "" for "".
  std::string localized_string(const std::string& key) const;

  // Tests point the bundle at another resource folder.
  void set_resource_path(std::string path);

 private:
  Bundle();
  ~Bundle();
  void load_strings() const;
  struct Strings;
  std::string resource_path_;
  mutable std::unique_ptr<Strings> strings_;
};

}  // namespace brivane
