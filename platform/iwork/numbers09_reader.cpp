#include "platform/iwork/numbers09_reader.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/iwork/gunzipped.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/numbers09_cells.h"
#include "platform/iwork/numbers09_formats.h"
#include "platform/iwork/numbers09_xml.h"
#include "platform/iwork/part_name.h"

namespace brivane {

namespace {

using namespace numbers09_xml;

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// A count in an sf attribute; none counts 0.
std::uint32_t count_of(const QXmlStreamReader& xml, QLatin1String name) {
  return unsigned_of(xml, sf, name).value_or(0);
}

// A sheet's tables hold their table model, or refer to one held elsewhere in the part (a sheet
// made from a template); models are therefore gathered wherever they stand and tables resolved
// once the whole part is read. A model is read once, however many tables name it.
class PartReader {
 public:
  PartReader(std::string_view text, const Numbers09Reader::StopCheck& stop)
      : xml_(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()))),
        stop_(stop) {}

  Numbers09Document read() {
    if (!xml_.readNextStartElement()) fail();
    if (!is(xml_, ls, QLatin1String("document"))) {
      throw IworkError::unsupported("its XML part is no Numbers document");
    }
    int depth = 1;
    std::size_t elements = 0;
    while (!xml_.atEnd()) {
      const auto token = xml_.readNext();
      if (token == QXmlStreamReader::StartElement) {
        if (stop_ && ++elements % elements_between_stop_checks == 0) stop_();
        ++depth;
        // The formats first: a cell takes the computed format that starts with it.
        formats_.start(xml_, depth);
        start(depth);
      } else if (token == QXmlStreamReader::EndElement) {
        end(depth);
        formats_.end(depth);
        --depth;
      }
    }
    if (xml_.hasError()) fail();
    return resolved();
  }

 private:
  static constexpr std::size_t elements_between_stop_checks = 4096;
  static constexpr auto none = std::numeric_limits<std::size_t>::max();

  // A table of a sheet: its model, by its index in models_, or by the index of the identifier it
  // names in references_.
  struct Table {
    std::size_t sheet = 0;
    std::size_t model = none;
    std::size_t reference = none;
  };

  // What a model's grid lists besides its declared size, and its cells.
  struct ModelContent {
    std::uint32_t listed_rows = 0;
    std::uint32_t listed_columns = 0;
    std::uint32_t rows_reached = 0;
    std::uint32_t columns_reached = 0;
    bool holds_content = false;
    // Those that hold a number, a date or a duration.
    std::vector<Numbers09Cells::Cell> cells;
  };

  void start(int depth) {
    if (depth == 2 && is(xml_, ls, QLatin1String("workspace-array"))) {
      array_depth_ = depth;
    } else if (array_depth_ && depth == array_depth_ + 1 &&
               is(xml_, ls, QLatin1String("workspace"))) {
      workspace_depth_ = depth;
      auto& sheet = document_.sheets.emplace_back();
      sheet.name =
          xml_.attributes().value(ls, QLatin1String("workspace-name")).toString().toStdString();
    } else if (workspace_depth_ && is(xml_, sf, QLatin1String("drawables"))) {
      drawables_depths_.push_back(depth);
    } else if (workspace_depth_ && is(xml_, sf, QLatin1String("tabular-info"))) {
      table_depth_ = depth;
      tables_.push_back({document_.sheets.size() - 1});
    } else if (table_depth_ && depth == table_depth_ + 1 &&
               is(xml_, sf, QLatin1String("tabular-model-ref"))) {
      const auto name =
          xml_.attributes().value(sfa, QLatin1String("IDREF")).toString().toStdString();
      const auto [at, is_new] = reference_indexes_.try_emplace(name, references_.size());
      if (is_new) references_.push_back(name);
      tables_.back().reference = at->second;
    }
    if (is(xml_, sf, QLatin1String("tabular-model"))) {
      start_model(depth);
    } else if (model_depth_ && depth == model_depth_ + 1 && is(xml_, sf, QLatin1String("grid"))) {
      grid_depth_ = depth;
      models_.back().rows = count_of(xml_, QLatin1String("numrows"));
      models_.back().columns = count_of(xml_, QLatin1String("numcols"));
    } else if (grid_depth_ && depth == grid_depth_ + 1 &&
               is(xml_, sf, QLatin1String("datasource"))) {
      cells_.emplace(depth, models_.back().rows, models_.back().columns);
    } else if (cells_) {
      cells_->start(xml_, depth, formats_.computed_count());
    } else if (grid_depth_ && depth == grid_depth_ + 2) {
      // The grid's lists of its rows and of its columns.
      if (is(xml_, sf, QLatin1String("grid-row"))) ++model_content_.back().listed_rows;
      if (is(xml_, sf, QLatin1String("grid-column"))) ++model_content_.back().listed_columns;
    }
    // Whatever else stands among a sheet's drawables is a drawing: a chart, a shape, a note.
    if (!drawables_depths_.empty() && depth == drawables_depths_.back() + 1 &&
        !is(xml_, sf, QLatin1String("tabular-info"))) {
      document_.sheets.back().has_drawings = true;
    }
  }

