#include "platform/iwork/iwork_content_probe.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/iwork/gunzipped.h"
#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/iwork_archives.pb.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/object_types.h"
#include "platform/iwork/part_name.h"
#include "platform/iwork/visible_text.h"

namespace brivane {

namespace {

using Content = IworkContentProbe::Content;

// Streams of styles, templates and bookkeeping: text there is not the document's content.
bool is_content_stream(std::string_view name) {
  static constexpr std::array<std::string_view, 9> apart{
      "DocumentStylesheet", "ThemeStylesheet", "Metadata",
      "DocumentMetadata",   "ViewState",       "AnnotationAuthorStorage",
      "CalculationEngine",  "MasterSlide",     "Template"};
  const auto base = base_name(name);
  return std::none_of(apart.begin(), apart.end(), [&](std::string_view prefix) {
    return base.substr(0, prefix.size()) == prefix &&
           (base.size() == prefix.size() + 4 || base[prefix.size()] == '-' ||
            base[prefix.size()] == '.');
  });
}

template <class Message>
bool parse(const IwaObject& object, Message& message) {
  return message.ParseFromArray(object.message.data(), static_cast<int>(object.message.size()));
}

bool storage_has_text(const IwaObject& object) {
  iwork::TextStorage storage;
  if (!parse(object, storage)) return false;
  return std::any_of(storage.text().begin(), storage.text().end(),
                     [](const std::string& text) { return has_visible_text(text); });
}

// One row of a tile: cells stored one after another, found by a table of 16-bit offsets
// (0xffff: no cell; in "wide" rows counted in units of four bytes). A cell starts with its
// layout version and its value type (0: empty).
bool row_part_has_cell(std::string_view cells, std::string_view offsets, bool wide) {
  for (std::size_t i = 0; i + 1 < offsets.size(); i += 2) {
    std::size_t offset = static_cast<unsigned char>(offsets[i]) |
                         static_cast<std::size_t>(static_cast<unsigned char>(offsets[i + 1])) << 8;
    if (offset == 0xffff) continue;
    if (wide) offset *= 4;
    if (offset >= cells.size()) continue;
    // The value type: the second byte from version 4 on, the third in version 3.
    const auto version = static_cast<unsigned char>(cells[offset]);
    const std::size_t type_at = version >= 4 ? 1 : version == 3 ? 2 : 0;
    if (type_at != 0 && offset + type_at < cells.size() && cells[offset + type_at] != 0) {
      return true;
    }
  }
  return false;
}

bool tile_has_cell(const IwaObject& object) {
  iwork::Tile tile;
  if (!parse(object, tile)) return false;
  // The row keeps its cells in an older layout or a newer one.
  return std::any_of(tile.row_infos().begin(), tile.row_infos().end(), [](const auto& row) {
    return row_part_has_cell(row.cell_storage_buffer_pre_bnc(), row.cell_offsets_pre_bnc(),
                             false) ||
           row_part_has_cell(row.cell_storage_buffer(), row.cell_offsets(), row.has_wide_offsets());
  });
}

bool object_is_content(const IwaObject& object, ApplicationFamily family) {
  if (object.type == object_types::tile) return tile_has_cell(object);
  if (family == ApplicationFamily::spreadsheet) return false;
  if (object.type == object_types::image) return true;
  return object.type == object_types::text_storage && storage_has_text(object);
}

// The '09 generation: cells are elements of their value's kind (formulas and check boxes alone
// are a template's furniture, not content); text sits in paragraphs. Prototypes, styles, masters
// and themes are the template, not the document.
bool xml_has_content(std::string_view xml, ApplicationFamily family) {
  static constexpr std::array<std::string_view, 4> value_cells{"sf:n", "sf:t", "sf:d", "sf:du"};
  static constexpr std::array<std::string_view, 6> template_parts{
      "sl:section-prototypes", "sl:stylesheet",  "key:stylesheet",
      "key:master-slides",     "key:theme-list", "ls:stylesheet"};
  const auto is_one_of = [](const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  int paragraph_depth = 0;
  int template_depth = 0;
  std::size_t at = 0;
  while (at < xml.size()) {
    const auto open = xml.find('<', at);
    if (paragraph_depth > 0 && template_depth == 0 && has_visible_text(xml.substr(at, open - at))) {
      return true;
    }
    if (open == std::string_view::npos) break;
    const auto close = xml.find('>', open);
    if (close == std::string_view::npos) break;
    const auto tag = xml.substr(open + 1, close - open - 1);
    at = close + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!' || tag.back() == '/') {
      if (!tag.empty() && tag.back() == '/' && template_depth == 0 &&
          family == ApplicationFamily::spreadsheet &&
          is_one_of(value_cells, tag.substr(0, tag.find_first_of(" \t\r\n/")))) {
        return true;
      }
      continue;
    }
    const bool closing = tag[0] == '/';
    const auto name = closing ? tag.substr(1) : tag.substr(0, tag.find_first_of(" \t\r\n"));
    const int step = closing ? -1 : 1;
    if (is_one_of(template_parts, name)) template_depth += step;
    if (template_depth > 0) continue;
    if (family == ApplicationFamily::spreadsheet) {
      if (!closing && is_one_of(value_cells, name)) return true;
    } else if (name == "sf:p") {
      paragraph_depth += step;
    }
  }
  return false;
}

Content streams_content(const IworkPackage& package, ApplicationFamily family) {
  const auto streams = package.streams();
  for (const auto& name : streams.names) {
    if (!is_content_stream(name)) continue;
    const auto stream = iwa_uncompress(streams.read(name), IworkPackage::part_limit);
    for (const auto& object : iwa_objects(stream)) {
      if (object_is_content(object, family)) return Content::present;
    }
  }
  return streams.names.empty() ? Content::unknown : Content::absent;
}

Content xml_content(const IworkPackage& package, const std::string& name,
                    ApplicationFamily family) {
  auto xml = package.read(name);
  if (ends_with(name, ".gz")) xml = gunzipped(xml, IworkPackage::part_limit);
  return xml_has_content(xml, family) ? Content::present : Content::absent;
}

}  // namespace

IworkContentProbe::IworkContentProbe(const std::string& path) {
  try {
    package_ = std::make_shared<IworkPackage>(path);
  } catch (const Error&) {
    // Not readable: the office decides alone what the file is.
  }
}

IworkContentProbe::~IworkContentProbe() = default;

bool IworkContentProbe::is_password_protected() const {
  return package_ && package_->is_password_protected();
}

IworkContentProbe::Content IworkContentProbe::content(ApplicationFamily family) const {
  if (!package_ || is_password_protected()) return Content::unknown;
  try {
    if (const auto part = package_->xml_part(); !part.empty()) {
      return xml_content(*package_, part, family);
    }
    return streams_content(*package_, family);
  } catch (const Error&) {
    // A part that cannot be read leaves the question open.
    return Content::unknown;
  }
}

}  // namespace brivane
