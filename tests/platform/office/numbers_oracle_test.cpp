// The Numbers samples that an independent reader has read convert to workbooks holding exactly
// its values; and the checker that says so catches every kind of difference on small made-up
// workbooks.

#include "numbers_oracle.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iwa_writer.h"
#include "office_test_support.h"
#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/zip_archive.h"
#include "platform/office/office_script_executor.h"
#include "sample_oracle.h"
#include "script_text.h"
#include "xlsx_cells.h"

namespace brivane {
namespace {

using testing::document_lines;
using testing::OfficeSandbox;
using testing::oracle_differences;
using testing::sample_oracle_sheets;
using testing::tell_block;
using testing::TempDir;

std::string lines(const std::vector<std::string>& differences) {
  std::string text;
  for (const auto& line : differences) text += line + "\n";
  return text;
}

// A workbook of one or more sheets as the office writes it: shared strings ("Table 1", "Table 2",
// "x"), a cell style (1) that shows 1 and 0 as TRUE and FALSE, and each sheet's data as given.
std::string make_workbook(const TempDir& dir, const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& sheets) {
  const auto folder = dir / (name + ".parts");
  std::string listed;
  std::string related;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const auto n = std::to_string(i + 1);
    listed +=
        "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    related += "<Relationship Id=\"rId" + n +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "worksheet\" Target=\"worksheets/sheet" +
               n + ".xml\"/>";
    dir.write(name + ".parts/xl/worksheets/sheet" + n + ".xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                  sheets[i].second + "</worksheet>");
  }
  dir.write(name + ".parts/xl/workbook.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets>" +
                listed + "</sheets></workbook>");
  dir.write(name + ".parts/xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
            "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                related + "</Relationships>");
  dir.write(name + ".parts/xl/sharedStrings.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<si><t>Table 1</t></si><si><r><t>Table</t></r><r><t xml:space=\"preserve\"> "
            "2</t></r></si><si><t>x</t></si></sst>");
  dir.write(name + ".parts/xl/styles.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet "
            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts "
            "count=\"1\"><numFmt numFmtId=\"164\" "
            "formatCode=\"&quot;TRUE&quot;;&quot;TRUE&quot;;&quot;FALSE&quot;\"/></numFmts>"
            "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs>"
            "</styleSheet>");
  const auto path = dir / (name + ".xlsx");
  const auto zip = "cd '" + folder + "' && zip -q -r -X '" + path + "' .";
  EXPECT_EQ(std::system(zip.c_str()), 0);
  return path;
}

std::string one_table(const std::string& cells, const std::string& merges = "",
                      const std::string& sheet = "Sheet 1") {
  return R"({"sheets":[{"name":")" + sheet +
         R"(","tables":[{"name":"Table 1","rows":3,"cols":3,"merges":[)" + merges +
         R"(],"cells":[)" + cells + "]}]}]}";
}

const std::string two_tables =
    R"({"sheets":[{"name":"Sheet 1","tables":[)"
    R"({"name":"Table 1","rows":2,"cols":2,"merges":[],"cells":[[0,0,"number",1]]},)"
    R"({"name":"Table 2","rows":1,"cols":1,"merges":[],"cells":[[0,0,"number",2]]}]}]})";

std::string data(const std::string& rows, const std::string& merges = "") {
  return "<sheetData>" + rows + "</sheetData>" +
         (merges.empty() ? "" : "<mergeCells>" + merges + "</mergeCells>");
}

TEST(NumbersOracle, FindsEveryKindOfDifference) {
  struct Case {
    const char* what;
    std::string oracle;
    std::string sheet;
    std::vector<std::string> differences;
  };
  // 2021-05-15 10:20:30 is day 44331 and 37230 seconds.
  const auto every_kind =
      one_table(R"([0,0,"number",0.23],[0,1,"text","a_b\n c"],[0,2,"bool",true],)"
                R"([1,0,"date","2021-05-15T10:20:30"],[1,1,"duration",5400],[1,2,"error",null],)"
                R"([2,0,"text",""],[2,1,"text","x"])",
                R"("B3:C3")");
  const std::vector<Case> cases{
      {"every kind equal",
       every_kind,
       data(R"(<row r="1"><c r="A1"><v>0.23000000000000001</v></c>)"
            R"(<c r="B1" t="inlineStr"><is><t>a_x005F_b&#10; c</t></is></c>)"
            R"(<c r="C1" t="b"><v>1</v></c></row>)"
            R"(<row r="2"><c r="A2" s="0"><v>44331.430902777778</v></c><c r="B2"><v>0.0625</v></c>)"
            R"(<c r="C2" t="e"><f>#N/A</f><v>#N/A</v></c></row>)"
            R"(<row r="3"><c r="A3" s="1"/><c r="B3" t="s"><v>2</v></c><c r="C3"/></row>)",
            R"(<mergeCell ref="B3:C3"/>)"),
       {}},
      {"a boolean as 1 shown TRUE, an empty text as an empty string",
       one_table(R"([0,0,"bool",true],[0,1,"text",""])"),
       data(R"(<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" t="str"><v></v></c></row>)"),
       {}},
      {"values changed, lost and turned into others",
       every_kind,
       data(R"(<row r="1"><c r="A1"><v>0.2300001</v></c>)"
            R"(<c r="B1" t="inlineStr"><is><t>a_b c</t></is></c><c r="C1"><v>1</v></c></row>)"
            R"(<row r="2"><c r="A2"><v>44331.430914351852</v></c><c r="B2"><v>0.0626</v></c>)"
            R"(<c r="C2"/></row><row r="3"><c r="B3" t="inlineStr"><is><t>x </t></is></c></row>)",
            R"(<mergeCell ref="B3:C3"/>)"),
       {"Sheet 1 / Table 1 A1: expected 0.23, found 0.2300001",
        "Sheet 1 / Table 1 B1: expected \"a_b\n c\", found \"a_b c\"",
        "Sheet 1 / Table 1 C1: expected TRUE, found 1",
        "Sheet 1 / Table 1 A2: expected the date 2021-05-15T10:20:30 (day 44331.43090277778), "
        "found 44331.430914351855",
        "Sheet 1 / Table 1 B2: expected a duration of 5400 s (0.0625 days), found 0.0626",
        "Sheet 1 / Table 1 C2: expected an error, found empty",
        "Sheet 1 / Table 1 B3: expected \"x\", found \"x \""}},
      {"values invented inside and around the table, a merge lost and one invented",
       one_table(R"([0,0,"number",1])", R"("B1:C1")"),
       data(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1" t="e"><f>#N/A</f><v>#N/A</v></c></row>)"
            R"(<row r="2"><c r="C2"><v>0</v></c></row>)"
            R"(<row r="9"><c r="D9" t="s"><v>2</v></c></row>)",
            R"(<mergeCell ref="A2:B2"/>)"),
       {"Sheet 1 / Table 1 B1:C1: expected merged, not merged",
        "Sheet 1 / Table 1 B1: expected empty, found #N/A",
        "Sheet 1 / Table 1 C2: expected empty, found 0", "Sheet 1 D9: expected empty, found \"x\"",
        "Sheet 1 A2:B2: merged, the source is not"}},
      {"tables under their name rows",
       two_tables,
       data(
           R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2"><v>1</v></c></row>)"
           R"(<row r="4"><c r="A4" t="s"><v>1</v></c></row><row r="5"><c r="A5"><v>2</v></c></row>)"),
       {}},
      {"tables in another order",
       two_tables,
       data(
           R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>)"
           R"(<row r="4"><c r="A4" t="s"><v>0</v></c></row><row r="5"><c r="A5"><v>1</v></c></row>)"),
       {"Sheet 1 / Table 2: no row below row 5 names this table in column A",
        "Sheet 1 A1: expected empty, found \"Table 2\"", "Sheet 1 A2: expected empty, found 2"}},
      {"a sheet named otherwise is not the source's sheet, even in its place",
       one_table(R"([0,0,"number",1])", "", "Sheet 2"),
       data(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"),
       {"Sheet 2: no sheet of this name in the workbook", "Sheet 1 A1: expected empty, found 1"}},
      {"a sheet missing",
       R"({"sheets":[{"name":"Sheet 1","tables":[]},{"name":"Sheet 2","tables":[)"
       R"({"name":"Table 1","rows":1,"cols":1,"merges":[],"cells":[[0,0,"number",1]]}]}]})",
       data(""),
       {"Sheet 2: no sheet of this name in the workbook"}},
  };
  TempDir dir;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& test = cases[i];
    const auto name = "case" + std::to_string(i);
    const auto xlsx = make_workbook(dir, name, {{"Sheet 1", test.sheet}});
    const auto oracle = dir.write(name + ".cells.json", test.oracle);
    EXPECT_EQ(lines(oracle_differences(xlsx, oracle)), lines(test.differences)) << test.what;
  }

  // The source's sheets in another order.
  const auto xlsx = make_workbook(
      dir, "order",
      {{"Second", data(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")}, {"First", data("")}});
  const auto oracle = dir.write(
      "order.cells.json",
      R"({"sheets":[{"name":"First","tables":[]},{"name":"Second","tables":[)"
      R"({"name":"Table 1","rows":1,"cols":1,"merges":[],"cells":[[0,0,"number",1]]}]}]})");
  EXPECT_EQ(lines(oracle_differences(xlsx, oracle)),
            lines({"First: sheet 2 of the workbook, sheet 1 of the source",
                   "Second: sheet 1 of the workbook, sheet 2 of the source"}));
}

// The PDF check on a real conversion: a table's PDF shows its own texts, and not another's.
TEST(NumbersOracle, APdfShowsItsOwnTextsAndNotAnothersTable) {
  OfficeSandbox box;
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(tell_block(
      "Numbers.app",
      document_lines(box.sample("hard/numbers14-table.numbers"), {{box.out("table.pdf"), "PDF"}})));
  ASSERT_TRUE(errors.empty()) << testing::describe(errors);

  const auto pdf = box.out("table.pdf");
  EXPECT_EQ(lines(testing::pdf_differences(pdf, box.sample("hard/numbers14-table.cells.json"))),
            "");
  const auto other = testing::pdf_differences(pdf, box.sample("hard/numbers14-format.cells.json"));
  EXPECT_NE(std::find(other.begin(), other.end(),
                      "Sheet 1 / Table 1 B2: \"GROCERY STORE LONDON\" is not in the PDF"),
            other.end())
      << lines(other);
  box.expect_nothing_left_behind();
}

// Every Numbers sample an independent reader has read (a NAME.cells.json beside it), converted
// together by one office: among them the styles sample, whose blank cells beside long texts once
// brought the office down, a sheet whose only table holds no value, and older documents whose
// tables the office's own import reads.
std::vector<std::string> oracle_samples() {
  std::vector<std::string> names;
  const std::string suffix = ".cells.json";
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(BRIVANE_SAMPLES_DIR) + "/hard")) {
    const auto file = entry.path().filename().string();
    if (file.size() > suffix.size() && file.ends_with(suffix)) {
      names.push_back(file.substr(0, file.size() - suffix.size()));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(NumbersOracleSamples, EverySampleHoldsExactlyItsOraclesValues) {
  const auto samples = oracle_samples();
  ASSERT_GE(samples.size(), 11u);
  OfficeSandbox box;
  std::string body;
  for (const auto& name : samples) {
    body += document_lines(
        box.sample("hard/" + name + ".numbers"),
        {{box.out(name + ".xlsx"), "Microsoft Excel"}, {box.out(name + ".pdf"), "PDF"}});
  }
  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(tell_block("Numbers.app", body));

  EXPECT_TRUE(errors.empty()) << testing::describe(errors);
  // The sample whose file lacks texts its cells refer to converts, and the run says where.
  std::string notes;
  for (const auto& note : executor.notes()) notes += note + "\n";
  ASSERT_EQ(executor.notes().size(), 1u) << notes;
  EXPECT_NE(notes.find("numbers-empty-text.numbers\": 5 text cells whose text the document does "
                       "not hold were converted as empty:\n  sheet 1, table 1, row 2, column 3"),
            std::string::npos)
      << notes;
  for (const auto& name : samples) {
    const auto xlsx = box.out(name + ".xlsx");
    if (!testing::is_real_document(xlsx)) {
      ADD_FAILURE() << name << ": no workbook written";
      continue;
    }
    // Each sheet's tables as the sheet lists them.
    const auto oracle = box.dir().write(
        name + ".cells.json",
        QJsonDocument(QJsonObject{{"sheets", sample_oracle_sheets(
                                                 box.sample("hard/" + name + ".cells.json"))}})
            .toJson()
            .toStdString());
    EXPECT_EQ(lines(oracle_differences(xlsx, oracle)), "") << name;
    ASSERT_TRUE(testing::is_real_document(box.out(name + ".pdf"))) << name;
    EXPECT_EQ(lines(testing::pdf_differences(box.out(name + ".pdf"), oracle)), "") << name;
    EXPECT_EQ(testing::pdf_text(box.out(name + ".pdf")).find("###"), std::string::npos)
        << name << ": a column too narrow for its value";
  }
  box.expect_nothing_left_behind();
}

// A varint at the start of bytes, and the bytes after it.
std::pair<std::uint64_t, std::string_view> varint_at(std::string_view bytes) {
  std::uint64_t value = 0;
  for (std::size_t at = 0, shift = 0;; ++at, shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes.at(at));
    value |= std::uint64_t{byte & 0x7fu} << shift;
    if (!(byte & 0x80)) return {value, bytes.substr(at + 1)};
  }
}

struct Field {
  std::uint64_t number;
  std::string_view bytes;    // the whole field, its key included
  std::string_view payload;  // a length-delimited field's content; a varint field's value bytes
};

// The fields of a protocol-buffer message as they stand.
std::vector<Field> message_fields(std::string_view message) {
  std::vector<Field> fields;
  while (!message.empty()) {
    const auto [key, rest] = varint_at(message);
    std::string_view payload;
    switch (key & 7) {
      case 0:
        payload = rest.substr(0, rest.size() - varint_at(rest).second.size());
        break;
      case 1:
        payload = rest.substr(0, 8);
        break;
      case 2: {
        const auto [length, content] = varint_at(rest);
        payload = content.substr(0, length);
        break;
      }
      case 5:
        payload = rest.substr(0, 4);
        break;
      default:
        throw std::runtime_error("a field of an unknown wire type");
    }
    const auto end = payload.data() + payload.size();
    const auto size = static_cast<std::size_t>(end - message.data());
    fields.push_back({key >> 3, message.substr(0, size), payload});
    message.remove_prefix(size);
  }
  return fields;
}

using Objects = std::vector<testing::MadeObject>;

Objects objects_of(const std::string& iwa) {
  Objects objects;
  // The objects' messages are views into the uncompressed stream, which must outlive them.
  const auto uncompressed = iwa_uncompress(iwa, 64 << 20);
  for (const auto& object : iwa_objects(uncompressed)) {
    objects.push_back({object.identifier, object.type, std::string(object.message)});
  }
  return objects;
}

testing::MadeObject& object(Objects& objects, std::uint64_t identifier) {
  const auto found = std::find_if(objects.begin(), objects.end(),
                                  [&](const auto& o) { return o.identifier == identifier; });
  if (found == objects.end()) throw std::runtime_error("no object " + std::to_string(identifier));
  return *found;
}

// The identifiers a message's references of the given field number lead to, in order.
std::vector<std::uint64_t> references(std::string_view message, std::uint64_t number) {
  std::vector<std::uint64_t> identifiers;
  for (const auto& field : message_fields(message)) {
    if (field.number == number) {
      identifiers.push_back(varint_at(message_fields(field.payload).at(0).payload).first);
    }
  }
  return identifiers;
}

// The message with the payload of its first field of the given number changed.
std::string with_field(std::string_view message, std::uint64_t number,
                       const std::function<std::string(std::string_view)>& change) {
  std::string changed;
  bool done = false;
  for (const auto& field : message_fields(message)) {
    const bool target = !done && field.number == number;
    changed += target ? testing::field(static_cast<int>(number), change(field.payload))
                      : std::string(field.bytes);
    done = done || target;
  }
  return changed;
}

// The drawables of the document's sheets, a list for each sheet.
std::vector<std::vector<std::uint64_t>> sheets_drawables(const std::string& document_iwa) {
  auto objects = objects_of(document_iwa);
  std::vector<std::vector<std::uint64_t>> sheets;
  for (const auto& root : objects) {
    if (root.type != 1) continue;
    for (const auto sheet : references(root.message, 1)) {
      sheets.push_back(references(object(objects, sheet).message, 2));
    }
  }
  return sheets;
}

// The document's object stream with the tables of its second sheet moved onto its first: the
// first sheet lists the second's drawables after its own, the second keeps its name and nothing
// else.
std::string second_sheets_tables_on_the_first(const std::string& document_iwa) {
  auto objects = objects_of(document_iwa);
  std::vector<std::uint64_t> sheets;
  for (const auto& root : objects) {
    if (root.type == 1) sheets = references(root.message, 1);
  }
  auto& first = object(objects, sheets.at(0));
  auto& second = object(objects, sheets.at(1));
  std::string kept;
  for (const auto& field : message_fields(second.message)) {
    (field.number == 2 ? first.message : kept) += field.bytes;
  }
  second.message = kept;
  return testing::framed(testing::uncompressed_stream(objects));
}

// Where each of the grouped table's five rows is shown, and what the category order lists: its
// first row, a heading, its fourth and fifth rows, a heading, its second and third rows.
constexpr std::uint32_t grouped_row_shown_at[] = {0, 3, 4, 1, 2};

// The object stream with the table of the given drawable grouped into categories as an older
// document keeps them: the grouping in the table's model, turned on, and its category order,
// which lists the table's own row identifiers and two of headings, shown as above.
std::string rows_grouped(const std::string& iwa, std::uint64_t drawable) {
  auto objects = objects_of(iwa);
  const auto& info = object(objects, drawable).message;
  auto& model = object(objects, references(info, 2).at(0));
  const auto& base = object(objects, references(model.message, 46).at(0)).message;
  auto& shown_map =
      object(objects, references(object(objects, references(info, 5).at(0)).message, 2).at(0));
  model.message = with_field(model.message, 81, [](std::string_view owner) {
    return with_field(owner, 2, [](std::string_view group_by) {
      std::string enabled;
      for (const auto& field : message_fields(group_by)) {
        if (field.number != 6) enabled += field.bytes;
      }
      return enabled + testing::field(6, std::uint64_t{1});
    });
  });
  // The table's row identifiers, each with the row it stands for, then the headings'.
  std::string identifiers;
  std::vector<std::uint64_t> place_of_row(std::size(grouped_row_shown_at));
  std::uint64_t places = 0;
  for (const auto& field : message_fields(base)) {
    if (field.number == 4) identifiers += field.bytes;
    if (field.number == 5) place_of_row.at(varint_at(field.payload).first) = places++;
  }
  const auto heading = [](std::uint64_t upper) {
    return testing::field(4, testing::field(1, std::uint64_t{1}) + testing::field(2, upper));
  };
  identifiers += heading(1) + heading(2);
  std::vector<std::uint64_t> shown(std::size(grouped_row_shown_at));
  for (std::size_t row = 0; row < shown.size(); ++row) {
    shown[grouped_row_shown_at[row]] = place_of_row[row];
  }
  shown.insert(shown.begin() + 3, places + 1);
  shown.insert(shown.begin() + 1, places);
  shown_map.message = identifiers;
  for (const auto place : shown) shown_map.message += testing::field(6, place);
  return testing::framed(testing::uncompressed_stream(objects));
}

// An older document whose tables the office's own import reads, made from the merges sample:
// its first sheet holds both tables, its second none, and the second table's rows are grouped
// into categories. The import, kept for its styles, makes a sheet of each table, its rows as
// stored; the output stands as the source: both tables on the first sheet, each under its name,
// the grouped one's rows (and its merges) as Numbers shows them, and the second sheet there,
// empty.
TEST(NumbersOracleSamples, AnImportedSheetOfTwoTablesAndASheetOfNoneStandAsTheSource) {
  OfficeSandbox box;
  const auto source = box.sample("hard/numbers-old-merges.numbers");
  const auto made = box.dir() / "made/two-tables.numbers";
  const auto zip = ZipArchive::open_file(source);
  const auto grouped_table = sheets_drawables(zip.read("Index/Document.iwa", 64 << 20)).at(1).at(0);
  for (const auto& name : zip.names()) {
    if (name.empty() || name.back() == '/') continue;
    const auto path = made + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto content = zip.read(name, 64 << 20);
    if (name == "Index/Document.iwa") content = second_sheets_tables_on_the_first(content);
    if (name == "Index/CalculationEngine.iwa") content = rows_grouped(content, grouped_table);
    std::ofstream(path, std::ios::binary) << content;
  }
  QFile file(QString::fromStdString(box.sample("hard/numbers-old-merges.cells.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  auto sheets = QJsonDocument::fromJson(file.readAll()).object()["sheets"].toArray();
  auto first = sheets[0].toObject();
  auto second = sheets[1].toObject();
  auto tables = first["tables"].toArray();
  auto grouped = second["tables"].toArray().at(0).toObject();
  QJsonArray cells;
  for (const auto& value : grouped["cells"].toArray()) {
    auto cell = value.toArray();
    cell[0] = static_cast<int>(grouped_row_shown_at[cell[0].toInt()]);
    cells.append(cell);
  }
  grouped["cells"] = cells;
  // B4:C5 spans the fourth and fifth rows, shown second and third.
  ASSERT_EQ(grouped["merges"], (QJsonArray{"A1:B1", "B4:C5"}));
  grouped["merges"] = QJsonArray{"A1:B1", "B2:C3"};
  tables.append(grouped);
  first["tables"] = tables;
  second["tables"] = QJsonArray();
  sheets[0] = first;
  sheets[1] = second;
  const auto oracle =
      box.dir().write("made/two-tables.cells.json",
                      QJsonDocument(QJsonObject{{"sheets", sheets}}).toJson().toStdString());

  OfficeScriptExecutor executor(box.settings());
  const auto errors = executor.run(tell_block(
      "Numbers.app", document_lines(made, {{box.out("two-tables.xlsx"), "Microsoft Excel"}})));
  ASSERT_TRUE(errors.empty()) << testing::describe(errors);
  EXPECT_EQ(lines(oracle_differences(box.out("two-tables.xlsx"), oracle)), "");
  // The import's, not a spreadsheet built anew: it carries the document's cell styles.
  EXPECT_NE(ZipArchive::open_file(box.out("two-tables.xlsx"))
                .read("xl/styles.xml", 1 << 20)
                .find("HelveticaNeue-Bold"),
            std::string::npos);
  box.expect_nothing_left_behind();
}

}  // namespace
}  // namespace brivane
