#include "platform/iwork/numbers_reader.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/iwork/cell_record.h"
#include "platform/iwork/iwork_archives.pb.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/object_types.h"

namespace brivane {

namespace {

// Number formats simple enough to carry over.
constexpr std::uint32_t currency_format = 257;
constexpr std::uint32_t percent_format = 258;

constexpr std::uint32_t default_tile_size = 256;

template <class Message>
bool parse(const IwaObject* object, Message& message) {
  if (!object) return false;
  if (!message.ParseFromArray(object->message.data(), static_cast<int>(object->message.size()))) {
    throw IworkError::damaged("one of its objects is damaged");
  }
  return true;
}

// One of a table's lists (strings, rich texts, formats), by key.
class DataList {
 public:
  DataList(const IworkObjects& objects, const iwork::Reference& reference) {
    if (!reference.has_identifier()) return;
    if (!parse(objects.find(reference.identifier(), object_types::data_list), list_)) return;
    for (const auto& entry : list_.entries()) by_key_.emplace(entry.key(), &entry);
  }
  const iwork::TableDataList::ListEntry* find(std::uint32_t key) const {
    const auto found = by_key_.find(key);
    return found == by_key_.end() ? nullptr : found->second;
  }

 private:
  iwork::TableDataList list_;
  std::unordered_map<std::uint32_t, const iwork::TableDataList::ListEntry*> by_key_;
};

class Reading {
 public:
  explicit Reading(const IworkObjects& objects) : objects_(objects) {}

  NumbersDocument document() {
    iwork::SpreadsheetDocument root;
    if (!parse(root_object(), root)) {
      throw IworkError::unsupported("it is not a spreadsheet of the object-stream generation");
    }
    for (const auto& reference : root.sheets()) {
      iwork::Sheet sheet;
      if (!first_visit(reference) ||
          !parse(objects_.find(reference.identifier(), object_types::sheet), sheet)) {
        note("a sheet reference that leads to no sheet");
        continue;
      }
      result_.sheets.push_back({sheet.name(), {}});
      for (const auto& drawable : sheet.drawable_infos()) {
        iwork::TableInfo info;
        // Drawables other than tables (charts, pictures, text boxes) hold no cells.
        if (!parse(objects_.find(drawable.identifier(), object_types::table_info), info)) continue;
        read_table(info.table_model());
      }
    }
    return std::move(result_);
  }

 private:
  const IwaObject* root_object() const {
    // The document is object 1; a stream written otherwise still names it by its type.
    if (const auto* root = objects_.find(1, object_types::spreadsheet_document)) return root;
    const auto& all = objects_.all();
    const auto found = std::find_if(all.begin(), all.end(), [](const IwaObject& o) {
      return o.type == object_types::spreadsheet_document;
    });
    return found == all.end() ? nullptr : &*found;
  }

  bool first_visit(const iwork::Reference& reference) {
    return visited_.insert(reference.identifier()).second;
  }

  std::string place() const {
    return "sheet " + std::to_string(result_.sheets.size()) + ", table " +
           std::to_string(result_.sheets.back().tables.size());
  }

  void note(const std::string& what) {
    auto line = (result_.sheets.empty() ? std::string("the document") : place()) + ": " + what;
    // A table stored in a form the reader does not know says so once, not once per row.
    if (result_.skipped.empty() || result_.skipped.back() != line) {
      result_.skipped.push_back(std::move(line));
    }
  }

