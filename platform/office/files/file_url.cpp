#include "platform/office/files/file_url.h"

#include <cctype>

namespace brivane {

std::string file_url(const std::string& absolute_path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : absolute_path) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x80 && std::isalnum(byte)) || c == '/' || c == '-' || c == '.' || c == '_' ||
        c == '~') {
      url += c;
    } else {
      url += '%';
      url += hex[byte >> 4];
      url += hex[byte & 0xF];
    }
  }
  return url;
}

}  // namespace brivane
