#pragma once
// The object streams (".iwa" files) of the newer iWork documents: chunks of snappy-compressed
// data that, once whole, hold a sequence of archived objects, each a length-prefixed record of
// its identifier and type followed by its protocol-buffer message.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brivane {

struct IwaObject {
  std::uint64_t identifier = 0;
  std::uint32_t type = 0;
  std::string_view message;  // a view into the uncompressed stream
};

// Both throw IworkError (damaged) when the stream contradicts itself; limit bounds the
// uncompressed size (unsupported beyond it). stop, when given, is called every few megabytes or
// thousand objects; it throws to end the work.
std::string iwa_uncompress(std::string_view stream, std::size_t limit,
                           const std::function<void()>& stop = {});
std::vector<IwaObject> iwa_objects(std::string_view uncompressed,
                                   const std::function<void()>& stop = {});

}  // namespace brivane
