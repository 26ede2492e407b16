#include "app/converter/target_path_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/converter/filetype.h"
#include "app/converter/target_path_context.h"
#include "engine_support.h"
#include "platform/foundation/file_system.h"

using namespace brivane;
using brivane::testing::ScopedFiletypes;
using brivane::testing::TempDir;

namespace {

constexpr std::int64_t kPdf = 1, kPages09 = 2, kIwork = 3, kOffice = 4;

// The controller as the rules see it: settings, the folder stack and the planned jobs' paths.
struct FakeController : TargetPathContext {
  Value setting_value(const std::string& key) const override { return settings->get(key); }
  std::string subdir_paths_string() const override {
    std::string out;
    for (const auto& name : stack) out += name + "/";
    return out;
  }
  bool is_planned_path(const std::string& path, bool) const override {
    return planned.contains(fs::canonical_path(path));
  }
  void plan(const std::string& path) { planned.insert(fs::canonical_path(path)); }

  RecordRef settings = make_record(
      {{"trg_dir", ""}, {"rebuild_struct", 0}, {"export_formats", Value(make_list({kIwork}))}});
  std::vector<std::string> stack;
  std::set<std::string> planned;
};

class TargetPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::canonical(tmp.path()).string();
    out = root + "/out";
    tmp.mkdir("out");
    controller.settings->set("trg_dir", out);
  }
  TempDir tmp;
  std::string root, out;
  FakeController controller;
  TargetPathFactory factory{controller};
};

}  // namespace

TEST_F(TargetPaths, ComposeFolderPartNameAndExtension) {
  struct Case {
    const char* item;
    bool is_directory;
    std::vector<std::string> stack;
    std::string off, on;  // rebuild_struct off, on
  };
  // A dropped folder R holds A and g.docx; A holds f.docx; d.docx is dropped alone.
  const Case cases[] = {
      {"A", true, {"A"}, "/out", "/out/A/"},
      {"f.docx", false, {"A"}, "/out/f.pages", "/out/A/f.pages"},
      {"g.docx", false, {}, "/out/g.pages", "/out/g.pages"},
      {"d.docx", false, {}, "/out/d.pages", "/out/d.pages"},
  };
  for (const std::string& trg : {out, out + "/", out + "//"}) {
    controller.settings->set("trg_dir", trg);
    for (const auto& c : cases) {
      controller.stack = c.stack;
      controller.settings->set("rebuild_struct", 0);
      // A folder's target with rebuild_struct off is the target folder as given, collapsed.
      const std::string off =
          c.is_directory ? TargetPathFactory::collapse_slashes(trg) : root + c.off;
      EXPECT_EQ(factory.path(c.item, c.is_directory, kIwork), off) << c.item << " in " << trg;
      controller.settings->set("rebuild_struct", 1);
      EXPECT_EQ(factory.path(c.item, c.is_directory, kIwork), root + c.on)
          << c.item << " in " << trg;
      EXPECT_EQ(factory.paths(c.item, c.is_directory), std::vector<std::string>{root + c.on});
    }
  }
}

TEST_F(TargetPaths, SwapsTheExtensionPerFormatInTheOrderChosen) {
  controller.settings->set("export_formats", Value(make_list({kOffice, kPdf})));
  EXPECT_EQ(factory.paths("Report.pages", false),
            (std::vector<std::string>{out + "/Report.docx", out + "/Report.pdf"}));
  // No Office type among a Word document's targets: the extension stays (the planning copies it).
  EXPECT_EQ(factory.paths("Old.doc", false),
            (std::vector<std::string>{out + "/Old.doc", out + "/Old.pdf"}));
  controller.settings->set("export_formats", Value(make_list()));
  EXPECT_TRUE(factory.paths("Report.pages", false).empty());
  // A file copied unchanged keeps its extension.
  EXPECT_EQ(factory.path("notes.txt", false, std::nullopt), out + "/notes.txt");
  EXPECT_THROW(factory.path("Report.pages", false, kPages09), Error);
}

TEST_F(TargetPaths, KeepTheBytesOfNamesAndMatchAtTheVeryEnd) {
  // A folder and names that are not valid UTF-8 come back byte for byte; only the extension
  // changes. A name ending in a line feed is no Word document.
  const std::string folder = out + "/Caf\xE9 \xFF";
  tmp.mkdir("out/Caf\xE9 \xFF");
  controller.settings->set("trg_dir", folder);
  const std::pair<std::string, std::string> cases[] = {
      {"caf\xE9.docx", "caf\xE9.pages"},     {"R\xC3\xA9sum\xE9.DOCX", "R\xC3\xA9sum\xE9.pages"},
      {"\xFF\xFE.xlsx", "\xFF\xFE.numbers"}, {"a.docx\n", "a.docx\n"},
      {"a.docx\n.docx", "a.docx\n.pages"},   {"\xE9.docx.txt", "\xE9.docx.txt"},
  };
  for (const auto& [name, target] : cases)
    EXPECT_EQ(factory.path(name, false, kIwork), folder + "/" + target) << name;
  const auto table = Filetype::yaml_filetypes();
  EXPECT_FALSE(table->find("word")->is_filetype("/in/a.docx\n"));
  EXPECT_TRUE(table->find("word")->is_filetype("/in/\xE9\n/a.docx"));
}