  void read_table(const iwork::Reference& reference) {
    iwork::TableModel model;
    if (!first_visit(reference) ||
        !parse(objects_.find(reference.identifier(), object_types::table_model), model)) {
      return;
    }
    auto& table = result_.sheets.back().tables.emplace_back();
    table.name = model.table_name();
    table.rows = model.number_of_rows();
    table.columns = model.number_of_columns();
    const auto& store = model.data_store();
    const DataList strings(objects_, store.string_table());
    const DataList rich_texts(objects_, store.rich_text_table());
    const DataList formats(objects_, store.format_table());
    const auto tile_size =
        store.tiles().has_tile_size() ? store.tiles().tile_size() : default_tile_size;
    for (const auto& entry : store.tiles().tiles()) {
      iwork::Tile tile;
      if (!first_visit(entry.tile()) ||
          !parse(objects_.find(entry.tile().identifier(), object_types::tile), tile)) {
        note("a tile reference that leads to no tile");
        continue;
      }
      for (const auto& row : tile.row_infos()) {
        const auto index = std::uint64_t{entry.tile_id()} * tile_size + row.tile_row_index();
        read_row(table, index, row, {strings, rich_texts, formats});
      }
    }
    std::sort(table.cells.begin(), table.cells.end(), [](const auto& a, const auto& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    read_merges(table, store.merge_region_map());
  }

  struct Lists {
    const DataList& strings;
    const DataList& rich_texts;
    const DataList& formats;
  };

  void read_row(NumbersTable& table, std::uint64_t row, const iwork::TileRowInfo& info,
                const Lists& lists) {
    const auto& buffer = info.cell_storage_buffer();
    const auto& offsets = info.cell_offsets();
    if (!info.has_cell_offsets()) {
      if (!info.cell_offsets_pre_bnc().empty()) note("a row stored as before Numbers 10");
      return;
    }
    const auto count = offsets.size() / 2;
    const auto offset_at = [&](std::size_t column) -> std::int64_t {
      const auto low = static_cast<unsigned char>(offsets[2 * column]);
      const auto high = static_cast<unsigned char>(offsets[2 * column + 1]);
      const auto value = static_cast<std::int16_t>(low | high << 8);
      if (value < 0) return -1;
      return info.has_wide_offsets() ? std::int64_t{value} * 4 : value;
    };
    for (std::size_t column = 0; column < count; ++column) {
      const auto start = offset_at(column);
      if (start < 0) continue;
      // A record ends where the next one starts, or with the buffer.
      auto end = static_cast<std::int64_t>(buffer.size());
      for (auto next = column + 1; next < count; ++next) {
        if (const auto at = offset_at(next); at >= 0) {
          end = at;
          break;
        }
      }
      if (start >= end || end > static_cast<std::int64_t>(buffer.size())) {
        throw IworkError::damaged("a row of a table is damaged");
      }
      if (row >= table.rows || column >= table.columns) {
        throw IworkError::damaged("a table holds a cell outside its rows and columns");
      }
      const std::string_view record(buffer.data() + start, static_cast<std::size_t>(end - start));
      read_cell(table, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column), record,
                lists);
    }
  }

  void read_cell(NumbersTable& table, std::uint32_t row, std::uint32_t column,
                 std::string_view bytes, const Lists& lists) {
    const auto where = [&] {
      return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
    };
    CellRecord record;
    try {
      record = CellRecord::decode(bytes);
    } catch (const IworkError& error) {
      if (error.is_damaged()) throw;
      note(where() + ": " + error.what());
      return;
    }
    NumbersCell cell;
    cell.row = row;
    cell.column = column;
    bool has_value = true;
    const auto take = [&](std::optional<double> value, NumbersCell::Kind kind) {
      has_value = value.has_value();
      cell.number = value.value_or(0);
      cell.kind = kind;
    };
    switch (record.kind) {
      case CellRecord::empty:
      case CellRecord::error:
        // An error is a formula's outcome, not a value; the cell stays empty.
        has_value = false;
        break;
      case CellRecord::number:
      case CellRecord::currency:
        take(record.decimal, NumbersCell::Kind::number);
        apply_format(cell, record, lists.formats);
        break;
      case CellRecord::text:
        has_value = text_of(lists.strings, record.string_id, cell.text);
        cell.kind = NumbersCell::Kind::text;
        break;
      case CellRecord::rich_text:
        has_value = rich_text_of(lists.rich_texts, record.rich_id, cell.text);
        cell.kind = NumbersCell::Kind::text;
        break;
      case CellRecord::date:
        take(record.seconds, NumbersCell::Kind::date);
        break;
      case CellRecord::boolean:
        take(record.real, NumbersCell::Kind::boolean);
        cell.number = cell.number > 0 ? 1 : 0;
        break;
      case CellRecord::duration:
        take(record.real, NumbersCell::Kind::duration);
        break;
      default:
        note(where() + ": a cell of kind " + std::to_string(record.kind));
        return;
    }
    if (!has_value) {
      if (record.kind != CellRecord::empty && record.kind != CellRecord::error) {
        note(where() + ": a cell whose value is missing");
      }
      return;
    }
    if (++cells_ > NumbersReader::cell_limit) {
      throw IworkError::unsupported("it holds more than " +
                                    std::to_string(NumbersReader::cell_limit) + " cells");
    }
    text_bytes_ += cell.text.size();
    if (text_bytes_ > NumbersReader::text_limit) {
      throw IworkError::unsupported("its cells hold more than " +
                                    std::to_string(NumbersReader::text_limit >> 20) +
                                    " MB of text");
    }
    table.cells.push_back(std::move(cell));
  }

  static void apply_format(NumbersCell& cell, const CellRecord& record, const DataList& formats) {
    const auto id = record.currency_format_id ? record.currency_format_id : record.number_format_id;
    const auto* entry = id ? formats.find(*id) : nullptr;
    if (record.kind == CellRecord::currency) cell.kind = NumbersCell::Kind::currency;
    if (!entry || !entry->has_format()) return;
    const auto& format = entry->format();
    if (format.format_type() == currency_format) {
      cell.kind = NumbersCell::Kind::currency;
      cell.currency_code = format.currency_code();
    } else if (format.format_type() == percent_format) {
      cell.kind = NumbersCell::Kind::percent;
    } else {
      return;
    }
    if (format.has_decimal_places() && format.decimal_places() <= 15) {
      cell.decimal_places = static_cast<int>(format.decimal_places());
    }
  }

  static bool text_of(const DataList& list, std::optional<std::uint32_t> key, std::string& text) {
    const auto* entry = key ? list.find(*key) : nullptr;
    if (!entry || !entry->has_string()) return false;
    text = entry->string();
    return true;
  }

  bool rich_text_of(const DataList& list, std::optional<std::uint32_t> key, std::string& text) {
    const auto* entry = key ? list.find(*key) : nullptr;
    if (!entry || !entry->has_rich_text_payload()) return false;
    iwork::RichTextPayload payload;
    iwork::TextStorage storage;
    if (!parse(objects_.find(entry->rich_text_payload().identifier()), payload) ||
        !parse(objects_.find(payload.storage().identifier(), object_types::text_storage),
               storage) ||
        storage.text_size() == 0) {
      return false;
    }
    text = plain_text(storage.text(0));
    return true;
  }

  // Paragraph and line separators of the text model as line breaks.
  static std::string plain_text(std::string_view text) {
    static constexpr std::string_view paragraph = "\u2029", line = "\u2028";
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
      const auto next = text.substr(at, paragraph.size());
      if (next == paragraph || next == line) {
        plain += '\n';
        at += next.size();
      } else {
        plain += text[at++];
      }
    }
    while (!plain.empty() && plain.back() == '\n') plain.pop_back();
    return plain;
  }

