#include "platform/office/iwa_stream.h"

#include "platform/office/protobuf_fields.h"
#include "platform/office/snappy_block.h"
#include "platform/runtime/error.h"

namespace brivane {

std::string iwa_uncompress(std::string_view stream, std::size_t limit) {
  std::string out;
  std::size_t at = 0;
  while (at < stream.size()) {
    // A chunk: a zero byte, a three-byte length, then one snappy block.
    if (stream[at] != 0 || stream.size() - at < 4) throw Error("an object stream is damaged");
    std::size_t length = 0;
    for (int i = 0; i < 3; ++i) {
      length |= static_cast<std::size_t>(static_cast<unsigned char>(stream[at + 1 + i])) << (8 * i);
    }
    at += 4;
    if (length > stream.size() - at) throw Error("an object stream is damaged");
    out += snappy_uncompress(stream.substr(at, length), limit - out.size());
    at += length;
  }
  return out;
}

std::vector<IwaObject> iwa_objects(std::string_view uncompressed) {
  std::vector<IwaObject> objects;
  std::size_t at = 0;
  while (at < uncompressed.size()) {
    const auto info_length = ProtobufFields::read_varint(uncompressed, at);
    if (info_length > uncompressed.size() - at) throw Error("an object stream is damaged");
    ProtobufFields info(uncompressed.substr(at, info_length));
    at += info_length;
    // Field 2 of the record describes each message that follows it: its type (1), its length (3).
    while (info.next()) {
      if (info.number() != 2 || !info.is_bytes()) continue;
      IwaObject object;
      std::uint64_t length = 0;
      ProtobufFields message_info(info.bytes());
      while (message_info.next()) {
        if (message_info.number() == 1)
          object.type = static_cast<std::uint32_t>(message_info.integer());
        if (message_info.number() == 3) length = message_info.integer();
      }
      if (length > uncompressed.size() - at) throw Error("an object stream is damaged");
      object.message = uncompressed.substr(at, length);
      at += length;
      objects.push_back(object);
    }
  }
  return objects;
}

}  // namespace brivane
