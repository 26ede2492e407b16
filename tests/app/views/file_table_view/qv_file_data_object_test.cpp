/*
 * Checks the nodes behind the file table against real files: how a path is cleaned and resolved,
 * how a folder's children are read and kept, how trees are walked and trimmed, and which names,
 * types and sizes come out. Tests build a FileTree on disk, create a root node and reach the rest
 * through its children, since lookup and deletion go by node, not by path. A listing is kept once
 * read, so the first call that needs it fixes what a node sees, and the order of disk changes and
 * calls inside a test matters. The last test installs a fake converter and records what it is
 * asked.
 */
#include "app/views/file_table_view/qv_file_data_object.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "app/views/file_table_view/convertibility_oracle.h"
#include "file_tree_fixture.h"
#include "platform/runtime/text_forms.h"
#include "support/unprivileged.h"

using namespace brivane;
using brivane::testing::basenames;
using brivane::testing::child_named;
using brivane::testing::FileTree;
using brivane::testing::node_of;

namespace {

// Turns the outcome of a construction into text, so a test compares the whole message at once. A
// construction that wrongly succeeds yields "(no error)" and fails the comparison; an exception of
// another type than Error passes through.
std::string construction_error(const Value& path) {
  try {
    QVFileDataObject::create(path);
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// Changes the working folder for one scope. That folder belongs to the whole process, so it must
// be put back or later relative paths would resolve elsewhere. Declared after the FileTree, it is
// destroyed first, and the process leaves the tree before the tree goes.
class CurrentFolder {
 public:
  // The old folder is read in the initialiser, before the body changes it; read in the body after
  // the change, the destructor would restore the wrong one.
  explicit CurrentFolder(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

}  // namespace

TEST(FileNodeConstruction, PathsAreAbsoluteResolvedAndWithoutTrailingSlash) {
  FileTree tree;
  tree.write("real/doc.txt");
  tree.link("via", tree / "real");
  tree.link("doc link.txt", "real/doc.txt");
  // Input, then expected path. In "real/./../real//doc.txt" the "." drops out, "real/.." cancels
  // and the double slash collapses, leaving "real/doc.txt". Links are followed both in the middle
  // of a path ("via") and at its end ("doc link.txt"). The root keeps its slash, as nothing would
  // be left without it.
  const std::pair<std::string, std::string> cases[] = {
      {tree / "real/", tree / "real"},
      {tree / "real", tree / "real"},
      {tree / "real/./../real//doc.txt", tree / "real/doc.txt"},
      {tree / "via/doc.txt", tree / "real/doc.txt"},
      {tree / "doc link.txt", tree / "real/doc.txt"},
      {"/", "/"},
      {"//", "/"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(QVFileDataObject::create(in)->path(), out) << in;

  // A relative path is only standardised: a link in it stays as written.
  CurrentFolder here(tree / "real");
  // From the folder "real", "../via/./doc.txt" becomes "via/doc.txt" under the root. The absolute
  // form of the same path, in the cases above, gives "real/doc.txt" instead.
  EXPECT_EQ(QVFileDataObject::create("../via/./doc.txt")->path(), tree / "via/doc.txt");
  // An empty path is not an error like nil: it stands for the current folder.
  EXPECT_EQ(QVFileDataObject::create("")->path(), tree / "real");
  EXPECT_EQ(QVFileDataObject::create(tree / "doc link.txt")->basename(), "doc.txt");
}

TEST(FileNodeConstruction, FailsForNilAndForWhatDoesNotExist) {
  FileTree tree;
  tree.link("dangling", tree / "nowhere");
  EXPECT_EQ(construction_error(Value()), "nil path passed to QVFileDataObject");
  // The message names the path after cleaning, hence no trailing slash. The "/" of FileTree binds
  // tighter than "+", so the full path is built before the text is joined round it.
  EXPECT_EQ(construction_error(tree / "missing/"),
            "\nwrong path '" + tree / "missing" + "' provided\n");
  // For a dangling link the message names the missing target, not the link.
  EXPECT_EQ(construction_error(tree / "dangling"),
            "\nwrong path '" + tree / "nowhere" + "' provided\n");
}

TEST(FileNodeListing, ListsOnceOnFirstUseSkippingHiddenEntries) {
  FileTree tree;
  const std::string folder = tree.mkdir("folder");
  tree.write("folder/.hidden");
  tree.mkdir("folder/.git");
  auto node = QVFileDataObject::create(folder);
  tree.write("folder/made after the node.txt");  // still read: nothing is listed before first use

  const ListRef& children = node->children();
  // The folder also holds a hidden file and a hidden folder by now; neither may appear.
  EXPECT_EQ(basenames(children), std::vector<std::string>{"made after the node.txt"});
  EXPECT_EQ(node_of(children->front())->parent(), node);
  EXPECT_EQ(node->parent(), nullptr);

  tree.write("folder/too late.txt");
  EXPECT_EQ(node->children(), children);  // the same list object, not read again
  EXPECT_EQ(node->to_a(), children);
  EXPECT_EQ(node->length(), 1);
  // With one child the sole valid index is 0. Both the index past the end and -1 give nil: a
  // negative index does not count from the end.
  EXPECT_TRUE(node->child(1).is_nil());
  EXPECT_TRUE(node->child(-1).is_nil());
}

TEST(FileNodeListing, NamesWithBlanksQuotesPatternCharactersAndNonAsciiLetters) {
  FileTree tree;
  const std::string names[] = {"a b (1) [x] {y} *.txt", "it's \"quoted\" $HOME `pwd`",
                               "Überblick ñ 報告.docx", "-starts-with-dash"};
  // The folder's own name carries blanks and pattern characters too, so reading it must take the
  // name literally and not as a pattern.
  for (const auto& name : names) tree.write("odd [*] {folder}/" + name);
  auto folder = QVFileDataObject::create(tree / "odd [*] {folder}");
  auto listed = basenames(folder->children());
  // Both sides are sorted because the test relies on no particular listing order.
  std::sort(listed.begin(), listed.end());
  std::vector<std::string> expected(std::begin(names), std::end(names));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);

  for (const auto& name : names) {
    auto entry = child_named(*folder, name);
    ASSERT_TRUE(entry) << name;
    EXPECT_TRUE(folder->is_include(entry)) << name;
    folder->delete_file(entry);
    EXPECT_FALSE(folder->is_include(entry)) << name;
  }
  EXPECT_EQ(folder->length(), 0);
}

TEST(FileNodeListing, AnEntryThatCannotBeListedIsSkippedWithADiagnostic) {
  FileTree tree;
  tree.write("folder/kept.txt");
  tree.link("folder/dangling", tree / "gone");
  auto folder = QVFileDataObject::create(tree / "folder");

  ::testing::internal::CaptureStdout();
  // The first children() call does the listing and prints the diagnostic, so it has to run between
  // starting and ending the capture.
  EXPECT_EQ(basenames(folder->children()), std::vector<std::string>{"kept.txt"});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(tree / "folder/dangling"), std::string::npos) << out;
  EXPECT_NE(out.find("wrong path '" + tree / "gone" + "' provided"), std::string::npos) << out;
  // The construction error itself begins and ends with a line break. Exactly one break in the
  // output means the diagnostic was brought down to a single line.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

  // The folder stays listed: later requests neither fail nor read again.
  EXPECT_EQ(folder->length(), 1);
  // Nor does the folder above fail when a walk reaches it.
  auto outer = QVFileDataObject::create(tree.root);
  ::testing::internal::CaptureStdout();
  // outer builds new nodes of its own, so "folder" is listed afresh and the dangling link is met a
  // second time. That output is captured and dropped to keep the test log quiet. The walk gives
  // the file, then its folder, then the root.
  EXPECT_EQ(basenames(outer->files()),
            (std::vector<std::string>{"kept.txt", "folder", outer->basename()}));
  ::testing::internal::GetCapturedStdout();
}

TEST(FileNodeListing, AFolderThatCannotBeOpenedCountsAsEmpty) {
  FileTree tree;
  tree.write("locked/secret.txt");
  std::filesystem::permissions(tree / "locked", std::filesystem::perms::none);
  // Permission bits do not stop the superuser from opening a folder, so the body has to run
  // without those rights for the folder to be truly locked.
  brivane::testing::run_unprivileged(tree.root, [&] {
    auto node = QVFileDataObject::create(tree / "locked");
    EXPECT_EQ(node->length(), 0);
    std::filesystem::permissions(tree / "locked", std::filesystem::perms::owner_all);
    EXPECT_EQ(node->length(), 0);  // stays empty for the life of the node
  });
}

TEST(FileNodeListing, LinksBackToAFolderAboveAreLeaves) {
  FileTree tree;
  tree.write("top/sub/file.txt");
  tree.write("elsewhere/note.txt");
  tree.link("top/self", ".");
  tree.link("top/sub/up", "..");
  tree.link("top/sub/sideways", tree / "elsewhere");
  auto top = QVFileDataObject::create(tree / "top");

  // Walking first makes the whole tree get listed under loop conditions; the nodes looked up below
  // are then the ones this walk produced.
  const ListRef all = top->files();  // ends: no walk goes round a loop
  auto sub = child_named(*top, "sub");
  // "self" resolves to top, and so does "up" inside sub. Their nodes carry top's path and name, so
  // they are found by path; a search for the link's own name would find nothing.
  auto self =
      node_of(*std::find_if(top->children()->begin(), top->children()->end(),
                            [&](const Value& v) { return node_of(v)->path() == top->path(); }));
  auto up =
      node_of(*std::find_if(sub->children()->begin(), sub->children()->end(),
                            [&](const Value& v) { return node_of(v)->path() == top->path(); }));
  auto sideways = child_named(*sub, "elsewhere");
  ASSERT_TRUE(sub && self && up && sideways);

  for (const auto& loop : {self, up}) {
    EXPECT_TRUE(loop->is_loop());
    EXPECT_TRUE(loop->is_directory());
    EXPECT_EQ(loop->length(), 0);
    EXPECT_EQ(loop->type(), "Folder");
  }
  EXPECT_FALSE(sub->is_loop());
  // This link also leaves its folder, but its target is not above it, so it is walked like any
  // ordinary folder.
  EXPECT_FALSE(sideways->is_loop());
  EXPECT_EQ(basenames(sideways->children()), std::vector<std::string>{"note.txt"});
  // file.txt, up, note.txt, elsewhere, sub, self, top: every entry once
  EXPECT_EQ(all->size(), 7u);
}

TEST(FileNodeListing, EntriesCarryResolvedPathsHoweverTheFolderWasReached) {
  FileTree tree;
  tree.write("real/doc.txt");
  tree.write("real/sub/inner.txt");
  tree.write("elsewhere/note.txt");
  tree.link("real/note link.txt", tree / "elsewhere/note.txt");
  tree.link("real/sub link", "sub");
  // A named pipe is neither a regular file nor a folder, yet it must be listed like the others.
  ASSERT_EQ(::mkfifo((tree / "real/pipe").c_str(), 0600), 0);
  tree.link("via", "real");
  const std::map<std::string, std::string> expected = {{"doc.txt", tree / "real/doc.txt"},
                                                       {"sub", tree / "real/sub"},
                                                       {"note.txt", tree / "elsewhere/note.txt"},
                                                       {"pipe", tree / "real/pipe"}};
  // Through a link, by a relative path that keeps the link, and by the resolved path.
  CurrentFolder here(tree.root);
  // "./via" is the telling case: the node's own path keeps the link, as relative paths do, but its
  // children must still come out under "real".
  for (const std::string& root : {tree / "via", std::string("./via"), tree / "real"}) {
    auto folder = QVFileDataObject::create(root);
    std::map<std::string, std::string> listed;
    for (const Value& v : *folder->children()) {
      const auto node = node_of(v);
      // "sub" and "sub link" both resolve to "real/sub". emplace keeps the first entry of a name
      // and ignores the next, so the map holds one "sub" whichever comes first.
      listed.emplace(node->basename(), node->path());
    }
    EXPECT_EQ(listed, expected) << root;
    EXPECT_EQ(node_of(child_named(*folder, "sub")->child(0))->path(), tree / "real/sub/inner.txt");
  }
}

TEST(FileNodeListing, AFileThatBecameAFolderStillEndsAWalkThatLoopsBack) {
  FileTree tree;
  tree.write("top/was a file");
  auto top = QVFileDataObject::create(tree / "top");
  // The node is made while the entry is still a file. The entry is then replaced on disk by a
  // folder of the same name, and the children() call further down reads that folder through the
  // old node.
  auto changed = child_named(*top, "was a file");
  ASSERT_TRUE(changed);
  std::filesystem::remove(tree / "top/was a file");
  tree.mkdir("top/was a file");
  tree.link("top/was a file/self", ".");
  tree.link("top/was a file/up", "..");
  // "self" leads to the changed folder and "up" to top, its parent. Both must be recognised as
  // loops although the node began as a file.
  for (const Value& v : *changed->children()) {
    EXPECT_TRUE(node_of(v)->is_loop()) << node_of(v)->path();
    EXPECT_EQ(node_of(v)->length(), 0);
  }
  EXPECT_EQ(changed->length(), 2);
}

// A package is a folder on disk but one document to the table: no children, a walk that yields
// just itself, a type taken from its ending and a size that is not blank.
TEST(FileNodeTree, PackagesAreDocumentsNotFolders) {
  FileTree tree;
  tree.write("Report 1.pages/Index.zip");
  auto package = QVFileDataObject::create(tree / "Report 1.pages");
  EXPECT_FALSE(package->is_directory());
  EXPECT_EQ(package->length(), 0);
  EXPECT_EQ(package->files()->size(), 1u);
  EXPECT_EQ(package->type(), "pages");
  EXPECT_EQ(package->to_s(), "Report 1");
  EXPECT_FALSE(package->size().empty());
}

TEST(FileNodeTree, LookupAndDeletionFollowTheNodesNotThePaths) {
  FileTree tree;
  tree.write("a/one.txt");
  tree.write("a/two.txt");
  tree.write("a/sub/deep.txt");
  tree.write("a b/other.txt");
  tree.write("outside/target/inner.txt");
  tree.link("a/linked", tree / "outside/target");
  auto a = QVFileDataObject::create(tree / "a");
  // A second node for the same folder, with children of its own. It shows below that equal paths
  // do not make a node belong to a tree.
  auto a_again = QVFileDataObject::create(tree / "a");
  auto a_blank = QVFileDataObject::create(tree / "a b");

  auto sub = child_named(*a, "sub");
  auto deep = child_named(*sub, "deep.txt");
  auto linked = child_named(*a, "target");
  auto inner = child_named(*linked, "inner.txt");
  ASSERT_TRUE(sub && deep && linked && inner);
  EXPECT_EQ(linked->path(), tree / "outside/target");

  EXPECT_FALSE(a->is_include(a));
  EXPECT_TRUE(a->is_include(deep));
  EXPECT_TRUE(a->is_include(inner));  // reached through a link outside the folder's path
  EXPECT_EQ(a->file(inner).object_as<QVFileDataObject>(), inner.get());
  EXPECT_FALSE(a_again->is_include(deep));                          // same folder, another node
  EXPECT_FALSE(a->is_include(child_named(*a_blank, "other.txt")));  // "a b" begins with "a"
  EXPECT_TRUE(a_blank->is_include(child_named(*a_blank, "other.txt")));
  auto file = child_named(*a, "one.txt");
  EXPECT_FALSE(file->is_include(deep));
  EXPECT_TRUE(file->file(deep).is_nil());

  // Deleting a direct child shifts the later ones; deleting again changes nothing.
  const std::int64_t before = a->length();
  const Value second = a->child(1);
  a->delete_file(a->child(0));
  EXPECT_EQ(a->length(), before - 1);
  EXPECT_TRUE(a->child(0).is_identical(second));
  a->delete_file(second);
  a->delete_file(second);
  EXPECT_EQ(a->length(), before - 2);

  // Two levels down: only the holding folder's list changes.
  const std::int64_t a_length = a->length();
  a->delete_file(deep);
  EXPECT_EQ(sub->length(), 0);
  EXPECT_EQ(a->length(), a_length);
  EXPECT_FALSE(a->is_include(deep));
  EXPECT_EQ(deep->parent(), sub);  // the removed node keeps its fields

  a->delete_file(inner);
  EXPECT_EQ(linked->length(), 0);
}

TEST(FileNodeTree, FilesPutsEachFolderAfterItsContents) {
  FileTree tree;
  tree.write("F/A.txt");
  tree.write("F/S/B.txt");
  auto f = QVFileDataObject::create(tree / "F");
  // The expected order is derived from the children's own order, which is not fixed. If A.txt
  // comes first the result is A.txt, B.txt, S, F; otherwise it is B.txt, S, A.txt, F.
  std::vector<std::string> expected;
  for (const Value& v : *f->children()) {
    auto child = node_of(v);
    if (child->is_directory()) expected.push_back("B.txt");
    expected.push_back(child->basename());
  }
  expected.push_back("F");
  EXPECT_EQ(basenames(f->files()), expected);
  EXPECT_NE(f->files(), f->files());  // a new list every time

  tree.mkdir("empty");
  auto empty = QVFileDataObject::create(tree / "empty");
  EXPECT_EQ(basenames(empty->files()), std::vector<std::string>{"empty"});
}

TEST(FileNodePathForms, NamesUrlAndMatch) {
  FileTree tree;
  const std::string path = tree.write("My Docs/Été 1.docx");
  auto node = QVFileDataObject::create(path);
  EXPECT_EQ(node->basename(), "Été 1.docx");
  EXPECT_EQ(node->dirname(), tree / "My Docs");
  EXPECT_EQ(node->inspect(), path);
  EXPECT_EQ(node->to_path(), path);
  // The blank and the accented letters must survive the way into a URL and back.
  EXPECT_EQ(node->to_url().toLocalFile().toStdString(), path);
  auto root = QVFileDataObject::create("/");
  EXPECT_EQ(root->basename(), "/");
  EXPECT_EQ(root->dirname(), "/");
  EXPECT_EQ(QVFileDataObject::create("/tmp")->dirname(), "/");

  // The result lists the whole match and then each group. The optional (x) takes no part, so its
  // place holds nil and "docx" stays in the last position; dropping it would shift the later
  // groups.
  const Value m = node->match("(É)t(x)?é \\d\\.(\\w+)$");
  ASSERT_TRUE(m.is_list());
  EXPECT_EQ(to_s(m), R"(["Été 1.docx", "É", nil, "docx"])");
  EXPECT_TRUE(node->match("\\.pages$").is_nil());
}

TEST(FileAttributes, HumanReadableSizes) {
  const std::uint64_t k = 1024;
  // At most three decimals, with trailing zeros dropped: 1025 / 1024 = 1.00098 gives "1.001", and
  // 1536 gives "1.5". The unit is picked before rounding, so one byte short of a gigabyte is
  // 1023.999999 MB and shows as "1024 MB". TB is the largest unit, so bigger values just grow in
  // number.
  const std::pair<std::uint64_t, std::string> cases[] = {
      {0, "0 B"},
      {1, "1 B"},
      {10, "10 B"},
      {100, "100 B"},
      {1023, "1023 B"},
      {1024, "1 KB"},
      {1025, "1.001 KB"},
      {1536, "1.5 KB"},
      {2047, "1.999 KB"},
      {1000000, "976.562 KB"},
      {k * k - 1, "1023.999 KB"},
      {k * k, "1 MB"},
      {k * k * k - 1, "1024 MB"},
      {k * k * k, "1 GB"},
      {1000000000000, "931.323 GB"},
      {k * k * k * k, "1 TB"},
      {k * k * k * k * k, "1024 TB"},
      {2 * k * k * k * k * k, "2048 TB"},
  };
  for (const auto& [bytes, text] : cases)
    EXPECT_EQ(QVFileDataObject::to_human(bytes), text) << bytes;
}

TEST(FileAttributes, TypeNameAndSizeAsTheTableShowsThem) {
  FileTree tree;
  tree.write("Report.pages", std::string(1536, 'x'));
  tree.write(".pages");
  tree.write("notes");
  tree.mkdir("Photos.Folder");
  tree.mkdir("Plain");
  // name, type, display name
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"Report.pages", "pages", "Report"},   {".pages", "", ".pages"},     {"notes", "", "notes"},
      {"Photos.Folder", "Folder", "Photos"}, {"Plain", "Folder", "Plain"},
  };
  for (const auto& [name, type, shown] : cases) {
    auto node = QVFileDataObject::create(tree / name);
    EXPECT_EQ(node->type(), type) << name;
    EXPECT_EQ(node->to_s(), shown) << name;
    EXPECT_EQ(node->filename(), shown) << name;
  }

  auto report = QVFileDataObject::create(tree / "Report.pages");
  for (const char* key : {"Size", "SIZE", "size"})
    EXPECT_EQ(report->value_for_key(key), Value("1.5 KB")) << key;
  EXPECT_EQ(report->value_for_key("Type"), Value("pages"));
  EXPECT_EQ(report->value_for_key("Filename"), Value("Report"));
  EXPECT_EQ(to_s(report->fileinfo()->get("file_type"_sym)), "pages");
  EXPECT_EQ(report->fileinfo(), report->fileinfo());  // asked once
  EXPECT_TRUE(report->application().is_nil());

  // A file that has gone shows blanks rather than failing the table.
  std::filesystem::remove(tree / "Report.pages");
  // The size is read anew at each request, so it turns blank once the file is gone, while the name
  // still loses its ending thanks to the type already held.
  EXPECT_EQ(report->value_for_key("Size"), Value(""));
  EXPECT_EQ(report->to_s(), "Report");  // the type was asked before it went
}

TEST(FileAttributes, AliasTestRunsFileWithThePathAsOneArgument) {
  FileTree tree;
  // The length is given because the text contains zero bytes; without it the string would end
  // after "book". The literal is split before "0123" because "\0" followed by digits would be read
  // as one longer octal escape.
  const std::string alias_bytes(
      "book\0\0\0\0mark\0\0\0\0"
      "0123456789abcdef",
      32);
  // The leading dash could pass for an option, the blanks and quotes could split the argument, and
  // the two substitutions would create files if a shell ever read the name. The checks at the end
  // look for those files.
  const std::string odd = "-b it's \"an\" $(touch pwned) `touch pwned2` alias";
  tree.write(odd, alias_bytes);
  // The name speaks of an alias but the content is plain text, so a test that lets the name decide
  // would fail here.
  tree.write("MacOS Alias file.txt", "plain text\n");
  EXPECT_TRUE(QVFileDataObject::create(tree / odd)->is_alias());
  EXPECT_FALSE(QVFileDataObject::create(tree / "MacOS Alias file.txt")->is_alias());
  EXPECT_FALSE(std::filesystem::exists(tree / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

namespace {

// Stands in for the converter: it notes each path before answering by the ending alone, so a test
// can see both the answer and how often it was asked.
class FakeOracle : public ConvertibilityOracle {
 public:
  bool is_convertible_file(const std::string& path) override {
    asked.push_back(path);
    return path.ends_with(".docx");
  }
  std::vector<std::string> asked;
};

// Installs the fake by address for the length of one test. It must be taken out again before the
// fixture is destroyed, or the installed pointer would outlive the oracle. Each test gets a new
// fixture, so the record starts empty.
class Convertibility : public ::testing::Test {
 protected:
  void SetUp() override { ConvertibilityOracle::install(&oracle); }
  void TearDown() override { ConvertibilityOracle::install(nullptr); }
  FakeOracle oracle;
};

}  // namespace

TEST_F(Convertibility, AskedOfTheInstalledConverterOnEveryCall) {
  FileTree tree;
  auto doc = QVFileDataObject::create(tree.write("a.docx"));
  auto txt = QVFileDataObject::create(tree.write("b.txt"));
  auto folder = QVFileDataObject::create(tree.mkdir("c"));
  EXPECT_TRUE(doc->is_convertible());
  EXPECT_TRUE(doc->is_convertible());
  EXPECT_FALSE(txt->is_convertible());
  // doc appears twice because no answer is kept between calls. The record is compared before the
  // calls below, which may ask again.
  EXPECT_EQ(oracle.asked, (std::vector<std::string>{doc->path(), doc->path(), txt->path()}));
  EXPECT_TRUE(doc->is_accepted_filetype());
  EXPECT_FALSE(txt->is_accepted_filetype());
  // A folder is accepted although the fake would answer no for its path.
  EXPECT_TRUE(folder->is_accepted_filetype());
  EXPECT_EQ(doc->perform("is_convertible"), Value(true));

  ConvertibilityOracle::install(nullptr);
  // With no converter installed the question raises an Error and is not answered with a plain no.
  EXPECT_THROW(doc->is_convertible(), Error);
}