TEST_F(TargetPaths, NumbersTakenNamesFromTheStem) {
  const std::pair<std::string, std::string> cases[] = {
      {"f.pages", "f 01.pages"},   {"README", "README 01"}, {"a.tar.gz", "a.tar 01.gz"},
      {".profile", ".profile 01"}, {"f.", "f. 01"},         {".a.b", ".a 01.b"},
  };
  for (const auto& [taken, first] : cases) {
    tmp.write("out/" + taken);
    EXPECT_EQ(factory.handle_existing_target(out + "/" + taken), out + "/" + first) << taken;
  }
  // Candidates come from the stem: after "f 01" comes "f 02", never "f 01 01".
  tmp.write("out/f 01.pages");
  EXPECT_EQ(factory.path("f.docx", false, kIwork), out + "/f 02.pages");
}

TEST_F(TargetPaths, ClashesWithPlannedJobsDiskEntriesAndLinks) {
  // Three documents of one name, structure not rebuilt: each later one is numbered.
  for (const std::string expected : {"/f.pages", "/f 01.pages", "/f 02.pages"}) {
    const std::string p = factory.path("f.docx", false, kIwork);
    EXPECT_EQ(p, out + expected);
    controller.plan(p);
  }
  // In different rebuilt folders none is numbered.
  controller.settings->set("rebuild_struct", 1);
  controller.stack = {"A"};
  EXPECT_EQ(factory.path("f.docx", false, kIwork), out + "/A/f.pages");

  controller.settings->set("rebuild_struct", 0);
  controller.stack.clear();
  // A planned job's source (the target folder is a source folder), even when gone from disk.
  controller.plan(out + "/src.pages");
  EXPECT_EQ(factory.path("src.docx", false, kIwork), out + "/src 01.pages");
  // Something on disk, a dangling link.
  tmp.write("out/disk.pages");
  EXPECT_EQ(factory.path("disk.docx", false, kIwork), out + "/disk 01.pages");
  std::filesystem::create_symlink(root + "/nowhere", out + "/dangling.pages");
  EXPECT_EQ(factory.path("dangling.docx", false, kIwork), out + "/dangling 01.pages");
  // A folder's target is never numbered.
  tmp.mkdir("out/A");
  controller.settings->set("rebuild_struct", 1);
  controller.stack = {"A"};
  EXPECT_EQ(factory.path("A", true, kIwork), out + "/A/");

  // Paths are compared in canonical form: a target folder reached through a link.
  std::filesystem::create_directory_symlink(out, root + "/link");
  controller.settings->set("trg_dir", root + "/link/");
  controller.settings->set("rebuild_struct", 0);
  controller.plan(out + "/linked.pages");
  EXPECT_EQ(factory.path("linked.docx", false, kIwork), root + "/link/linked 01.pages");
}

TEST_F(TargetPaths, NumberingGoesOnPastNinetyNine) {
  tmp.write("out/f.pages");
  for (int i = 1; i <= 99; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "out/f %02d.pages", i);
    tmp.write(name);
  }
  controller.plan(out + "/f 100.pages");
  EXPECT_EQ(factory.path("f.docx", false, kIwork), out + "/f 101.pages");
}

TEST(TargetPathRules, FollowTheTableAsWritten) {
  // A PDF type with another suffix, and a pattern that is not anchored.
  ScopedFiletypes resource(R"(
word:
  regex: '\.docx'
  conversion_formats: ['pages', 'pdf']
  filetypes: ['office_filetype']
pages:
  regex: '\.pages$'
  filetypes: ['iwork_filetype']
  suffix: 'pages'
pdf:
  regex: '\.(pdf|acrobat)$'
  filetypes: ['pdf_filetype']
  suffix: 'acrobat'
)");
  TempDir tmp;
  FakeController controller;
  TargetPathFactory factory(controller);
  controller.settings->set("trg_dir", tmp.path() + "/my.docx.files");
  controller.settings->set("export_formats", Value(make_list({kIwork, kPdf})));
  EXPECT_EQ(factory.paths("f.docx", false),
            (std::vector<std::string>{tmp.path() + "/my.pages.files/f.pages",
                                      tmp.path() + "/my.pdf.files/f.pdf"}));
}
