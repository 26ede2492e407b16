#pragma once
// Object streams made up by the tests: protocol-buffer fields written by hand, objects framed as
// the documents frame them, compressed with snappy, and saved as a package folder.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brivane::testing {

std::string varint(std::uint64_t value);
// A field of an integer, of bytes (a string or a nested message), of four fixed bytes.
std::string field(int number, std::uint64_t value);
std::string field(int number, std::string_view bytes);
std::string fixed32_field(int number, std::uint32_t value);
// A reference to the object with this identifier.
std::string reference(int number, std::uint64_t identifier);

struct MadeObject {
  std::uint64_t identifier;
  std::uint32_t type;
  std::string message;
};

// The objects as one uncompressed stream, and that stream compressed and framed in chunks of
// 64 kB.
std::string uncompressed_stream(const std::vector<MadeObject>& objects);
std::string framed(std::string_view uncompressed);

// A cell record of storage version 5: the kind, then the fields its flags name, in order.
std::string cell_record(std::uint8_t kind, std::uint32_t flags, const std::string& fields);
// A decimal128 number: significand × 10^exponent.
std::string decimal128(std::int64_t significand, int exponent);
std::string little_endian(std::uint64_t value, int bytes);
// A row's offsets table: one 16-bit offset per column, -1 for none.
std::string offsets(const std::vector<int>& per_column);

// A row of a table: its index inside its tile and its cell records, one per column (empty: no
// cell).
std::string row_info(std::uint32_t index, const std::vector<std::string>& cells);

// A Numbers document of sheets and tables, each table one tile of rows with its own string and
// format lists.
class MadeNumbers {
 public:
  struct Table {
    std::string name;
    std::uint32_t rows = 1;
    std::uint32_t columns = 1;
    std::vector<std::string> row_infos{};
    std::vector<std::string> strings{};                             // keys from 1
    std::vector<std::string> formats{};                             // format messages, keys from 1
    std::vector<std::pair<std::uint32_t, std::uint32_t>> merges{};  // packed origin, packed size
    // Fields added as they are to the table's data store and to its model.
    std::string store_fields{};
    std::string model_fields{};
    // Listed in front of the sheet's other drawables rather than behind them.
    bool listed_first = false;
    // Fields added as they are to the table's drawable.
    std::string info_fields{};
  };
  void add_sheet(const std::string& name);
  // To the last sheet; the identifier of the table's drawable.
  std::uint64_t add_table(const Table& table);
  // Any other object; its identifier.
  std::uint64_t add_object(std::uint32_t type, const std::string& message);
  // Fields added as they are to the document's root, beside its sheets.
  void add_root_fields(const std::string& fields) { root_fields_ += fields; }
  std::string stream() const;

 private:
  std::uint64_t next_ = 2;
  std::string root_fields_;
  std::vector<MadeObject> objects_;
  std::vector<std::uint64_t> sheets_;
  std::vector<std::string> sheet_names_;
  std::vector<std::string> sheet_messages_;
};

// Writes Index/Document.iwa into folder (made when missing).
void write_package(const std::string& folder, const std::string& stream);

// A large table as Numbers lays it out: one sheet, one table in tiles of 256 rows, and a string
// list keyed from 0. row(index in its tile, row of the table) gives each row's TileRowInfo.
struct TiledTable {
  std::string sheet;
  std::string name;
  std::uint32_t rows = 0;
  std::uint32_t columns = 0;
  std::vector<std::string> strings;
  std::function<std::string(std::uint32_t, std::uint32_t)> row;
};
void write_tiled_table(const std::string& folder, const TiledTable& table);

// A syntax-tree node of a formula, of the given type; with a range of rows and columns for the
// range node.
std::string formula_node(std::uint32_t type);
std::string range_node(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t first_column,
                       std::uint32_t last_column);

}  // namespace brivane::testing
