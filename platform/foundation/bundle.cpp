/*
 * Finds the application's resource folder and looks up translated text in it. The translation
 * tables are loaded on the first localized_string call and kept until set_resource_path changes
 * the folder.
 */
#include "platform/foundation/bundle.h"

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/foundation/file_system.h"

#ifndef BRIVANE_VERSION
#define BRIVANE_VERSION "0.0.0"
#endif
#ifndef BRIVANE_BUILD_RESOURCES
#define BRIVANE_BUILD_RESOURCES ""
#endif

namespace brivane {

struct Bundle::Strings {
  // The user's languages first, English last: a key missing in one table is looked up in the next.
  std::vector<std::unique_ptr<QTranslator>> tables;
};

// Defined here, where Strings is a complete type: the unique_ptr to it needs the full definition
// to destroy it.
Bundle::Bundle() = default;
Bundle::~Bundle() = default;

Bundle& Bundle::main() {
  // Deliberately never deleted, so the bundle stays usable while other static objects are
  // destroyed at exit.
  static Bundle* bundle = new Bundle();
  return *bundle;
}

std::string Bundle::version() const {
  return BRIVANE_VERSION;
}

std::string Bundle::info(const std::string& key) const {
  if (key == "CFBundleName") return name();
  if (key == "CFBundleVersion" || key == "CFBundleShortVersionString") return version();
  if (key == "CFBundleIdentifier") return identifier();
  return "";
}

std::string Bundle::resource_path() const {
  if (!resource_path_.empty()) return resource_path_;
  if (const char* env = std::getenv("BRIVANE_RESOURCES"); env && *env) return env;
  // With an error code a failed read of the link does not throw; the search moves on to the
  // build-time folder.
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto bin = exe.parent_path();
    // For a program at /opt/b/bin/app this tries /opt/b/share/brivane, /opt/b/resources and
    // /opt/b/bin/resources, and the first existing folder wins.
    for (const auto& candidate : {bin.parent_path() / "share" / "brivane",
                                  bin.parent_path() / "resources", bin / "resources"}) {
      if (fs::is_directory(candidate.string())) return candidate.string();
    }
  }
  return BRIVANE_BUILD_RESOURCES;
}

void Bundle::set_resource_path(std::string path) {
  resource_path_ = std::move(path);
  // Drops the tables of the old folder; the next lookup loads them from the new one.
  strings_.reset();
}

std::string Bundle::path_for_resource(const std::string& name, const std::string& extension) const {
  std::string path = fs::join(resource_path(), extension.empty() ? name : name + "." + extension);
  return fs::exists(path) ? path : "";
}

void Bundle::load_strings() const {
  // Set even if no table is found, so a failed load is not repeated at each lookup.
  strings_ = std::make_unique<Strings>();
  const QString folder = QString::fromStdString(fs::join(resource_path(), "translations"));
  QStringList languages = QLocale::system().uiLanguages();
  languages.append("en");
  QStringList loaded;
  for (QString lang : languages) {
    lang.replace('-', '_');
    // The exact language comes before its general form: "de-DE" is tried as "de_DE", then "de".
    for (const QString& candidate : {lang, lang.section('_', 0, 0)}) {
      if (loaded.contains(candidate)) continue;
      auto table = std::make_unique<QTranslator>();
      if (table->load("brivane_" + candidate, folder)) {
        loaded.append(candidate);
        strings_->tables.push_back(std::move(table));
      }
    }
  }
}

std::string Bundle::localized_string(const std::string& key) const {
  if (key.empty()) return "";
  if (!strings_) load_strings();
  for (const auto& table : strings_->tables) {
    const QString text = table->translate("Brivane", key.c_str());
    // An empty translation counts as missing, and the next table is asked.
    if (!text.isEmpty()) return text.toStdString();
  }
  return key;
}

}  // namespace brivane