  void start_model(int depth) {
    // A model inside a model is none a sheet shows.
    if (model_depth_) fail("a table model holds another");
    model_depth_ = depth;
    model_content_.emplace_back();
    auto& model = models_.emplace_back();
    model.name = xml_.attributes().value(sf, QLatin1String("name")).toString().toStdString();
    model.header_rows = count_of(xml_, QLatin1String("num-header-rows"));
    model.footer_rows = count_of(xml_, QLatin1String("num-footer-rows"));
    model.header_columns = count_of(xml_, QLatin1String("num-header-columns"));
    const auto id = xml_.attributes().value(sfa, QLatin1String("ID")).toString().toStdString();
    if (!id.empty() && !model_ids_.emplace(id, models_.size() - 1).second) {
      fail("two table models have the same identifier");
    }
    if (table_depth_ && depth == table_depth_ + 1) tables_.back().model = models_.size() - 1;
  }

  void end(int depth) {
    if (cells_ && depth == grid_depth_ + 1) {
      auto& content = model_content_.back();
      content.cells = cells_->take();
      content.rows_reached = cells_->rows_reached();
      content.columns_reached = cells_->columns_reached();
      content.holds_content = cells_->holds_content();
      cells_.reset();
    } else if (cells_) {
      cells_->end(depth);
    }
    if (depth == grid_depth_) end_grid();
    if (depth == model_depth_) model_depth_ = 0;
    if (depth == table_depth_) table_depth_ = 0;
    if (!drawables_depths_.empty() && depth == drawables_depths_.back()) {
      drawables_depths_.pop_back();
    }
    if (depth == workspace_depth_) workspace_depth_ = 0;
    if (depth == array_depth_) array_depth_ = 0;
  }

  // A size the grid declares past what it lists and what its cells reach holds nothing more: the
  // table is as large as what it holds.
  void end_grid() {
    grid_depth_ = 0;
    auto& model = models_.back();
    const auto& content = model_content_.back();
    model.rows = std::min(model.rows, std::max(content.listed_rows, content.rows_reached));
    model.columns =
        std::min(model.columns, std::max(content.listed_columns, content.columns_reached));
  }

  Numbers09Document resolved() {
    std::vector<std::shared_ptr<const std::vector<Numbers09Format>>> formats(models_.size());
    for (const auto& table : tables_) {
      auto model = table.model;
      if (model == none) {
        const auto found = table.reference == none ? model_ids_.end()
                                                   : model_ids_.find(references_[table.reference]);
        if (found == model_ids_.end()) fail("a table has no table model");
        model = found->second;
        // The office's import reads such a table as an empty sheet, so its cells would be lost.
        if (model_content_[model].holds_content) {
          throw IworkError::lost_in_import(
              "its table " + quoted(models_[model].name) + " on the sheet " +
              quoted(document_.sheets[table.sheet].name) +
              " shows a table kept elsewhere in the document, which LibreOffice reads as an "
              "empty sheet");
        }
      }
      if (!formats[model]) {
        formats[model] = std::make_shared<const std::vector<Numbers09Format>>(
            formats_of(model_content_[model].cells));
      }
      auto& resolved = document_.sheets[table.sheet].tables.emplace_back(models_[model]);
      resolved.formats = formats[model];
    }
    return std::move(document_);
  }

  // The cells by how they show, in the order of their first cells.
  std::vector<Numbers09Format> formats_of(const std::vector<Numbers09Cells::Cell>& cells) const {
    std::vector<Numbers09Format> formats;
    std::map<std::pair<std::string, std::string>, std::size_t> found;
    std::size_t lost = 0;
    for (const auto& cell : cells) {
      if (!cell.place) {
        ++lost;
        continue;
      }
      auto shown = formats_.shown(cell);
      const auto [at, is_new] = found.try_emplace({shown.code, shown.unknown}, formats.size());
      if (is_new) formats.push_back({std::move(shown.code), std::move(shown.unknown), {}});
      formats[at->second].cells.push_back({cell.place->first, cell.place->second, cell.value});
    }
    if (lost > 0) {
      formats.push_back({{},
                         std::to_string(lost) +
                             " cells stand outside its rows and columns, or where its list of "
                             "cells cannot be followed",
                         {}});
    }
    return formats;
  }

  [[noreturn]] void fail(std::string why = {}) const {
    if (why.empty()) why = xml_.errorString().toStdString();
    while (!why.empty() && why.back() == '.') why.pop_back();
    throw IworkError::damaged("its XML part cannot be read: " + why);
  }

  QXmlStreamReader xml_;
  const Numbers09Reader::StopCheck& stop_;
  Numbers09Document document_;
  std::vector<Numbers09Table> models_;
  std::vector<ModelContent> model_content_;  // by the model's index
  std::map<std::string, std::size_t> model_ids_;
  // The identifiers tables name their models by, each once.
  std::vector<std::string> references_;
  std::unordered_map<std::string, std::size_t> reference_indexes_;
  std::vector<Table> tables_;
  Numbers09Formats formats_;
  std::optional<Numbers09Cells> cells_;  // of the datasource being read
  int array_depth_ = 0;
  int workspace_depth_ = 0;
  int table_depth_ = 0;
  int model_depth_ = 0;
  int grid_depth_ = 0;
  std::vector<int> drawables_depths_;
};

}  // namespace

std::optional<Numbers09Document> Numbers09Reader::read(const IworkPackage& package,
                                                       const StopCheck& stop) {
  const auto name = package.xml_part();
  if (name.empty()) return std::nullopt;
  auto xml = package.read(name);
  if (ends_with(name, ".gz")) xml = gunzipped(xml, IworkPackage::part_limit);
  if (stop) stop();
  return read_xml(xml, stop);
}

Numbers09Document Numbers09Reader::read_xml(std::string_view xml, const StopCheck& stop) {
  return PartReader(xml, stop).read();
}

}  // namespace brivane
