#pragma once
// inflated_data: deflate-compressed bytes made whole again, as zip entries (raw deflate) and
// gzip files hold them.

#include <cstddef>
#include <string>
#include <string_view>

namespace brivane {

enum class DeflateWrapping { raw, gzip };

// Throws Error when the data is damaged or would grow beyond limit bytes.
std::string inflated_data(std::string_view compressed, DeflateWrapping wrapping, std::size_t limit);

}  // namespace brivane
