#pragma once
// gunzipped: a gzip file's content made whole again, as the '09 generation may keep its XML.

#include <cstddef>
#include <string>
#include <string_view>

namespace brivane {

// Throws IworkError: damaged when the data is, unsupported when it would grow beyond limit bytes.
std::string gunzipped(std::string_view compressed, std::size_t limit);

}  // namespace brivane
