// The reader of Numbers '09 sheets: the sample's sheets and tables as its XML part holds them, and
// parts that lie or are cut short refused with an error of their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/iwork/iwork_error.h"
#include "platform/iwork/iwork_package.h"
#include "platform/iwork/numbers09_reader.h"

namespace brivane {
namespace {

std::string sample(const std::string& relative) {
  return std::string(BRIVANE_SAMPLES_DIR) + "/" + relative;
}

struct ExpectedTable {
  std::string name;
  std::uint32_t rows;
  std::uint32_t columns;
  std::uint32_t header_rows;
  std::uint32_t footer_rows;
  std::uint32_t header_columns;
};

struct ExpectedSheet {
  std::string name;
  std::vector<ExpectedTable> tables;
  bool has_drawings;
};

void expect_sheets(const Numbers09Document& document, const std::vector<ExpectedSheet>& expected) {
  ASSERT_EQ(document.sheets.size(), expected.size());
  for (std::size_t s = 0; s < expected.size(); ++s) {
    const auto& sheet = document.sheets[s];
    EXPECT_EQ(sheet.name, expected[s].name);
    EXPECT_EQ(sheet.has_drawings, expected[s].has_drawings) << sheet.name;
    ASSERT_EQ(sheet.tables.size(), expected[s].tables.size()) << sheet.name;
    for (std::size_t t = 0; t < sheet.tables.size(); ++t) {
      EXPECT_EQ(sheet.tables[t].name, expected[s].tables[t].name) << sheet.name;
      EXPECT_EQ(sheet.tables[t].rows, expected[s].tables[t].rows) << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].columns, expected[s].tables[t].columns) << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].header_rows, expected[s].tables[t].header_rows)
          << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].footer_rows, expected[s].tables[t].footer_rows)
          << sheet.tables[t].name;
      EXPECT_EQ(sheet.tables[t].header_columns, expected[s].tables[t].header_columns)
          << sheet.tables[t].name;
    }
  }
}

TEST(Numbers09Reader, ReadsTheSheetsOfTheSamplesInTheirOrder) {
  // The templates' tables the part holds besides (its table prototypes) belong to no sheet.
  const auto sheets = Numbers09Reader::read(IworkPackage(sample("hard/numbers09-sheets.numbers")));
  ASSERT_TRUE(sheets);
  expect_sheets(
      *sheets,
      {{"Checking",
        {{"Account Categories", 7, 2, 1, 1, 1}, {"Transactions", 14, 6, 2, 0, 1}},
        true},
       {"Secon sheet",
        {{"Table 1", 10, 5, 1, 0, 1},
         {"Table 2", 10, 2, 1, 0, 0},
         {"Table 3", 10, 5, 1, 0, 1},
         {"Table 4", 11, 4, 1, 1, 0}},
        false},
       {"Logical Sheet 3", {{"Tab 1 Renamed", 10, 5, 1, 0, 1}, {"Table 2", 3, 5, 1, 0, 1}}, true},
       {"Sheet 4", {{"Table 1", 10, 5, 1, 0, 1}}, false}});

  const auto other = Numbers09Reader::read(IworkPackage(sample("iwork/numbers2-file.numbers")));
  ASSERT_TRUE(other);
  expect_sheets(*other, {{"Sheet 1", {{"Table 1", 45, 11, 1, 0, 1}}, false}});

  // A document of the newer generation holds no such part.
  EXPECT_FALSE(Numbers09Reader::read(IworkPackage(sample("iwork/numbers3-file.numbers"))));
}

// A part of one sheet whose table's model stands elsewhere in the part, as a sheet made from a
// template keeps it, and whose name needs its entities read.
TEST(Numbers09Reader, FollowsATableToItsModelAndReadsNamesWhole) {
  const std::string xml =
      R"(<?xml version="1.0"?>
<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls"
             xmlns:sf="http://developer.apple.com/namespaces/sf"
             xmlns:sfa="http://developer.apple.com/namespaces/sfa">
 <ls:workspace-array>
  <ls:workspace ls:workspace-name="Q&amp;A &lt;2009&gt;">
   <ls:page-info><sf:layers><sf:layer><sf:drawables>
    <sf:tabular-info><sf:tabular-model-ref sfa:IDREF="M-1"/></sf:tabular-info>
   </sf:drawables></sf:layer></sf:layers></ls:page-info>
  </ls:workspace>
  <ls:workspace ls:workspace-name="Empty"/>
 </ls:workspace-array>
 <ls:tabular-prototypes>
  <sf:tabular-model sfa:ID="M-1" sf:name="Costs" sf:num-header-rows="2"><sf:grid sf:numrows="4" sf:numcols="x"/></sf:tabular-model>
 </ls:tabular-prototypes>
</ls:document>)";
  expect_sheets(Numbers09Reader::read_xml(xml),
                {{"Q&A <2009>", {{"Costs", 4, 0, 2, 0, 0}}, false}, {"Empty", {}, false}});
}

TEST(Numbers09Reader, RefusesPartsThatLieOrEndEarly) {
  const std::string head =
      R"(<ls:document xmlns:ls="http://developer.apple.com/namespaces/ls" )"
      R"(xmlns:sf="http://developer.apple.com/namespaces/sf" )"
      R"(xmlns:sfa="http://developer.apple.com/namespaces/sfa"><ls:workspace-array>)";
  const std::string tail = "</ls:workspace-array></ls:document>";
  const std::string table = R"(<ls:workspace><sf:drawables><sf:tabular-info>)";
  const struct {
    std::string xml;
    IworkError::Reason reason;
  } cases[] = {
      {"", IworkError::Reason::damaged},
      {head + table, IworkError::Reason::damaged},
      {head + table + "</sf:drawables>" + tail, IworkError::Reason::damaged},
      {head + "<ls:workspace><x:a/></ls:workspace>" + tail, IworkError::Reason::damaged},
      {head + table + R"(<sf:tabular-model-ref sfa:IDREF="none"/></sf:tabular-info>)" +
           "</sf:drawables></ls:workspace>" + tail,
       IworkError::Reason::damaged},
      {head + table + R"(<sf:tabular-model sfa:ID="a"><sf:tabular-model sfa:ID="b"/>)" +
           "</sf:tabular-model></sf:tabular-info></sf:drawables></ls:workspace>" + tail,
       IworkError::Reason::damaged},
      {R"(<!DOCTYPE d [<!ENTITY a "aaaaaaaaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">)"
       R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY e "&c;&c;&c;&c;&c;&c;&c;&c;">]>)" +
           head + R"(<ls:workspace ls:workspace-name="&e;&e;&e;&e;&e;&e;&e;&e;"/>)" + tail,
       IworkError::Reason::damaged},
      {R"(<sl:document xmlns:sl="http://developer.apple.com/namespaces/sl"/>)",
       IworkError::Reason::unsupported},
  };
  for (const auto& c : cases) {
    try {
      Numbers09Reader::read_xml(c.xml);
      ADD_FAILURE() << "read: " << c.xml;
    } catch (const IworkError& error) {
      EXPECT_EQ(error.reason(), c.reason) << c.xml << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace brivane
