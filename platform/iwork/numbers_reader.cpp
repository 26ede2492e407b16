#include "platform/iwork/numbers_reader.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/iwork/archived_message.h"
#include "platform/iwork/cell_record.h"
#include "platform/iwork/document_formats.h"
#include "platform/iwork/iwork_archives.pb.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/number_format.h"
#include "platform/iwork/object_types.h"
#include "platform/iwork/shown_row_order.h"

namespace brivane {

namespace {

constexpr std::uint32_t default_tile_size = 256;
// The stop check is called after this many cell places.
constexpr std::size_t places_between_stop_checks = 4096;
constexpr std::size_t cells_per_part = 65536;

// Syntax-tree nodes: a reference that no longer leads anywhere, and a range of rows and columns.
constexpr std::uint32_t reference_error_node = 30;
constexpr std::uint32_t reference_error_with_uids_node = 46;
constexpr std::uint32_t colon_tract_node = 67;
// A range written as its two corner cells: two cell references, then the colon between them.
constexpr std::uint32_t colon_node = 29;
constexpr std::uint32_t cell_reference_node = 36;

// The error kinds the calculation engine records for a cell; empty for one we do not know.
std::string error_text(std::uint32_t flavor) {
  switch (flavor) {
    case 2:  // a reference to a deleted cell
    case 3:  // a formula that refers to itself
      return "#REF!";
    case 4:  // a function the engine does not know
      return "#NAME?";
    default:
      return {};
  }
}

// One of a table's lists (strings, rich texts, formats), by key.
class DataList {
 public:
  DataList(const IworkObjects& objects, const iwork::Reference& reference) {
    if (!reference.has_identifier()) return;
    const auto* object = objects.find(reference.identifier());
    // Missing while a stream could not be read: its strings or formats may have been there.
    if (!object && objects.unreadable_streams() > 0) {
      throw IworkError::damaged("one of its object streams is damaged");
    }
    if (!object || object->type != object_types::data_list || !parse(object, list_)) return;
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
  Reading(const IworkObjects& objects, const NumbersReader::StopCheck& stop)
      : objects_(objects), stop_(stop) {}

  NumbersDocument document() {
    iwork::SpreadsheetDocument root;
    const auto* root_found = root_object();
    if (!root_found && objects_.unreadable_streams() > 0) {
      throw IworkError::damaged("one of its object streams is damaged");
    }
    if (!parse(root_found, root)) {
      throw IworkError::unsupported("it is not a spreadsheet of the object-stream generation");
    }
    formats_ = std::make_unique<DocumentFormats>(objects_, root);
    for (const auto& reference : root.sheets()) {
      iwork::Sheet sheet;
      if (!first_visit(reference) ||
          !parse(needed(reference.identifier(), object_types::sheet), sheet)) {
        // Holds no values of its own: passed over without a note, since the notes name the
        // places whose values could not be read.
        continue;
      }
      result_.sheets.push_back({sheet.name(), {}});
      // The tables in the order the sheet lists its drawables, which is how Numbers shows them.
      for (const auto& drawable : sheet.drawable_infos()) {
        iwork::TableInfo info;
        // Drawables other than tables (charts, pictures, text boxes) hold no cells.
        if (!parse(needed(drawable.identifier(), object_types::table_info), info)) continue;
        read_table(drawable.identifier(), info);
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

  // The object, when it has the given type. An object that is missing while some stream could
  // not be read may have been in that stream: the tables would lose what it holds.
  const IwaObject* needed(std::uint64_t identifier, std::uint32_t type) const {
    const auto* object = present(identifier);
    return object && object->type == type ? object : nullptr;
  }

  // The object, of whatever type, on the same terms.
  const IwaObject* present(std::uint64_t identifier) const {
    const auto* object = objects_.find(identifier);
    if (!object && objects_.unreadable_streams() > 0) {
      throw IworkError::damaged("one of its object streams is damaged");
    }
    return object;
  }

  void check_stop() {
    if (stop_ && ++places_ % places_between_stop_checks == 0) stop_();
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
    if (line == last_note_) return;
    ++result_.skipped_count;
    if (result_.skipped.size() < NumbersDocument::skipped_note_limit)
      result_.skipped.push_back(line);
    last_note_ = std::move(line);
  }

  // A text cell whose text the document does not hold: read as the empty text it shows, and
  // told, since no value is lost.
  void note_empty_text(const std::string& where) {
    ++result_.empty_texts_count;
    if (result_.empty_texts.size() < NumbersDocument::skipped_note_limit) {
      result_.empty_texts.push_back(place() + ", " + where +
                                    ": a text the document does not hold, read as empty");
    }
  }

  void read_table(std::uint64_t info_identifier, const iwork::TableInfo& info) {
    const auto& reference = info.table_model();
    iwork::TableModel model;
    if (!first_visit(reference) ||
        !parse(needed(reference.identifier(), object_types::table_model), model)) {
      return;
    }
    table_owners_ = {info_identifier, reference.identifier()};
    errors_.reset();
    known_formats_.clear();
    legacy_values_ = 0;
    auto& table = result_.sheets.back().tables.emplace_back();
    table.name = model.table_name();
    table.rows = model.number_of_rows();
    table.columns = model.number_of_columns();
    shown_rows_ = ShownRowOrder::of_table(
        info, model, table.rows,
        [this](const iwork::Reference& object, std::uint32_t type) {
          return object.has_identifier() ? needed(object.identifier(), type) : nullptr;
        },
        stop_);
    const auto& store = model.data_store();
    const DataList strings(objects_, store.string_table());
    const DataList rich_texts(objects_, store.rich_text_table());
    const DataList formats(objects_, store.format_table());
    const DataList formulas(objects_, store.formula_table());
    const auto tile_size =
        store.tiles().has_tile_size() ? store.tiles().tile_size() : default_tile_size;
    for (const auto& entry : store.tiles().tiles()) {
      iwork::Tile tile;
      check_stop();
      // A tile listed twice was read the first time.
      if (!first_visit(entry.tile())) continue;
      if (!parse(needed(entry.tile().identifier(), object_types::tile), tile)) {
        note("a tile reference that leads to no tile");
        continue;
      }
      for (const auto& row : tile.row_infos()) {
        const auto index = std::uint64_t{entry.tile_id()} * tile_size + row.tile_row_index();
        read_row(table, index, row, {strings, rich_texts, formats, formulas});
      }
    }
    gather_cells(table);
    // Tiles and rows come in order in the documents Numbers writes, and a grouped table's rows
    // are placed as shown while gathered: sorted only when not.
    const auto before = [](const NumbersCell& a, const NumbersCell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (stop_) stop_();
    if (!std::is_sorted(table.cells.begin(), table.cells.end(), before)) {
      std::sort(table.cells.begin(), table.cells.end(), before);
      if (stop_) stop_();
    }
    // Numbers 13 and later keep the older row form only as empty placeholders, which is all
    // the office's own import reads: a table of values with none there is ours alone to read.
    if (!table.cells.empty() && legacy_values_ == 0) result_.needs_own_reading = true;
    read_merges(table, store.merge_region_map());
    read_merge_owner(table, model.merge_owner());
  }

  struct Lists {
    const DataList& strings;
    const DataList& rich_texts;
    const DataList& formats;
    const DataList& formulas;
  };

  void read_row(NumbersTable& table, std::uint64_t row, const iwork::TileRowInfo& info,
                const Lists& lists) {
    count_legacy_values(info);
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
      check_stop();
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

  // Records of the older row form that hold something: a kind other than empty in their second
  // byte.
  void count_legacy_values(const iwork::TileRowInfo& info) {
    const auto& buffer = info.cell_storage_buffer_pre_bnc();
    const auto& offsets = info.cell_offsets_pre_bnc();
    for (std::size_t at = 0; at + 1 < offsets.size(); at += 2) {
      const auto offset =
          static_cast<std::size_t>(static_cast<unsigned char>(offsets[at]) |
                                   static_cast<unsigned char>(offsets[at + 1]) << 8);
      if (offset == 0xffff || offset + 1 >= buffer.size()) continue;
      if (buffer[offset + 1] != 0) ++legacy_values_;
    }
  }

  void read_cell(NumbersTable& table, std::uint32_t row, std::uint32_t column,
                 std::string_view bytes, const Lists& lists) {
    // The cell stands, and is told of, in its row's shown place; what the document keeps by
    // cell (its recorded errors) is found by the stored one.
    const auto shown_row = shown_rows_(row);
    const auto where = [&] {
      return "row " + std::to_string(shown_row + 1) + ", column " + std::to_string(column + 1);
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
    cell.row = shown_row;
    cell.column = column;
    bool has_value = true;
    const auto take = [&](std::optional<double> value, NumbersCell::Kind kind) {
      has_value = value.has_value();
      cell.number = value.value_or(0);
      cell.kind = kind;
    };
    switch (record.kind) {
      case CellRecord::empty:
        has_value = false;
        break;
      case CellRecord::error:
        // What the document shows is an error, so an error it stays, never a blank.
        cell.kind = NumbersCell::Kind::error;
        cell.text = error_of(row, column, record, lists.formulas);
        break;
      case CellRecord::number:
      case CellRecord::currency:
        take(record.decimal, NumbersCell::Kind::number);
        apply_format(cell, record, lists.formats);
        break;
      case CellRecord::text:
      case CellRecord::rich_text:
        cell.kind = NumbersCell::Kind::text;
        if (!(record.kind == CellRecord::text
                  ? text_of(lists.strings, record.string_id, cell.text)
                  : rich_text_of(lists.rich_texts, record.rich_id, cell.text))) {
          note_empty_text(where());
        }
        // Empty text shows nothing: an empty cell.
        if (cell.text.empty()) return;
        // A plain text may have a custom text format (fixed text around it).
        if (record.kind == CellRecord::text) apply_format(cell, record, lists.formats);
        break;
      case CellRecord::date:
        take(record.seconds, NumbersCell::Kind::date);
        apply_format(cell, record, lists.formats);
        break;
      case CellRecord::boolean:
        take(record.real, NumbersCell::Kind::boolean);
        cell.number = cell.number > 0 ? 1 : 0;
        break;
      case CellRecord::duration:
        take(record.real, NumbersCell::Kind::duration);
        apply_format(cell, record, lists.formats);
        break;
      default:
        note(where() + ": a cell of kind " + std::to_string(record.kind));
        return;
    }
    if (!has_value) {
      if (record.kind != CellRecord::empty) note(where() + ": a cell whose value is missing");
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
    // Gathered in parts of fixed size: one vector growing to millions of cells would copy them
    // all at once each time it grows, with no stop check in between.
    if (parts_.empty() || parts_.back().size() == cells_per_part) {
      parts_.emplace_back().reserve(cells_per_part);
    }
    parts_.back().push_back(std::move(cell));
  }

  // The parts, moved into the table in one allocation of the right size. A grouped table's cells
  // go each to its row's shown place as they come, the cells of a row in their order, so that
  // none of its cells need sorting.
  void gather_cells(NumbersTable& table) {
    std::size_t total = 0;
    for (const auto& part : parts_) total += part.size();
    std::vector<std::size_t> row_starts;
    if (shown_rows_.is_stored()) {
      table.cells.reserve(total);
    } else {
      row_starts.assign(std::size_t{table.rows} + 1, 0);
      for (const auto& part : parts_) {
        for (const auto& cell : part) ++row_starts[cell.row + 1];
      }
      std::partial_sum(row_starts.begin(), row_starts.end(), row_starts.begin());
      table.cells.resize(total);
    }
    for (auto& part : parts_) {
      if (stop_) stop_();
      if (row_starts.empty()) {
        std::move(part.begin(), part.end(), std::back_inserter(table.cells));
      } else {
        for (auto& cell : part) table.cells[row_starts[cell.row]++] = std::move(cell);
      }
      std::vector<NumbersCell>().swap(part);
    }
    parts_.clear();
  }

  struct KnownFormat {
    bool found = false;
    NumberFormat format;
    std::string code;
  };

  // The format that goes with the value's kind, as a spreadsheet code; currency and
  // percentage formats make the cell of that kind.
  void apply_format(NumbersCell& cell, const CellRecord& record, const DataList& formats) {
    std::optional<std::uint32_t> id;
    switch (cell.kind) {
      case NumbersCell::Kind::date:
        id = record.date_format_id;
        break;
      case NumbersCell::Kind::duration:
        id = record.duration_format_id;
        break;
      case NumbersCell::Kind::text:
        id = record.text_format_id;
        break;
      default:
        // A currency cell shows its currency format: a number format it keeps from before (a
        // percentage, say) is not what it shows.
        id = record.kind == CellRecord::currency ? record.currency_format_id
             : record.number_format_id           ? record.number_format_id
                                                 : record.currency_format_id;
        break;
    }
    if (record.kind == CellRecord::currency) cell.kind = NumbersCell::Kind::currency;
    const auto* known = id ? known_format(*id, formats) : nullptr;
    // A format of another kind of value is not what the cell shows: it keeps its kind's own.
    if (!known || !shows_kind(known->format, cell.kind)) return;
    const auto& format = known->format;
    if (cell.kind == NumbersCell::Kind::number || cell.kind == NumbersCell::Kind::currency) {
      if (format.type == NumberFormat::currency || format.type == NumberFormat::custom_currency) {
        cell.kind = NumbersCell::Kind::currency;
      } else if (format.type == NumberFormat::percent) {
        cell.kind = NumbersCell::Kind::percent;
      }
    }
    cell.format_code =
        code_depends_on_value(format) ? spreadsheet_format_code(format, cell.number) : known->code;
  }

  const KnownFormat* known_format(std::uint32_t id, const DataList& formats) {
    auto [known, added] = known_formats_.try_emplace(id);
    if (added) {
      const auto* entry = formats.find(id);
      if (entry && entry->has_format()) {
        known->second = {true, formats_->read(entry->format()), {}};
        known->second.code = spreadsheet_format_code(known->second.format);
      }
    }
    return known->second.found ? &known->second : nullptr;
  }

  // The error a formula cell shows: as the calculation engine recorded it, or a reference that
  // leads nowhere in the formula itself; empty where the file does not say which.
  std::string error_of(std::uint32_t row, std::uint32_t column, const CellRecord& record,
                       const DataList& formulas) {
    if (!errors_) errors_ = recorded_errors();
    if (const auto found = errors_->find(std::uint64_t{row} << 32 | column);
        found != errors_->end()) {
      return error_text(found->second);
    }
    const auto* entry = record.formula_id ? formulas.find(*record.formula_id) : nullptr;
    if (entry && entry->has_formula()) {
      for (const auto& node : entry->formula().nodes().node()) {
        if (node.type() == reference_error_node || node.type() == reference_error_with_uids_node) {
          return "#REF!";
        }
      }
    }
    return {};
  }

  // The errors the calculation engine recorded for the current table's cells, by row << 32 |
  // column.
  std::unordered_map<std::uint64_t, std::uint32_t> recorded_errors() const {
    std::unordered_map<std::uint64_t, std::uint32_t> errors;
    const auto add = [&](const iwork::Reference& owner, const iwork::CellErrors& cell_errors) {
      if (owner.identifier() != table_owners_.first && owner.identifier() != table_owners_.second) {
        return;
      }
      for (const auto& error : cell_errors.errors()) {
        const auto& at = error.coordinate();
        const auto row = at.has_row() ? at.row() : at.packed_data() & 0xffff;
        const auto column = at.has_column() ? at.column() : at.packed_data() >> 16;
        errors.emplace(std::uint64_t{row} << 32 | column, error.error_flavor());
      }
    };
    const auto& all = objects_.all();
    const auto engine_object = std::find_if(all.begin(), all.end(), [](const IwaObject& o) {
      return o.type == object_types::calculation_engine;
    });
    iwork::CalculationEngine engine;
    if (engine_object == all.end() || !parse(&*engine_object, engine)) return errors;
    const auto& tracker = engine.dependency_tracker();
    for (const auto& info : tracker.formula_owner_info())
      add(info.formula_owner(), info.cell_errors());
    for (const auto& reference : tracker.formula_owner_dependencies()) {
      iwork::FormulaOwnerDependencies dependencies;
      if (parse(objects_.find(reference.identifier(), object_types::formula_owner_dependencies),
                dependencies)) {
        add(dependencies.formula_owner(), dependencies.cell_errors());
      }
    }
    return errors;
  }

  // A text cell's text; false, leaving it empty, where the document does not hold it (Numbers
  // drops the list entry of a text that was emptied but keeps the cell's key to it). The cell
  // then shows nothing, as an empty text.
  static bool text_of(const DataList& list, std::optional<std::uint32_t> key, std::string& text) {
    const auto* entry = key ? list.find(*key) : nullptr;
    text = entry ? entry->string() : std::string();
    return entry != nullptr;
  }

  bool rich_text_of(const DataList& list, std::optional<std::uint32_t> key, std::string& text) {
    const auto* entry = key ? list.find(*key) : nullptr;
    if (!entry || !entry->has_rich_text_payload()) return false;
    iwork::RichTextPayload payload;
    iwork::TextStorage storage;
    // A text whose objects are missing while a stream could not be read may have been in that
    // stream: that is damage, not an empty text.
    if (!parse(present(entry->rich_text_payload().identifier()), payload) ||
        !parse(needed(payload.storage().identifier(), object_types::text_storage), storage) ||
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
        continue;  // the cells' values are all there; only their layout is not
      }
      add_merge(table, merge);
    }
  }

  // Merged ranges as Numbers 10 and later keep them: each a formula of one range, a range node
  // (Numbers 13 and later) or the range's two corner cells.
  void read_merge_owner(NumbersTable& table, const iwork::MergeOwner& owner) {
    for (const auto& pair : owner.formula_store().formulas()) {
      const auto range = merged_range(pair.formula());
      // Where it is not one range inside the table, the cells' values are all there; only their
      // layout is not.
      if (!range || range->last_row < range->first_row ||
          range->last_column < range->first_column || range->last_row >= table.rows ||
          range->last_column >= table.columns) {
        continue;
      }
      add_merge(table, {static_cast<std::uint32_t>(range->first_row),
                        static_cast<std::uint32_t>(range->first_column),
                        static_cast<std::uint32_t>(range->last_row - range->first_row + 1),
                        static_cast<std::uint32_t>(range->last_column - range->first_column + 1)});
    }
  }

  struct Range {
    std::int64_t first_row, first_column, last_row, last_column;
  };

  static std::optional<Range> merged_range(const iwork::Formula& formula) {
    const auto& nodes = formula.nodes().node();
    if (nodes.empty()) return std::nullopt;
    if (nodes[0].type() == colon_tract_node) {
      const auto& tract = nodes[0].colon_tract();
      if (tract.absolute_row_size() != 1 || tract.absolute_column_size() != 1) return std::nullopt;
      const auto span = [](const iwork::ColonTract::Span& s) {
        return std::pair<std::int64_t, std::int64_t>{s.begin(), s.has_end() ? s.end() : s.begin()};
      };
      const auto [first_row, last_row] = span(tract.absolute_row(0));
      const auto [first_column, last_column] = span(tract.absolute_column(0));
      return Range{first_row, first_column, last_row, last_column};
    }
    if (nodes.size() < 3 || nodes[0].type() != cell_reference_node ||
        nodes[1].type() != cell_reference_node || nodes[2].type() != colon_node) {
      return std::nullopt;
    }
    // A relative part counts from the formula's own cell.
    const auto at = [](const iwork::CellReferencePart& part, std::uint32_t host) {
      return std::int64_t{part.index()} + (part.absolute() ? 0 : std::int64_t{host});
    };
    const auto row = [&](const iwork::FormulaNode& node) {
      return at(node.row(), formula.host_row());
    };
    const auto column = [&](const iwork::FormulaNode& node) {
      return at(node.column(), formula.host_column());
    };
    const Range range{row(nodes[0]), column(nodes[0]), row(nodes[1]), column(nodes[1])};
    if (range.first_row < 0 || range.first_column < 0) return std::nullopt;
    return range;
  }

  void add_merge(NumbersTable& table, NumbersMerge merge) {
    if (merge.rows == 1 && merge.columns == 1) return;
    // Rows not shown together cannot stay merged: their values are all there, only their layout
    // is not.
    if (!shown_rows_.keeps_together(merge.row, merge.rows)) return;
    merge.row = shown_rows_(merge.row);
    const auto same = [&](const NumbersMerge& m) {
      return m.row == merge.row && m.column == merge.column;
    };
    if (std::none_of(table.merges.begin(), table.merges.end(), same)) table.merges.push_back(merge);
  }

  const IworkObjects& objects_;
  const NumbersReader::StopCheck& stop_;
  std::pair<std::uint64_t, std::uint64_t> table_owners_;
  ShownRowOrder shown_rows_;
  std::optional<std::unordered_map<std::uint64_t, std::uint32_t>> errors_;
  // The current table's formats by their key, each read and turned into a code once.
  std::unordered_map<std::uint32_t, KnownFormat> known_formats_;
  std::size_t legacy_values_ = 0;
  std::size_t places_ = 0;
  std::vector<std::vector<NumbersCell>> parts_;
  std::string last_note_;
  NumbersDocument result_;
  std::unique_ptr<DocumentFormats> formats_;
  std::unordered_set<std::uint64_t> visited_;
  std::size_t cells_ = 0;
  std::size_t text_bytes_ = 0;
};

}  // namespace

NumbersDocument NumbersReader::read(const IworkObjects& objects, const StopCheck& stop) {
  return Reading(objects, stop).document();
}

NumbersDocument NumbersReader::read_file(const std::string& path, const StopCheck& stop) {
  const IworkPackage package(path);
  if (package.is_password_protected()) {
    throw IworkError::unsupported("it is protected by a password");
  }
  return read(IworkObjects(package, stop), stop);
}

}  // namespace brivane
