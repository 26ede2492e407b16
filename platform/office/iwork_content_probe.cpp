#include "platform/office/iwork_content_probe.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/office/inflated_data.h"
#include "platform/office/iwa_stream.h"
#include "platform/office/protobuf_fields.h"
#include "platform/office/visible_text.h"
#include "platform/office/zip_reader.h"
#include "platform/runtime/error.h"

namespace brivane {

namespace {

// A document part beyond this size is not looked into: the look must stay small.
constexpr std::size_t part_limit = 256u << 20;

// Object types of the streams.
constexpr std::uint32_t text_storage_type = 2001;
constexpr std::uint32_t image_type = 3005;
constexpr std::uint32_t tile_type = 6002;

using Content = IworkContentProbe::Content;

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view base_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Streams of styles, templates and bookkeeping: text there is not the document's content.
bool is_content_stream(std::string_view name) {
  if (!ends_with(name, ".iwa")) return false;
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

bool storage_has_text(std::string_view message) {
  ProtobufFields fields(message);
  while (fields.next()) {
    if (fields.number() == 3 && fields.is_bytes() && has_visible_text(fields.bytes())) return true;
  }
  return false;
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

bool tile_has_cell(std::string_view message) {
  ProtobufFields tile(message);
  while (tile.next()) {
    if (tile.number() != 5 || !tile.is_bytes()) continue;
    // The row keeps its cells in an older layout (fields 3, 4) or a newer one (6, 7, 8).
    std::string_view old_cells, old_offsets, cells, offsets;
    bool wide = false;
    ProtobufFields row(tile.bytes());
    while (row.next()) {
      switch (row.number()) {
        case 3:
          old_cells = row.bytes();
          break;
        case 4:
          old_offsets = row.bytes();
          break;
        case 6:
          cells = row.bytes();
          break;
        case 7:
          offsets = row.bytes();
          break;
        case 8:
          wide = row.integer() != 0;
          break;
        default:
          break;
      }
    }
    if (row_part_has_cell(old_cells, old_offsets, false) ||
        row_part_has_cell(cells, offsets, wide)) {
      return true;
    }
  }
  return false;
}

bool object_is_content(const IwaObject& object, ApplicationFamily family) {
  if (object.type == tile_type) return tile_has_cell(object.message);
  if (family == ApplicationFamily::spreadsheet) return false;
  if (object.type == image_type) return true;
  return object.type == text_storage_type && storage_has_text(object.message);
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

Content streams_content(const ZipReader& zip, ApplicationFamily family) {
  bool any_stream = false;
  for (const auto& name : zip.names()) {
    if (!ends_with(name, ".iwa")) continue;
    any_stream = true;
    if (!is_content_stream(name)) continue;
    const auto stream = iwa_uncompress(zip.read(name, part_limit), part_limit);
    for (const auto& object : iwa_objects(stream)) {
      if (object_is_content(object, family)) return Content::present;
    }
  }
  return any_stream ? Content::absent : Content::unknown;
}

Content xml_content(const ZipReader& zip, const std::string& name, ApplicationFamily family) {
  auto xml = zip.read(name, part_limit);
  if (ends_with(name, ".gz")) xml = inflated_data(xml, DeflateWrapping::gzip, part_limit);
  return xml_has_content(xml, family) ? Content::present : Content::absent;
}

// The part that holds a document's objects: an inner Index.zip of older packages, or the XML of
// the '09 generation; in the package's top folder, or one folder down where a package was
// zipped with its folder.
std::string main_part(const ZipReader& zip) {
  for (const auto& name : zip.names()) {
    if (std::count(name.begin(), name.end(), '/') > 1) continue;
    const auto base = base_name(name);
    if (base == "Index.zip" || base == "index.xml" || base == "index.apxl" ||
        base == "index.xml.gz" || base == "index.apxl.gz") {
      return name;
    }
  }
  return {};
}

}  // namespace

IworkContentProbe::IworkContentProbe(const std::string& zip_path) {
  try {
    zip_ = std::make_shared<ZipReader>(ZipReader::open_file(zip_path));
  } catch (const Error&) {
    // Not a zip: the office decides alone what the file is.
  }
}

IworkContentProbe::~IworkContentProbe() = default;

bool IworkContentProbe::is_password_protected() const {
  if (!zip_) return false;
  // The password's verifier and hint files sit beside the document's encrypted parts.
  const auto names = zip_->names();
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    const auto base = base_name(name);
    return base == ".iwpv2" || base == ".iwpv" || base == ".iwph";
  });
}

IworkContentProbe::Content IworkContentProbe::content(ApplicationFamily family) const {
  if (!zip_ || is_password_protected()) return Content::unknown;
  try {
    const auto part = main_part(*zip_);
    if (ends_with(part, ".zip")) {
      return streams_content(ZipReader::from_bytes(zip_->read(part, part_limit)), family);
    }
    if (!part.empty()) return xml_content(*zip_, part, family);
    return streams_content(*zip_, family);
  } catch (const Error&) {
    // A part that cannot be read leaves the question open.
    return Content::unknown;
  }
}

}  // namespace brivane
