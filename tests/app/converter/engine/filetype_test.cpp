#include "app/converter/filetype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/converter/filetype_table.h"
#include "app/converter/iwork_to_office_path_factory.h"
#include "app/converter/iwork_to_pdf_path_factory.h"
#include "app/converter/office_to_iwork_path_factory.h"
#include "app/converter/yaml_reader.h"
#include "app/converter/yaml_timestamp.h"
#include "engine_support.h"
#include "platform/runtime/text_forms.h"

using namespace brivane;
using brivane::testing::ScopedFiletypes;

namespace {

Value scalar(const std::string& text) {
  return YamlReader::parse("k: " + text).as_record()->get("k");
}

std::string expect_error(const std::function<void()>& f) {
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(YamlReader, TypesPlainScalarsAndKeepsQuotedOnesAsTexts) {
  const std::pair<std::string, Value> cases[] = {
      {"~", Value()},
      {"null", Value()},
      {"", Value()},
      {"yes", true},
      {"Y", true},
      {"TRUE", true},
      {"On", true},
      {"no", false},
      {"N", false},
      {"False", false},
      {"OFF", false},
      {"42", 42},
      {"-7", -7},
      {"+3", 3},
      {"1_000", 1000},
      {"0x1F", 31},
      {"0o17", 15},
      {"017", 15},
      {"0b101", 5},
      {"1:30", 90},
      {"1.5", 1.5},
      {"-2.5e3", -2500.0},
      {".5", 0.5},
      {"1_000.25", 1000.25},
      {":pages", Symbol("pages")},
      {"pages", "pages"},
      {"'yes'", "yes"},
      {"\"42\"", "42"},
      {"'~'", "~"},
      {"\":sym\"", ":sym"},
      {"'(?i)\\.pages$'", "(?i)\\.pages$"},
      {"Microsoft Word", "Microsoft Word"},
      {"2001-13-40", "2001-13-40"},  // no such date: stays a text
  };
  for (const auto& [text, expected] : cases) {
    const Value v = scalar(text);
    EXPECT_EQ(v.kind(), expected.kind()) << text;
    EXPECT_TRUE(v == expected) << text << " gave " << inspect(v);
  }
  EXPECT_TRUE(std::isinf(scalar(".inf").as_double()));
  EXPECT_LT(scalar("-.Inf").as_double(), 0);
  EXPECT_TRUE(std::isnan(scalar(".NaN").as_double()));
  EXPECT_EQ(YamlReader::parse("k: |\n  yes\n").as_record()->get("k"), Value("yes\n"));
}

TEST(YamlReader, ReadsDatesAndTimesAsTimestamps) {
  const Value date_value = scalar("2001-12-14");
  auto* date = date_value.object_as<YamlTimestamp>();
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(date->is_date_only());
  EXPECT_EQ(date->seconds_since_epoch(), 1008288000);
  const Value time_value = scalar("2001-12-14t21:59:43.10-05:00");
  auto* time = time_value.object_as<YamlTimestamp>();
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->seconds_since_epoch(), 1008288000 + 21 * 3600 + 59 * 60 + 43 + 5 * 3600);
  EXPECT_EQ(time->nanoseconds(), 100000000);
  EXPECT_EQ(time->to_s(), "2001-12-14t21:59:43.10-05:00");
}

TEST(YamlReader, KeepsOrderAliasesAndReportsMalformedText) {
  const Value doc = YamlReader::parse("b: &x [1, 2]\na: *x\n:c: 3");  // no final line feed
  const auto& record = *doc.as_record();
  ASSERT_EQ(record.size(), 3u);
  EXPECT_EQ(record.keys()[0], Value("b"));
  EXPECT_EQ(record.keys()[2], Value(Symbol("c")));
  EXPECT_TRUE(record.get("a").is_identical(record.get("b")));
  EXPECT_TRUE(YamlReader::parse("").is_nil());
  EXPECT_TRUE(YamlReader::parse("# only a comment\n").is_nil());
  EXPECT_NE(expect_error([] { YamlReader::parse("a: [1, 2\nb: 3"); }).find("YAML: "),
            std::string::npos);
}

TEST(Filetype, ReadsTheTableInFileOrderAndAnswersEachOperation) {
  ScopedFiletypes resource(R"(
first:
  regex: '\.doc$'
  conversion_formats: ['target']
  filetypes: ['office_filetype']
second:
  regex: 'doc'
  conversion_formats: []
  filetypes: ['Office_Filetype', 'pdf_filetype']
target:
  regex: '\.out$'
  filetypes: ['iwork_filetype']
  suffix: 'out'
loose:
  regex: '\.pages'
  filetypes: []
)");
  const auto table = Filetype::yaml_filetypes();
  ASSERT_EQ(table->size(), 4u);
  EXPECT_EQ(table->entries()[0]->to_s(), "first");
  EXPECT_EQ(table->entries()[3]->filetype(), "loose");

  // The earlier of two matching entries decides.
  EXPECT_EQ(Filetype::filetype_for_path("/a/x.doc")->to_s(), "first");
  EXPECT_EQ(Filetype::filetype_for_path("/a/x.docs")->to_s(), "second");
  // Matching is case-sensitive unless the pattern says otherwise.
  EXPECT_EQ(expect_error([] { Filetype::filetype_for_path("/a/X.DOC"); }),
            "Filetype::filetype_for_path - Unable to find filetype for /a/X.DOC");
  // A pattern without an end anchor also matches inside a folder name.
  EXPECT_EQ(Filetype::filetype_for_path("/a/b.pages.old/notes.txt")->to_s(), "loose");

  const auto first = table->find("first");
  const auto second = table->find("second");
  const auto target = table->find("target");
  EXPECT_TRUE(first->is_convertible());
  EXPECT_TRUE(second->is_convertible());
  EXPECT_TRUE(second->exports_to()->empty());
  EXPECT_FALSE(target->is_convertible());
  EXPECT_TRUE(target->exports_to()->empty());
  EXPECT_EQ(first->exports_to()->at(0), Value("target"));

  // Kind tags are exact texts.
  EXPECT_TRUE(first->is_office_filetype());
  EXPECT_FALSE(second->is_office_filetype());
  EXPECT_TRUE(second->is_pdf_filetype());
  EXPECT_TRUE(target->is_iwork_filetype());

  EXPECT_EQ((*target)[Value(Symbol("suffix"))], Value("out"));
  EXPECT_EQ((*target)[Value("suffix")], Value("out"));
  EXPECT_TRUE((*target)[Value("osa_format")].is_nil());
  EXPECT_TRUE(target->fetch(Value(Symbol("suffix")), "none") == Value("none"));
  EXPECT_EQ(target->fetch(Value("suffix"), "none"), Value("out"));
  EXPECT_EQ(first->replace_matches("/a.doc/b.doc", ".x$1\\"), "/a.doc/b.x$1\\");
}

TEST(Filetype, EmptyResourceAndBrokenRowsFailAsTheyShould) {
  {
    ScopedFiletypes resource("# no document\n");
    EXPECT_TRUE(Filetype::yaml_filetypes()->empty());
    EXPECT_EQ(expect_error([] { Filetype::filetype_for_path("/x.docx"); }),
              "Filetype::filetype_for_path - Unable to find filetype for /x.docx");
  }
  {
    ScopedFiletypes resource("a:\n  suffix: 'a'\nb:\n  regex: '('\n");
    const auto table = Filetype::yaml_filetypes();
    EXPECT_NE(expect_error([&] { table->find("a")->is_filetype("/x"); }).find("no regex"),
              std::string::npos);
    EXPECT_NE(expect_error([&] { table->find("b")->regex(); }).find("invalid pattern"),
              std::string::npos);
    EXPECT_NE(
        expect_error([&] { table->find("a")->is_iwork_filetype(); }).find("no filetypes list"),
        std::string::npos);
  }
  {
    ScopedFiletypes resource("a: [1, 2\n");
    EXPECT_NE(expect_error([] { Filetype::yaml_filetypes(); }).find("YAML"), std::string::npos);
  }
  Bundle::main().set_resource_path("/nonexistent-brivane-resources");
  EXPECT_NE(expect_error([] {
              Filetype::yaml_filetypes();
            }).find("/nonexistent-brivane-resources/filetypes.yaml"),
            std::string::npos);
  Bundle::main().set_resource_path("");
}

// The shipped table: every row follows the rules the planning relies on.
TEST(FiletypesResource, RowsFollowTheRulesOfTheTable) {
  const auto table = Filetype::yaml_filetypes();
  const std::set<std::string> app_types = {"pages", "numbers",    "keynote", "word",
                                           "excel", "powerpoint", "rtf"};
  for (const auto& type : *table) {
    const Value regex = (*type)[Value("regex")];
    ASSERT_TRUE(regex.is_text()) << type->to_s();
    EXPECT_TRUE(regex.as_text().starts_with("(?i)")) << type->to_s();
    EXPECT_TRUE(regex.as_text().ends_with("$")) << type->to_s();
    if (type->is_convertible()) {
      EXPECT_TRUE(app_types.contains(type->to_s())) << type->to_s();
    }
    const ListRef exports = type->exports_to();
    for (const auto& name : *exports) {
      const auto target = table->find(name.as_text());
      ASSERT_TRUE(target) << name.as_text();
      EXPECT_TRUE((*target)[Value("suffix")].is_text()) << name.as_text();
      if (!target->is_iwork_filetype()) {
        EXPECT_TRUE((*target)[Value("osa_format")].is_text()) << name.as_text();
      }
    }
  }
  EXPECT_FALSE(table->find("pdf")->is_convertible());
  EXPECT_EQ((*table->find("word"))[Value("osa_format")], Value("Microsoft Word"));
  EXPECT_EQ((*table->find("excel"))[Value("osa_format")], Value("Microsoft Excel"));
  EXPECT_EQ((*table->find("powerpoint"))[Value("osa_format")], Value("Microsoft PowerPoint"));
  EXPECT_EQ((*table->find("pdf"))[Value("osa_format")], Value("PDF"));
}

TEST(FiletypesResource, EveryDocumentKindReachesItsCounterparts) {
  IworkToOfficePathFactory office;
  OfficeToIworkPathFactory iwork;
  IworkToPdfPathFactory pdf;
  struct Row {
    std::string source, type, as_office, as_iwork;
  };
  // A target that keeps the source's extension is copied, not converted.
  const Row rows[] = {
      {"/in/a.pages", "pages", "/in/a.docx", "/in/a.pages"},
      {"/in/a.numbers", "numbers", "/in/a.xlsx", "/in/a.numbers"},
      {"/in/a.key", "keynote", "/in/a.pptx", "/in/a.key"},
      {"/in/a.doc", "word", "/in/a.doc", "/in/a.pages"},
      {"/in/REPORT.DOCX", "word", "/in/REPORT.DOCX", "/in/REPORT.pages"},
      {"/in/a.xls", "excel", "/in/a.xls", "/in/a.numbers"},
      {"/in/a.XLSX", "excel", "/in/a.XLSX", "/in/a.numbers"},
      {"/in/a.ppt", "powerpoint", "/in/a.ppt", "/in/a.key"},
      {"/in/a.pptx", "powerpoint", "/in/a.pptx", "/in/a.key"},
      {"/in/a.rtf", "rtf", "/in/a.rtf", "/in/a.pages"},
      {"/in/x.docx.d/a.pages", "pages", "/in/x.docx.d/a.docx", "/in/x.docx.d/a.pages"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Filetype::filetype_for_path(r.source)->to_s(), r.type) << r.source;
    EXPECT_EQ(office.convert(r.source), r.as_office) << r.source;
    EXPECT_EQ(iwork.convert(r.source), r.as_iwork) << r.source;
    const std::string as_pdf = pdf.convert(r.source);
    EXPECT_TRUE(as_pdf.ends_with(".pdf")) << r.source;
    EXPECT_EQ(Filetype::filetype_for_path(as_pdf)->to_s(), "pdf");
    for (const auto& target : {r.as_office, r.as_iwork}) {
      const bool same_kind = target == r.source;
      EXPECT_EQ(Filetype::filetype_for_path(target)->to_s() == r.type, same_kind) << target;
    }
  }
  EXPECT_EQ(pdf.convert("/in/a.pdf"), "/in/a.pdf");
  EXPECT_THROW(Filetype::filetype_for_path("/in/Folder.docx.d"), Error);
  EXPECT_THROW(Filetype::filetype_for_path("/in/notes.txt"), Error);
}
