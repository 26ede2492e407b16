#include "app/views/file_table_view/qv_file_table_data_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_tree_fixture.h"
#include "platform/foundation/notification_center.h"

using namespace brivane;
using brivane::testing::basenames;
using brivane::testing::child_named;
using brivane::testing::FileTree;
using brivane::testing::node_of;

namespace {

// Counts "file_table_cleared" and remembers the sender.
class ClearedWatch {
 public:
  ClearedWatch()
      : token_(NotificationCenter::default_center().add_observer(
            file_table_cleared_notification, nullptr, [this](const Notification& n) {
              ++count;
              sender = n.object.object_as<Object>();
            })) {}
  int count = 0;
  Object* sender = nullptr;

 private:
  Token token_;
};

ListRef paths(std::initializer_list<std::string> texts) {
  auto list = make_list();
  for (const auto& t : texts) list->push_back(t);
  return list;
}

}  // namespace

TEST(FileTableDataSource, TheRootListIsOneListChangedInPlace) {
  FileTree tree;
  const std::string doc = tree.write("doc.txt");
  QVFileTableDataSource source;
  ClearedWatch cleared;
  const ListRef held = source.data();  // as the converter's settings hold it
  EXPECT_EQ(source.number_of_children_of_item(Value()), 0);
  EXPECT_TRUE(held->empty());

  EXPECT_TRUE(source.add_root_files(paths({doc, doc + "/"})).empty());
  EXPECT_EQ(held->size(), 2u);  // the same path twice: two entries
  EXPECT_FALSE((*held)[0].is_identical((*held)[1]));
  const Value second = (*held)[1];
  source.delete_file((*held)[0]);
  ASSERT_EQ(held->size(), 1u);
  EXPECT_TRUE((*held)[0].is_identical(second));

  EXPECT_EQ(source.clear_files(), held);
  EXPECT_TRUE(held->empty());
  EXPECT_EQ(source.data(), held);
  EXPECT_EQ(cleared.count, 0);  // clearing posts nothing
}

TEST(FileTableDataSource, AddsUrlsAndEntriesThemselves) {
  FileTree tree;
  const std::string doc = tree.write("Ünïcode name.docx");
  auto entry = QVFileDataObject::create(tree.write("b.txt"));
  QVFileTableDataSource source;
  EXPECT_TRUE(
      source.add_root_files(QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(doc))}).empty());
  EXPECT_TRUE(source.add_root_files(make_list({entry, entry})).empty());
  const auto failures = source.add_root_files(QList<QUrl>{QUrl("https://example.org/x.docx")});
  EXPECT_EQ(failures.size(), 1u);

  ASSERT_EQ(source.data()->size(), 3u);
  EXPECT_EQ(node_of((*source.data())[0])->path(), doc);
  EXPECT_EQ(node_of((*source.data())[1]), entry);
  EXPECT_EQ(node_of((*source.data())[2]), entry);

  ClearedWatch cleared;
  source.delete_file(entry);  // every occurrence goes
  EXPECT_EQ(source.data()->size(), 1u);
  EXPECT_EQ(cleared.count, 0);
}

TEST(FileTableDataSource, APathThatFailsDoesNotKeepTheOthersOut) {
  FileTree tree;
  const std::string first = tree.write("first.txt");
  const std::string last = tree.write("last.txt");
  QVFileTableDataSource source;

  ::testing::internal::CaptureStdout();
  const auto failures =
      source.add_root_files(make_list({first, tree / "missing.txt", Value(), last}));
  const std::string out = ::testing::internal::GetCapturedStdout();

  EXPECT_EQ(basenames(source.data()), (std::vector<std::string>{"first.txt", "last.txt"}));
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].element, Value(tree / "missing.txt"));
  EXPECT_EQ(failures[0].message, "\nwrong path '" + tree / "missing.txt" + "' provided\n");
  EXPECT_EQ(failures[1].message, "nil path passed to QVFileDataObject");
  EXPECT_NE(out.find(tree / "missing.txt"), std::string::npos) << out;
  EXPECT_THROW(source.add_root_files(Value(first)), TypeError);
}

