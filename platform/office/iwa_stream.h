#pragma once
// The object streams (".iwa" files) of the newer iWork documents: chunks of snappy-compressed
// data that hold a sequence of archived objects, each a record of its type and length followed
// by its protocol-buffer message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brivane {

struct IwaObject {
  std::uint32_t type = 0;
  std::string_view message;  // a view into the uncompressed stream
};

// Throw Error when the stream is damaged; limit bounds the uncompressed size.
std::string iwa_uncompress(std::string_view stream, std::size_t limit);
std::vector<IwaObject> iwa_objects(std::string_view uncompressed);

}  // namespace brivane
