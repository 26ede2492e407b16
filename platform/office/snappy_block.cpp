#include "platform/office/snappy_block.h"

#include <cstdint>

#include "platform/runtime/error.h"

namespace brivane {

namespace {

[[noreturn]] void damaged() {
  throw Error("a compressed block is damaged");
}

std::uint32_t little_endian(std::string_view block, std::size_t& at, std::size_t bytes) {
  if (block.size() - at < bytes) damaged();
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(block[at + i])) << (8 * i);
  }
  at += bytes;
  return value;
}

}  // namespace

std::string snappy_uncompress(std::string_view block, std::size_t limit) {
  std::size_t at = 0;
  std::uint64_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (at == block.size() || shift > 28) damaged();
    const auto byte = static_cast<unsigned char>(block[at++]);
    length |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (byte < 0x80) break;
  }
  if (length > limit) throw Error("a compressed block is larger than allowed");
  std::string out;
  out.reserve(length);
  while (at < block.size()) {
    const auto tag = static_cast<unsigned char>(block[at++]);
    std::size_t size = 0;
    std::size_t offset = 0;
    switch (tag & 3) {
      case 0: {
        size = tag >> 2;
        if (size >= 60) size = little_endian(block, at, size - 59);
        ++size;
        if (block.size() - at < size || length - out.size() < size) damaged();
        out.append(block.substr(at, size));
        at += size;
        continue;
      }
      case 1:
        size = 4 + ((tag >> 2) & 7);
        offset = (static_cast<std::size_t>(tag >> 5) << 8) | little_endian(block, at, 1);
        break;
      case 2:
        size = (tag >> 2) + 1;
        offset = little_endian(block, at, 2);
        break;
      default:
        size = (tag >> 2) + 1;
        offset = little_endian(block, at, 4);
        break;
    }
    if (offset == 0 || offset > out.size() || length - out.size() < size) damaged();
    // A reference may overlap what it produces (a repeated run), so it is copied byte by byte.
    const auto from = out.size() - offset;
    for (std::size_t i = 0; i < size; ++i) out.push_back(out[from + i]);
  }
  if (out.size() != length) damaged();
  return out;
}

}  // namespace brivane
