/*
 * Reads an xlsx file, a zip of XML parts, into sheets of typed cells. read_workbook first loads
 * what the sheets refer to: the relationships that turn a sheet's id into a part name, the shared
 * strings, and the number format of each cell style. It then walks xl/workbook.xml and hands each
 * sheet's part to read_sheet, which gives the cells it keeps a kind and resolves shared strings by
 * index. A cell's style stays an index into style_formats.
 */
#include "xlsx_workbook.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/iwork/zip_archive.h"

namespace brivane::testing {

namespace {

// Parts of a test workbook are small; the bound only keeps a broken file from taking the machine.
constexpr std::size_t part_limit = std::size_t{1} << 28;

std::string utf8(const QStringView& text) {
  return text.toString().toStdString();
}

// Text as OOXML escapes it: "_x000D_" for characters XML cannot carry, "_x005F_" for the
// underscore that starts something that would read as such an escape.
std::string unescaped(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    // The size check keeps the look-ahead inside the text. Parsing has to stop exactly at the
    // closing underscore, so four hex digits are required and anything else is copied as it
    // stands.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16).ptr ==
            text.data() + i + 6) {
      QString character(QChar(static_cast<char16_t>(code)));
      result += character.toStdString();
      // With the loop's own step this passes all seven characters, so the character just produced
      // is not read again: "_x005F_x000D_" becomes the plain text "_x000D_".
      i += 6;
    } else {
      result += text[i];
    }
  }
  return result;
}

// All text inside the current element (its <t> elements, runs included, phonetic hints left
// out), read up to its end.
std::string element_text(QXmlStreamReader& xml) {
  std::string text;
  // Counts the open elements, beginning with the one the reader stands on. At 0 its end tag has
  // been consumed and the caller's loop goes on behind it.
  int depth = 1;
  bool in_hint = false;
  while (depth > 0 && !xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        ++depth;
        if (xml.name() == u"rPh") in_hint = true;
        // readElementText also consumes the closing tag of <t>, so the level added above is taken
        // back here. A <t> inside a hint is not read and closes through the EndElement case.
        if (xml.name() == u"t" && !in_hint) text += utf8(xml.readElementText()), --depth;
        break;
      case QXmlStreamReader::EndElement:
        --depth;
        if (xml.name() == u"rPh") in_hint = false;
        break;
      default:
        break;
    }
  }
  return unescaped(text);
}

// Maps relationship ids to part names in the zip. A target with a leading slash counts from the
// root of the zip, any other from xl/: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
std::map<std::string, std::string> relationships(const ZipArchive& zip) {
  std::map<std::string, std::string> targets;
  QXmlStreamReader xml(
      QByteArray::fromStdString(zip.read("xl/_rels/workbook.xml.rels", part_limit)));
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
      auto target = utf8(xml.attributes().value("Target"));
      target = target.rfind('/', 0) == 0 ? target.substr(1) : "xl/" + target;
      targets[utf8(xml.attributes().value("Id"))] = target;
    }
  }
  return targets;
}

// Each <si> adds one entry, even when its text is empty, because cells refer to the strings by
// position. A workbook without the part gives an empty list.
std::vector<std::string> shared_strings(const ZipArchive& zip) {
  std::vector<std::string> strings;
  if (!zip.contains("xl/sharedStrings.xml")) return strings;
  QXmlStreamReader xml(QByteArray::fromStdString(zip.read("xl/sharedStrings.xml", part_limit)));
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
      strings.push_back(element_text(xml));
    }
  }
  return strings;
}

std::vector<std::string> style_formats(const ZipArchive& zip) {
  std::vector<std::string> styles;
  if (!zip.contains("xl/styles.xml")) return styles;
  // Only id 0 is known beforehand. A style whose id is neither 0 nor defined by a numFmt element
  // gets an empty code.
  std::map<std::string, std::string> codes{{"0", "General"}};
  QXmlStreamReader xml(QByteArray::fromStdString(zip.read("xl/styles.xml", part_limit)));
  // <xf> elements also occur in cellStyleXfs. Only those inside cellXfs may be counted, since a
  // cell's "s" attribute is an index into that list.
  bool in_cell_styles = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (xml.name() == u"numFmt") {
        codes[utf8(xml.attributes().value("numFmtId"))] =
            utf8(xml.attributes().value("formatCode"));
      } else if (xml.name() == u"cellXfs") {
        in_cell_styles = true;
      } else if (xml.name() == u"xf" && in_cell_styles) {
        const auto id = utf8(xml.attributes().value("numFmtId"));
        styles.push_back(codes.count(id) ? codes[id] : std::string());
      }
    } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
      in_cell_styles = false;
    }
  }
  return styles;
}