  void read_merges(NumbersTable& table, const iwork::Reference& reference) {
    iwork::MergeRegionMap map;
    if (!reference.has_identifier() || !parse(objects_.find(reference.identifier()), map)) return;
    for (const auto& range : map.cell_range()) {
      const auto origin = range.origin().packed_data();
      const auto size = range.size().packed_data();
      NumbersMerge merge{origin & 0xffff, origin >> 16, size & 0xffff, size >> 16};
      if (merge.rows == 0 || merge.columns == 0 ||
          std::uint64_t{merge.row} + merge.rows > table.rows ||
          std::uint64_t{merge.column} + merge.columns > table.columns) {
        note("a merged range outside the table");
        continue;
      }
      table.merges.push_back(merge);
    }
  }

  const IworkObjects& objects_;
  NumbersDocument result_;
  std::unordered_set<std::uint64_t> visited_;
  std::size_t cells_ = 0;
  std::size_t text_bytes_ = 0;
};

}  // namespace

NumbersDocument NumbersReader::read(const IworkObjects& objects, const StopCheck& /*stop*/) {
  return Reading(objects).document();
}

NumbersDocument NumbersReader::read_file(const std::string& path, const StopCheck& stop) {
  const IworkPackage package(path);
  if (package.is_password_protected()) {
    throw IworkError::unsupported("it is protected by a password");
  }
  return read(IworkObjects(package), stop);
}

}  // namespace brivane
