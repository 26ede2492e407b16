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
  // As Numbers writes them: a chunk for every 64 kB of the stream.
  constexpr std::size_t chunk_size = 64 << 10;
  std::string out;
  for (std::size_t at = 0; at < uncompressed.size() || at == 0; at += chunk_size) {
    const auto part = uncompressed.substr(at, chunk_size);
    std::string block;
    snappy::Compress(part.data(), part.size(), &block);
    out += std::string(1, '\0') + little_endian(block.size(), 3) + block;
    if (uncompressed.empty()) break;
  }
  return out;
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

std::string row_info(std::uint32_t index, const std::vector<std::string>& cells) {
  std::string buffer;
  std::vector<int> at;
  for (const auto& cell : cells) {
    at.push_back(cell.empty() ? -1 : static_cast<int>(buffer.size()));
    buffer += cell;
  }
  return field(1, std::uint64_t{index}) + field(6, buffer) + field(7, offsets(at));
}

void MadeNumbers::add_sheet(const std::string& name) {
  sheets_.push_back(next_++);
  sheet_names_.push_back(field(1, name));
  sheet_messages_.push_back(sheet_names_.back());
}

std::uint64_t MadeNumbers::add_object(std::uint32_t type, const std::string& message) {
  objects_.push_back({next_, type, message});
  return next_++;
}

std::uint64_t MadeNumbers::add_table(const Table& table) {
  const auto list = [&](const std::vector<std::string>& entries, int value_field) {
    std::string message;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      message += field(3, field(1, std::uint64_t{i + 1}) + field(value_field, entries[i]));
    }
    objects_.push_back({next_, 6005, message});
    return next_++;
  };
  const auto strings = list(table.strings, 3);
  const auto formats = list(table.formats, 6);
  std::string merges;
  for (const auto& [origin, size] : table.merges) {
    merges += field(1, field(1, fixed32_field(1, origin)) + field(2, fixed32_field(1, size)));
  }
  const auto merge_map = next_++;
  objects_.push_back({merge_map, 6144, merges});
  std::string tile;
  for (const auto& row : table.row_infos) tile += field(5, row);
  const auto tile_id = next_++;
  objects_.push_back({tile_id, 6002, tile});
  const auto store = field(3, field(1, field(1, std::uint64_t{0}) + reference(2, tile_id))) +
                     reference(4, strings) + reference(13, merge_map) + reference(22, formats) +
                     table.store_fields;
  const auto model = next_++;
  objects_.push_back({model, 6001,
                      field(4, store) + field(6, std::uint64_t{table.rows}) +
                          field(7, std::uint64_t{table.columns}) + field(8, table.name) +
                          table.model_fields});
  const auto info = next_++;
  objects_.push_back({info, 6000, reference(2, model) + table.info_fields});
  auto& sheet = sheet_messages_.back();
  if (table.listed_first) {
    // After the sheet's name, in front of its drawables.
    sheet = sheet_names_.back() + reference(2, info) + sheet.substr(sheet_names_.back().size());
  } else {
    sheet += reference(2, info);
  }
  return info;
}

std::string formula_node(std::uint32_t type) {
  return field(1, field(1, std::uint64_t{type}));
}

std::string range_node(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t first_column,
                       std::uint32_t last_column) {
  const auto span = [](std::uint32_t first, std::uint32_t last) {
    return field(1, std::uint64_t{first}) + field(2, std::uint64_t{last});
  };
  return field(1,
               field(1, std::uint64_t{67}) + field(40, field(3, span(first_column, last_column)) +
                                                           field(4, span(first_row, last_row))));
}

std::string MadeNumbers::stream() const {
  auto root = root_fields_;
  for (const auto sheet : sheets_) root += reference(1, sheet);
  std::vector<MadeObject> all{{1, 1, root}};
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    all.push_back({sheets_[i], 2, sheet_messages_[i]});
  all.insert(all.end(), objects_.begin(), objects_.end());
  return framed(uncompressed_stream(all));
}

void write_package(const std::string& folder, const std::string& stream) {
  std::filesystem::create_directories(folder + "/Index");
  std::ofstream(folder + "/Index/Document.iwa", std::ios::binary) << stream;
}

void write_tiled_table(const std::string& folder, const TiledTable& table) {
  constexpr std::uint32_t tile_rows = 256;
  constexpr std::uint64_t first_tile = 100;
  std::vector<MadeObject> objects;
  std::string tiles;
  for (std::uint32_t tile = 0; tile * tile_rows < table.rows; ++tile) {
    std::string message;
    for (std::uint32_t i = 0; i < tile_rows && tile * tile_rows + i < table.rows; ++i) {
      message += field(5, table.row(i, tile * tile_rows + i));
    }
    objects.push_back({first_tile + tile, 6002, message});
    tiles += field(1, field(1, std::uint64_t{tile}) + reference(2, first_tile + tile));
  }
  std::string strings;
  for (std::size_t key = 0; key < table.strings.size(); ++key) {
    strings += field(3, field(1, std::uint64_t{key}) + field(3, table.strings[key]));
  }
  objects.push_back({1, 1, reference(1, 2)});
  objects.push_back({2, 2, field(1, table.sheet) + reference(2, 3)});
  objects.push_back({3, 6000, reference(2, 4)});
  objects.push_back(
      {4, 6001,
       field(4, field(3, tiles + field(2, std::uint64_t{tile_rows})) + reference(4, 5)) +
           field(6, std::uint64_t{table.rows}) + field(7, std::uint64_t{table.columns}) +
           field(8, table.name)});
  objects.push_back({5, 6005, strings});
  write_package(folder, framed(uncompressed_stream(objects)));
}

}  // namespace brivane::testing
