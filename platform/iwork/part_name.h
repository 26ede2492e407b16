#pragma once
// The names of a package's parts: "Index/Tables/Tile.iwa", with '/' between folders.

#include <string_view>

namespace brivane {

inline bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

inline std::string_view base_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace brivane
