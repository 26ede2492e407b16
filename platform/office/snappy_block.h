#pragma once
// snappy_uncompress: one block of the snappy format (a length, then literals and back
// references), as the newer iWork documents store their object streams. Small on purpose: it only
// reads what those streams hold.

#include <cstddef>
#include <string>
#include <string_view>

namespace brivane {

// Throws Error when the block is damaged or would grow beyond limit bytes.
std::string snappy_uncompress(std::string_view block, std::size_t limit);

}  // namespace brivane
