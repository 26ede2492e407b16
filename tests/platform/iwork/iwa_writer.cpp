#include "iwa_writer.h"

#include <snappy.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace brivane::testing {

std::string varint(std::uint64_t value) {
  std::string out;
  do {
    const auto low = static_cast<char>(value & 0x7f);
    value >>= 7;
    out += static_cast<char>(low | (value ? 0x80 : 0));
  } while (value);
  return out;
}

std::string field(int number, std::uint64_t value) {
  return varint(static_cast<std::uint64_t>(number) << 3) + varint(value);
}

std::string field(int number, std::string_view bytes) {
  return varint(static_cast<std::uint64_t>(number) << 3 | 2) + varint(bytes.size()) +
         std::string(bytes);
}

std::string fixed32_field(int number, std::uint32_t value) {
  return varint(static_cast<std::uint64_t>(number) << 3 | 5) + little_endian(value, 4);
}

std::string reference(int number, std::uint64_t identifier) {
  return field(number, field(1, identifier));
}

std::string uncompressed_stream(const std::vector<MadeObject>& objects) {
  std::string stream;
  for (const auto& object : objects) {
    const auto info = field(1, object.identifier) + field(2, field(1, std::uint64_t{object.type}) +
                                                                 field(3, object.message.size()));
    stream += varint(info.size()) + info + object.message;
  }
  return stream;
}

std::string framed(std::string_view uncompressed) {
  std::string block;
  snappy::Compress(uncompressed.data(), uncompressed.size(), &block);
  return std::string(1, '\0') + little_endian(block.size(), 3) + block;
}

std::string little_endian(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

std::string cell_record(std::uint8_t kind, std::uint32_t flags, const std::string& fields) {
  return std::string(1, '\x05') + static_cast<char>(kind) + std::string(6, '\0') +
         little_endian(flags, 4) + fields;
}

std::string decimal128(std::int64_t significand, int exponent) {
  const auto magnitude = static_cast<std::uint64_t>(significand < 0 ? -significand : significand);
  std::string out = little_endian(magnitude, 8) + std::string(6, '\0');
  const auto biased = static_cast<unsigned>(exponent + 0x1820);
  out += static_cast<char>((biased << 1) & 0xff);
  out += static_cast<char>(((biased >> 7) & 0x7f) | (significand < 0 ? 0x80 : 0));
  return out;
}

std::string offsets(const std::vector<int>& per_column) {
  std::string out;
  for (const int offset : per_column) {
    out += little_endian(static_cast<std::uint16_t>(static_cast<std::int16_t>(offset)), 2);
  }
  return out;
}

void write_package(const std::string& folder, const std::string& stream) {
  std::filesystem::create_directories(folder + "/Index");
  std::ofstream(folder + "/Index/Document.iwa", std::ios::binary) << stream;
}

}  // namespace brivane::testing
