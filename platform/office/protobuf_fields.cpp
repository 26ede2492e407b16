#include "platform/office/protobuf_fields.h"

#include "platform/runtime/error.h"

namespace brivane {

namespace {

[[noreturn]] void damaged() {
  throw Error("an object record is damaged");
}

}  // namespace

std::uint64_t ProtobufFields::read_varint(std::string_view data, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= data.size()) damaged();
    const auto byte = static_cast<unsigned char>(data[at++]);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return value;
  }
  damaged();
}

bool ProtobufFields::next() {
  if (at_ >= message_.size()) return false;
  const auto key = read_varint(message_, at_);
  number_ = static_cast<std::uint32_t>(key >> 3);
  wire_type_ = static_cast<int>(key & 7);
  integer_ = 0;
  bytes_ = {};
  std::size_t skip = 0;
  switch (wire_type_) {
    case 0:
      integer_ = read_varint(message_, at_);
      return true;
    case 1:
      skip = 8;
      break;
    case 2: {
      const auto length = read_varint(message_, at_);
      if (length > message_.size() - at_) damaged();
      bytes_ = message_.substr(at_, length);
      skip = length;
      break;
    }
    case 5:
      skip = 4;
      break;
    default:
      damaged();
  }
  if (skip > message_.size() - at_) damaged();
  at_ += skip;
  return true;
}

}  // namespace brivane
