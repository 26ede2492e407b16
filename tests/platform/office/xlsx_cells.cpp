#include "xlsx_cells.h"

#include <cstdio>
#include <regex>

#include "platform/iwork/zip_archive.h"

namespace brivane::testing {

namespace {

std::string unescaped(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> entities{
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  // Characters written by number, as line breaks are: "&#10;".
  static const std::regex numbered("&#([0-9]+);");
  std::string plain;
  auto from = text.cbegin();
  for (std::sregex_iterator i(text.begin(), text.end(), numbered), end; i != end; ++i) {
    plain.append(from, (*i)[0].first);
    const auto code = std::stoul((*i)[1].str());
    if (code < 0x80) plain += static_cast<char>(code);
    from = (*i)[0].second;
  }
  return plain.append(from, text.cend());
}

// The number format codes of a workbook's cell styles, in order.
std::vector<std::string> style_formats(const ZipArchive& zip) {
  const auto xml = zip.read("xl/styles.xml", 1 << 24);
  std::map<std::string, std::string> codes;
  static const std::regex format(R"re(<numFmt numFmtId="(\d+)" formatCode="([^"]*)")re");
  for (std::sregex_iterator i(xml.begin(), xml.end(), format), end; i != end; ++i) {
    std::string code;
    for (const char c : unescaped((*i)[2].str())) {
      if (c != '\\' && c != '"') code += c;
    }
    // The locale the workbook writes in front of each code says nothing about the format.
    if (code.rfind("[$-409]", 0) == 0) code.erase(0, 7);
    codes[(*i)[1].str()] = code == "General" ? std::string() : code;
  }
  const auto xfs = xml.substr(xml.find("<cellXfs"));
  std::vector<std::string> styles;
  static const std::regex xf(R"re(<xf numFmtId="(\d+)")re");
  for (std::sregex_iterator i(xfs.begin(), xfs.end(), xf), end; i != end; ++i) {
    styles.push_back(codes.count((*i)[1].str()) ? codes[(*i)[1].str()] : std::string());
  }
  return styles;
}

std::vector<std::string> shared_strings(const ZipArchive& zip) {
  std::vector<std::string> strings;
  if (!zip.contains("xl/sharedStrings.xml")) return strings;
  const auto xml = zip.read("xl/sharedStrings.xml", 1 << 26);
  static const std::regex item(R"re(<si>([\s\S]*?)</si>)re");
  static const std::regex run(R"re(<t[^>]*>([^<]*)</t>)re");
  for (std::sregex_iterator i(xml.begin(), xml.end(), item), end; i != end; ++i) {
    const auto body = (*i)[1].str();
    std::string text;
    for (std::sregex_iterator r(body.begin(), body.end(), run); r != end; ++r) {
      text += (*r)[1].str();
    }
    strings.push_back(unescaped(text));
  }
  return strings;
}

std::string sheet_xml(const ZipArchive& zip, int sheet) {
  return zip.read("xl/worksheets/sheet" + std::to_string(sheet) + ".xml", 1 << 28);
}

}  // namespace

std::map<std::string, SheetCell> sheet_cells(const std::string& xlsx, int sheet) {
  const auto zip = ZipArchive::open_file(xlsx);
  const auto styles = style_formats(zip);
  const auto strings = shared_strings(zip);
  const auto xml = sheet_xml(zip, sheet);
  // A cell is written as <c r="B3" s="1" t="s">…</c>, or closed at once when it holds nothing.
  static const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*?)(/>|>([\s\S]*?)</c>))re");
  static const std::regex value(R"re(<v>([^<]*)</v>)re");
  static const std::regex type(R"re(t="(\w+)")re");
  static const std::regex style(R"re(s="(\d+)")re");
  std::map<std::string, SheetCell> cells;
  for (std::sregex_iterator i(xml.begin(), xml.end(), cell), end; i != end; ++i) {
    const auto body = (*i)[4].str();
    const auto attributes = (*i)[2].str();
    std::smatch v, t, s;
    if (!std::regex_search(body, v, value)) continue;
    const auto kind = std::regex_search(attributes, t, type) ? t[1].str() : std::string("n");
    const auto index = std::regex_search(attributes, s, style) ? std::stoul(s[1].str()) : 0;
    cells[(*i)[1].str()] = {
        kind == "s" ? strings.at(std::stoul(v[1].str())) : unescaped(v[1].str()),
        index < styles.size() ? styles[index] : std::string(), kind == "e"};
  }
  return cells;
}

std::map<std::string, std::string> sheet_values(const std::string& xlsx, int sheet) {
  std::map<std::string, std::string> values;
  for (const auto& [ref, cell] : sheet_cells(xlsx, sheet)) values[ref] = cell.value;
  return values;
}

std::vector<std::string> merged_ranges(const std::string& xlsx, int sheet) {
  const auto xml = sheet_xml(ZipArchive::open_file(xlsx), sheet);
  static const std::regex merge(R"re(<mergeCell ref="([A-Z0-9:]+)"/>)re");
  std::vector<std::string> ranges;
  for (std::sregex_iterator i(xml.begin(), xml.end(), merge), end; i != end; ++i) {
    ranges.push_back((*i)[1].str());
  }
  return ranges;
}

std::vector<std::string> sheet_names(const std::string& xlsx) {
  const auto xml = ZipArchive::open_file(xlsx).read("xl/workbook.xml", 1 << 20);
  static const std::regex name(R"re(<sheet name="([^"]*)")re");
  std::vector<std::string> names;
  for (std::sregex_iterator i(xml.begin(), xml.end(), name), end; i != end; ++i) {
    names.push_back(unescaped((*i)[1].str()));
  }
  return names;
}

std::string pdf_text(const std::string& pdf) {
  const auto command = "pdftotext -q '" + pdf + "' -";
  std::string text;
  if (FILE* out = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const auto n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    pclose(out);
  }
  return text;
}

}  // namespace brivane::testing
