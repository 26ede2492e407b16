#include "platform/iwork/iwa_stream.h"

#include <snappy.h>

#include "platform/iwork/iwork_archives.pb.h"
#include "platform/iwork/iwork_error.h"

namespace brivane {

namespace {

IworkError damaged() {
  return IworkError::damaged("one of its object streams is damaged");
}

// A base-128 length in front of each object record; at most five bytes for a 32-bit length.
std::uint64_t read_length(std::string_view data, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (at >= data.size()) throw damaged();
    const auto byte = static_cast<unsigned char>(data[at++]);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
  throw damaged();
}

}  // namespace

std::string iwa_uncompress(std::string_view stream, std::size_t limit,
                           const std::function<void()>& stop) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t chunk = 1; at < stream.size(); ++chunk) {
    // Chunks hold at most 64 kB each: a check every 4 MB.
    if (stop && chunk % 64 == 0) stop();
    // A chunk: a zero byte, a three-byte length, then one snappy block.
    if (stream[at] != 0 || stream.size() - at < 4) throw damaged();
    std::size_t length = 0;
    for (int i = 0; i < 3; ++i) {
      length |= static_cast<std::size_t>(static_cast<unsigned char>(stream[at + 1 + i])) << (8 * i);
    }
    at += 4;
    if (length > stream.size() - at) throw damaged();
    const auto block = stream.substr(at, length);
    at += length;
    // The block declares its size; it is believed only once the block proves whole and the size
    // fits the limit, so a false length costs no memory.
    std::size_t size = 0;
    if (!snappy::GetUncompressedLength(block.data(), block.size(), &size) ||
        !snappy::IsValidCompressedBuffer(block.data(), block.size())) {
      throw damaged();
    }
    if (size > limit - out.size()) {
      throw IworkError::unsupported("one of its object streams is larger than " +
                                    std::to_string(limit >> 20) + " MB");
    }
    const auto before = out.size();
    out.resize(before + size);
    if (!snappy::RawUncompress(block.data(), block.size(), out.data() + before)) throw damaged();
  }
  return out;
}

std::vector<IwaObject> iwa_objects(std::string_view uncompressed,
                                   const std::function<void()>& stop) {
  std::vector<IwaObject> objects;
  std::size_t at = 0;
  iwork::ArchiveInfo info;
  for (std::size_t count = 1; at < uncompressed.size(); ++count) {
    if (stop && count % 4096 == 0) stop();
    const auto info_length = read_length(uncompressed, at);
    if (info_length > uncompressed.size() - at) throw damaged();
    if (!info.ParseFromArray(uncompressed.data() + at, static_cast<int>(info_length))) {
      throw damaged();
    }
    at += info_length;
    // The first message is the object itself; any others belong to it and are passed over.
    for (int i = 0; i < info.message_infos_size(); ++i) {
      const auto& message = info.message_infos(i);
      if (message.length() > uncompressed.size() - at) throw damaged();
      if (i == 0) {
        objects.push_back(
            {info.identifier(), message.type(), uncompressed.substr(at, message.length())});
      }
      at += message.length();
    }
  }
  return objects;
}

}  // namespace brivane