// from_chars ignores the locale and leaves its target untouched on failure, so text that is no
// number gives NaN.
double parse_number(const std::string& text) {
  double number = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

WorkSheet read_sheet(const std::string& part, const std::vector<std::string>& strings) {
  WorkSheet sheet;
  QXmlStreamReader xml(QByteArray::fromStdString(part));
  std::uint32_t row = 0;
  std::uint32_t next_column = 0;
  // Lets a first row without a number stay at row 0 instead of moving on to row 1.
  bool seen_row = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"row") {
      // A row without its number follows the one before.
      const auto number = xml.attributes().value("r").toUInt();
      row = number > 0 ? static_cast<std::uint32_t>(number - 1) : row + (seen_row ? 1 : 0);
      seen_row = true;
      next_column = 0;
    } else if (xml.name() == u"mergeCell") {
      sheet.merges.insert(utf8(xml.attributes().value("ref")));
    } else if (xml.name() == u"c") {
      const auto attributes = xml.attributes();
      auto place = attributes.hasAttribute("r") ? parse_reference(utf8(attributes.value("r")))
                                                : Place{row, next_column};
      if (!place) place = Place{row, next_column};
      // Set before it is known whether the cell holds anything, so a blank cell that is skipped
      // below still takes up its column for a following cell without a reference.
      next_column = place->second + 1;
      const auto type = utf8(attributes.value("t"));
      Found found;
      found.style = attributes.value("s").toUInt();
      std::optional<std::string> value;
      std::optional<std::string> inline_text;
      std::optional<std::string> formula;
      // The loop ends at the cell's own end tag, which works only if each branch consumes its
      // child element whole.
      while (xml.readNextStartElement()) {
        if (xml.name() == u"v") {
          value = utf8(xml.readElementText());
        } else if (xml.name() == u"f") {
          formula = utf8(xml.readElementText());
        } else if (xml.name() == u"is") {
          inline_text = element_text(xml);
        } else {
          xml.skipCurrentElement();
        }
      }
      if (value) found.written = *value;
      // Inline text usually comes without a <v>, so it has to be taken before the branch that
      // treats a missing value as a formula or a blank.
      if (type == "inlineStr" && inline_text) {
        found.kind = Found::Kind::text;
        found.text = *inline_text;
      } else if (!value) {
        if (!formula) continue;  // a cell with a style and nothing else is blank
        found.kind = Found::Kind::formula;
        found.text = "=" + *formula;
      } else if (type == "s") {
        // The start value is one past the last index, so an index that does not parse ends as the
        // missing string, like one out of range.
        std::size_t index = strings.size();
        std::from_chars(value->data(), value->data() + value->size(), index);
        found.kind = Found::Kind::text;
        found.text = index < strings.size() ? strings[index] : "(missing shared string)";
        found.written = found.text;
      } else if (type == "str" || type == "inlineStr") {
        found.kind = Found::Kind::text;
        found.text = unescaped(*value);
      } else if (type == "b") {
        found.kind = Found::Kind::boolean;
        found.number = *value == "1" ? 1 : 0;
      } else if (type == "e") {
        found.kind = Found::Kind::error;
        found.text = *value;
      } else {
        found.kind = Found::Kind::number;
        found.number = parse_number(*value);
      }
      // Empty text counts as blank, unless a formula produced it.
      if (found.kind == Found::Kind::text && found.text.empty() && !formula) continue;
      sheet.cells[*place] = std::move(found);
    }
  }
  // atEnd() is also true after an XML error, so the loop above ends quietly on a broken part and
  // the error shows only here.
  if (xml.hasError()) {
    throw std::runtime_error("unreadable sheet: " + xml.errorString().toStdString());
  }
  return sheet;
}

}  // namespace

// The letters are digits from 1 to 26 in base 26: in "AB12", A gives 1 and B gives 1 * 26 + 2 =
// 28, which is column 27 from 0. At most four letters are taken; a fifth stands where the row
// number must begin and fails the parse. Row 0, rows above 2^24, lower case and trailing
// characters as in "A1:B2" give nothing.
std::optional<Place> parse_reference(const std::string& reference) {
  std::size_t i = 0;
  std::uint64_t column = 0;
  while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && i < 4) {
    column = column * 26 + static_cast<std::uint64_t>(reference[i] - 'A' + 1);
    ++i;
  }
  std::uint64_t row = 0;
  const auto digits =
      std::from_chars(reference.data() + i, reference.data() + reference.size(), row);
  if (i == 0 || column == 0 || row == 0 || digits.ec != std::errc() ||
      digits.ptr != reference.data() + reference.size() || row > (1u << 24)) {
    return std::nullopt;
  }
  return Place{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(column - 1)};
}

// The inverse of parse_reference, building the letters from the last to the first. Column 27
// starts as 28: 27 % 26 = 1 gives B, 27 / 26 = 1 leaves A, and 0 ends the loop with "AB". The 1 is
// subtracted in each round because no letter stands for zero.
std::string reference(const Place& place) {
  std::string letters;
  for (auto column = place.second + 1; column > 0; column = (column - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return letters + std::to_string(place.first + 1);
}

Workbook read_workbook(const std::string& path) {
  const auto zip = ZipArchive::open_file(path);
  const auto targets = relationships(zip);
  const auto strings = shared_strings(zip);
  Workbook book;
  book.style_formats = style_formats(zip);
  QXmlStreamReader xml(QByteArray::fromStdString(zip.read("xl/workbook.xml", part_limit)));
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"sheet") continue;
    const auto name = utf8(xml.attributes().value("name"));
    std::string id;
    // The relationship id carries a namespace prefix, so it is looked up by its local name. The
    // sheetId attribute has another local name and is not mistaken for it.
    for (const auto& attribute : xml.attributes()) {
      if (attribute.name() == u"id") id = utf8(attribute.value());
    }
    const auto target = targets.find(id);
    if (target == targets.end()) throw std::runtime_error("sheet " + name + " has no part");
    book.sheets.emplace_back(name, read_sheet(zip.read(target->second, part_limit), strings));
  }
  return book;
}

}  // namespace brivane::testing
