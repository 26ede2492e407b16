#include "platform/iwork/visible_text.h"

#include <cstddef>
#include <cstdint>

namespace brivane {

bool has_visible_text(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    std::uint32_t point = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (std::size_t i = 1; i < length && at + i < utf8.size(); ++i) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3f);
    }
    at += length;
    const bool invisible = point <= 0x20 || point == 0x7f || point == 0xa0 || point == 0x200b ||
                           point == 0x2028 || point == 0x2029 || point == 0xfeff || point == 0xfffc;
    if (!invisible) return true;
  }
  return false;
}

}  // namespace brivane