TEST(FileTableDataSource, DeletingTheLastRootPostsClearedEveryTime) {
  FileTree tree;
  tree.write("folder/inner.txt");
  const std::string other = tree.write("other.txt");
  QVFileTableDataSource source;
  source.add_root_files(paths({tree / "folder", other}));
  const Value folder = (*source.data())[0];
  const Value other_entry = (*source.data())[1];
  ClearedWatch cleared;

  source.delete_file(child_named(*node_of(folder), "inner.txt"));  // nested
  EXPECT_EQ(node_of(folder)->length(), 0);
  source.delete_file(folder);  // one root of two
  EXPECT_EQ(cleared.count, 0);

  source.delete_file(other_entry);
  EXPECT_EQ(cleared.count, 1);
  EXPECT_EQ(cleared.sender, &source);
  source.delete_file(other_entry);  // already empty: posted again
  EXPECT_EQ(cleared.count, 2);
}

TEST(FileTableDataSource, FindsShowsExpandsAndDeletesEntriesReachedThroughLinks) {
  FileTree tree;
  tree.write("docs/a.txt");
  tree.write("shared/deep/b.txt");
  tree.link("docs/shared link", tree / "shared");
  QVFileTableDataSource source;
  source.add_root_files(paths({tree / "docs"}));
  const Value docs = (*source.data())[0];

  // Walk the tree as the outline view does.
  Value linked;
  for (std::int64_t i = 0; i < source.number_of_children_of_item(docs); ++i) {
    const Value row = source.child_of_item(i, docs);
    if (node_of(row)->basename() == "shared") linked = row;
  }
  ASSERT_FALSE(linked.is_nil());
  EXPECT_TRUE(source.is_item_expandable(linked));
  ASSERT_EQ(source.number_of_children_of_item(linked), 1);
  const Value deep = source.child_of_item(0, linked);
  EXPECT_EQ(source.number_of_children_of_item(deep), 1);
  const Value b = source.child_of_item(0, deep);
  EXPECT_TRUE(source.get_file_by_item(b).is_identical(b));
  EXPECT_TRUE(source.object_value_for_table_column("Filename", b).is_identical(b));

  source.delete_file(deep);
  EXPECT_EQ(source.number_of_children_of_item(linked), 0);
  EXPECT_TRUE(source.get_file_by_item(deep).is_nil());
  EXPECT_TRUE(source.get_file_by_item(b).is_nil());  // below a deleted folder
  EXPECT_TRUE(source.child_of_item(0, b).is_nil());
}

TEST(FileTableDataSource, OutlineAnswersAndColumnValues) {
  FileTree tree;
  tree.write("F/a.txt", std::string(2047, 'a'));
  tree.write("F/b.txt");
  tree.write("Deck.key/Index.zip");
  tree.link("F/loop", ".");
  const std::string g = tree.write("g.docx");
  QVFileTableDataSource source;
  source.add_root_files(paths({tree / "F", tree / "Deck.key", g}));
  const Value f = (*source.data())[0];
  const Value deck = (*source.data())[1];

  EXPECT_EQ(source.number_of_children_of_item(Value()), 3);
  EXPECT_TRUE(source.child_of_item(0, Value()).is_identical(f));
  EXPECT_TRUE(source.child_of_item(3, Value()).is_nil());
  EXPECT_FALSE(source.is_item_expandable(Value()));
  EXPECT_TRUE(source.is_item_expandable(f));
  EXPECT_FALSE(source.is_item_expandable(deck));
  EXPECT_EQ(source.number_of_children_of_item(deck), 0);

  auto a = child_named(*node_of(f), "a.txt");
  auto loop = child_named(*node_of(f), "F");
  ASSERT_TRUE(a && loop);
  EXPECT_FALSE(source.is_item_expandable(loop));  // leads back above itself

  EXPECT_TRUE(source.object_value_for_table_column("Filename", a).is_identical(Value(a)));
  EXPECT_EQ(source.object_value_for_table_column("filename", a), Value("a"));
  EXPECT_EQ(source.object_value_for_table_column("Type", a), Value("txt"));
  EXPECT_EQ(source.object_value_for_table_column("Size", a), Value("1.999 KB"));
  EXPECT_EQ(source.object_value_for_table_column("Type", f), Value("Folder"));
  EXPECT_EQ(source.object_value_for_table_column("Type", deck), Value("key"));

  // files: each root's entries, each folder after its contents.
  std::vector<std::string> expected = basenames(node_of(f)->children());
  expected.insert(expected.end(), {"F", "Deck.key", "g.docx"});
  EXPECT_EQ(basenames(source.files()), expected);
}
