// Numbers documents whose tables the office's import reads as empty convert with every value,
// built from our own reading; damaged copies of them fail with a record of their own, and the
// documents after them still convert.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "office_test_support.h"
#include "platform/iwork/zip_archive.h"
#include "platform/office/office_script_executor.h"
#include "platform/script/script_error_number.h"
#include "script_text.h"

namespace brivane {
namespace {

using testing::document_lines;
using testing::OfficeSandbox;
using testing::tell_block;

std::string unescaped(std::string text) {
  static const std::vector<std::pair<std::string, std::string>> entities{
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// The first sheet of a workbook: each cell's reference ("B3") and its value as written, shared
// strings resolved.
std::map<std::string, std::string> first_sheet(const std::string& xlsx) {
  const auto zip = ZipArchive::open_file(xlsx);
  std::vector<std::string> strings;
  if (zip.contains("xl/sharedStrings.xml")) {
    const auto xml = zip.read("xl/sharedStrings.xml", 1 << 24);
    static const std::regex item(R"re(<si>(.*?)</si>)re");
    static const std::regex run(R"re(<t[^>]*>([^<]*)</t>)re");
    for (std::sregex_iterator i(xml.begin(), xml.end(), item), end; i != end; ++i) {
      const auto body = (*i)[1].str();
      std::string text;
      for (std::sregex_iterator r(body.begin(), body.end(), run); r != end; ++r) {
        text += (*r)[1].str();
      }
      strings.push_back(unescaped(text));
    }
  }
  const auto sheet = zip.read("xl/worksheets/sheet1.xml", 1 << 24);
  static const std::regex cell(R"re(<c r="([A-Z]+[0-9]+)"([^>]*)><v>([^<]*)</v></c>)re");
  std::map<std::string, std::string> cells;
  for (std::sregex_iterator i(sheet.begin(), sheet.end(), cell), end; i != end; ++i) {
    const auto value = (*i)[3].str();
    const bool shared = (*i)[2].str().find("t=\"s\"") != std::string::npos;
    cells[(*i)[1].str()] = shared ? strings.at(std::stoul(value)) : value;
  }
  return cells;
}

std::vector<std::vector<std::string>> csv_rows(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, ',')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// Texts equal exactly; numbers equal as numbers.
void expect_sheet_equals_csv(const std::string& xlsx, const std::string& csv) {
  const auto cells = first_sheet(xlsx);
  const auto rows = csv_rows(csv);
  ASSERT_FALSE(rows.empty());
  std::size_t expected_cells = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const auto& want = rows[r][c];
      if (want.empty()) continue;
      ++expected_cells;
      const auto ref = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
      const auto found = cells.find(ref);
      ASSERT_NE(found, cells.end()) << xlsx << " lacks " << ref << " (" << want << ")";
      if (found->second == want) continue;
      char* end = nullptr;
      const double number = std::strtod(want.c_str(), &end);
      ASSERT_TRUE(*end == '\0') << xlsx << " " << ref << ": " << found->second << " != " << want;
      EXPECT_NEAR(std::stod(found->second), number, 1e-9) << xlsx << " " << ref;
    }
  }
  EXPECT_EQ(cells.size(), expected_cells) << xlsx;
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

// Damaged copies: cut short (the archive's directory is gone), and with bytes flipped inside the
// document's main object stream (its check fails).
void truncate_to_half(const std::string& path) {
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

void flip_bytes_in_stream(const std::string& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto at = bytes.find("Index/Document.iwa");
  ASSERT_NE(at, std::string::npos);
  for (std::size_t i = at + 40; i < at + 48; ++i) bytes[i] = static_cast<char>(~bytes[i]);
  file.seekp(0);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(NumbersTables, ConvertWithEveryValueAndDamagedCopiesFailAlone) {
  OfficeSandbox box;
  const auto table = box.sample("hard/numbers14-table.numbers");
  const auto format = box.sample("hard/numbers14-format.numbers");
  const auto truncated = box.sample("truncated.numbers");
  const auto flipped = box.sample("flipped.numbers");
  std::filesystem::copy_file(table, truncated);
  std::filesystem::copy_file(table, flipped);
  truncate_to_half(truncated);
  flip_bytes_in_stream(flipped);
  const auto script = tell_block(
      "Numbers.app",
      document_lines(table,
                     {{box.out("table.xlsx"), "Microsoft Excel"}, {box.out("table.pdf"), "PDF"}}) +
          document_lines(truncated, {{box.out("truncated.xlsx"), "Microsoft Excel"}}) +
          document_lines(flipped, {{box.out("flipped.xlsx"), "Microsoft Excel"}}) +
          document_lines(format, {{box.out("format.xlsx"), "Microsoft Excel"}}) +
          document_lines(box.sample("iwork/testNumbers2013.numbers"),
                         {{box.out("2013.xlsx"), "Microsoft Excel"}}));

  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(script);

  ASSERT_EQ(errors.size(), 2u);
  const std::vector<std::string> damaged{truncated, flipped};
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    EXPECT_EQ(errors[i].number, script_error_command_failed);
    EXPECT_NE(errors[i].message.find("Can't open \"" + damaged[i] + "\": the document is damaged"),
              std::string::npos)
        << errors[i].message;
    EXPECT_NE(errors[i].message.find("Use an undamaged copy"), std::string::npos);
  }
  EXPECT_EQ(testing::file_names_in(box.out("")),
            (std::vector<std::string>{"2013.xlsx", "format.xlsx", "table.pdf", "table.xlsx"}));
  expect_sheet_equals_csv(box.out("table.xlsx"), box.sample("hard/numbers14-table.csv"));
  expect_sheet_equals_csv(box.out("format.xlsx"), box.sample("hard/numbers14-format.csv"));
  EXPECT_NE(pdf_text(box.out("table.pdf")).find("SHOPCO Groceries"), std::string::npos);
  EXPECT_TRUE(testing::is_real_document(box.out("2013.xlsx")));
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
