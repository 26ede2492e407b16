#pragma once
// The settings file edited as a text editor would, behind the application's back.

#include <fstream>
#include <string>

namespace brivane::testing {

// Replaces the line of key in the settings file at path, or adds one at the end.
inline void edit_settings_by_hand(const std::string& path, const std::string& key,
                                  const std::string& value) {
  std::ifstream in(path);
  std::string text;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && !line.starts_with(key + "=")) text += line + "\n";
  in.close();
  std::ofstream(path) << text << key << "=" << value << "\n";
}

}  // namespace brivane::testing
