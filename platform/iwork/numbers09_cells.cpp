#include "platform/iwork/numbers09_cells.h"

#include <QXmlStreamReader>

#include <algorithm>

#include "platform/iwork/numbers09_xml.h"

namespace brivane {

namespace {

using namespace numbers09_xml;
using Kind = Numbers09Cells::Cell::Kind;

double number_of(const QXmlStreamReader& xml, QLatin1String name) {
  bool ok = false;
  const auto number = attribute(xml, sf, name).toDouble(&ok);
  return ok ? number : 0;
}

// A value cell (sf:n, sf:d, sf:du, and a formula's sf:rn and sf:rd) as its element says.
bool read_value(const QXmlStreamReader& xml, Numbers09Cells::Cell& cell) {
  if (is(xml, sf, QLatin1String("n")) || is(xml, sf, QLatin1String("rn"))) {
    cell.kind = Kind::number;
    cell.value = number_of(xml, QLatin1String("v"));
  } else if (is(xml, sf, QLatin1String("d")) || is(xml, sf, QLatin1String("rd"))) {
    cell.kind = Kind::date;
    cell.value = number_of(xml, QLatin1String("cell-date"));
  } else if (is(xml, sf, QLatin1String("du"))) {
    cell.kind = Kind::duration;
    cell.value = number_of(xml, QLatin1String("du"));
  } else {
    return false;
  }
  return true;
}

}  // namespace

Numbers09Cells::Numbers09Cells(int depth, std::uint32_t rows, std::uint32_t columns)
    : depth_(depth), rows_(rows), columns_(columns) {}

void Numbers09Cells::start(const QXmlStreamReader& xml, int depth, std::size_t computed_count) {
  if (depth == depth_ + 1) {
    start_cell(xml);
    return;
  }
  if (!cell_depth_) return;
  if (choices_depth_) {
    // An item of a pop-up menu, which the menu shows when chosen.
    if (depth == choices_depth_ + 1) {
      Cell item;
      read_value(xml, item);
      choices_.emplace_back(text_attribute(xml, sfa, QLatin1String("ID")), item);
    }
    return;
  }
  if (depth == cell_depth_ + 1 && is(xml, sf, QLatin1String("r"))) {
    result_depth_ = depth;
  } else if (result_depth_ && depth == result_depth_ + 1) {
    read_value(xml, cell_);
  } else if (depth == cell_depth_ + 1 && is(xml, sf, QLatin1String("menu-choices"))) {
    choices_depth_ = depth;
  } else if (depth == cell_depth_ + 1 && is(xml, sf, QLatin1String("proxied-cell-ref"))) {
    const auto chosen = text_attribute(xml, sfa, QLatin1String("IDREF"));
    const auto item = std::find_if(choices_.begin(), choices_.end(),
                                   [&](const auto& choice) { return choice.first == chosen; });
    if (item != choices_.end()) {
      cell_.kind = item->second.kind;
      cell_.value = item->second.value;
    }
  } else if (is(xml, sf, QLatin1String("cf"))) {
    cell_.computed = computed_count - 1;
  } else if (is(xml, sf, QLatin1String("cf-ref"))) {
    cell_.computed_reference = text_attribute(xml, sfa, QLatin1String("IDREF"));
  }
}

void Numbers09Cells::end(int depth) {
  if (depth == choices_depth_) choices_depth_ = 0;
  if (depth == result_depth_) result_depth_ = 0;
  if (depth != cell_depth_) return;
  cell_depth_ = 0;
  choices_.clear();
  if (cell_.kind != Kind::other) cells_.push_back(std::move(cell_));
}

void Numbers09Cells::start_cell(const QXmlStreamReader& xml) {
  move(xml);
  cell_ = {};
  cell_depth_ = depth_ + 1;
  read_value(xml, cell_);
  cell_.style = text_attribute(xml, sf, QLatin1String("s"));
  holds_content_ = holds_content_ || !is(xml, sf, QLatin1String("g"));
  if (!is_lost_ && row_ >= 0 && row_ < rows_ && column_ >= 0 && column_ < columns_) {
    cell_.place = {static_cast<std::uint32_t>(row_), static_cast<std::uint32_t>(column_)};
    rows_reached_ = std::max(rows_reached_, row_ + 1);
    columns_reached_ = std::max(columns_reached_, column_ + 1);
  }
}

void Numbers09Cells::move(const QXmlStreamReader& xml) {
  const auto step = attribute(xml, sf, QLatin1String("ct"));
  const bool first = is_first_;
  is_first_ = false;
  if (step.isEmpty()) {
    if (first) {
      column_ = 0;
    } else if (++column_ >= columns_) {
      column_ = 0;
      ++row_;
    }
    return;
  }
  bool ok = false;
  const auto offset = step.toInt(&ok);
  if (!ok) {
    is_lost_ = true;
    return;
  }
  // Rows rounded down, so that the columns' part stays within a signed byte.
  const auto shifted = static_cast<std::int64_t>(offset) + 128;
  const auto rows = shifted / 256 - (shifted % 256 < 0 ? 1 : 0);
  if (first) column_ = 0;
  row_ += rows;
  column_ += offset - rows * 256;
}

}  // namespace brivane
