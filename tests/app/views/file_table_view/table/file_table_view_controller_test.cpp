// The file area on real widgets: the drop area until the first drop, the table after it, the
// notifications in their order, the swap back when the table empties, and drops that carry
// nothing usable.

#include <QDir>

#include "app/views/file_table_view/table/file_area_fixture.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::testing;

TEST_F(FileArea, ShowsTheDropAreaUntilTheFirstDropThenTheTableAndPostsInOrder) {
  EXPECT_TRUE(shows_drop_area());
  EXPECT_FALSE(controller.is_files_dropped());
  EXPECT_EQ(controller.view(), area);  // the same container on every request
  EXPECT_TRUE(shows_drop_area());

  FileTree tree;
  const std::string report = tree.write("Report.pages");
  const std::string folder = tree.mkdir("Photos");
  ASSERT_TRUE(drop_paths(controller.drag_view()->widget(), {report, folder}));
  settle();

  EXPECT_TRUE(shows_table());
  EXPECT_TRUE(controller.is_files_dropped());
  EXPECT_EQ(rows(), (std::vector<std::string>{"Report.pages", "Photos"}));
  ASSERT_EQ(names(), (std::vector<std::string>{"config_changed", "files_dropped"}));
  EXPECT_EQ(posted[0].object, &table());
  EXPECT_EQ(posted[1].object, &controller);
  // The settings hold the table's own root list, so later changes reach them in place.
  EXPECT_TRUE(config["src_files"]->value().is_identical(Value(table().data_source().data())));

  // A second drop on the table appends, the same file again included; no swap.
  posted.clear();
  ASSERT_TRUE(drop_paths(table().widget(), {report}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"Report.pages", "Photos", "Report.pages"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"config_changed", "files_dropped"}));
  EXPECT_TRUE(shows_table());
}

TEST_F(FileArea, DropsOnTheIconReachTheSameController) {
  FileTree tree;
  const std::string file = tree.write("Budget.numbers");
  auto icon = controller.drag_view()->brivane_drag_icon();
  EXPECT_EQ(icon->file_table_view_controller(), &controller);
  // The drag is delivered where the pointer is; over the icon, the drop area takes it.
  QWidget* icon_widget = icon->widget();
  ASSERT_TRUE(drop_paths(icon_widget, {file}));
  EXPECT_EQ(rows(), (std::vector<std::string>{"Budget.numbers"}));
  EXPECT_TRUE(shows_table());
}

TEST_F(FileArea, RefusesDragsWithoutLocalFilesAndTakesOnlyTheFilesOfMixedOnes) {
  FileTree tree;
  const std::string file = tree.write("Letter.docx");
  struct Case {
    const char* what;
    QList<QUrl> urls;
    bool accepted;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"web address", {QUrl("https://example.org/Letter.docx")}, false, {}},
      {"file on another host", {QUrl("file://server/share/Letter.docx")}, false, {}},
      {"no URLs at all", {}, false, {}},
      {"web address and a file",
       {QUrl("ftp://example.org/a.docx"), QUrl::fromLocalFile(QString::fromStdString(file))},
       true,
       {"Letter.docx"}},
  };
  for (const Case& c : cases) {
    bool entered = true;
    const bool dropped = drop_urls(controller.drag_view()->widget(), c.urls, &entered);
    EXPECT_EQ(entered, c.accepted) << c.what;
    EXPECT_EQ(dropped, c.accepted) << c.what;
    EXPECT_EQ(rows(), c.rows) << c.what;
    EXPECT_EQ(shows_table(), c.accepted) << c.what;
  }
  // Text without file names is no drop either.
  QMimeData text;
  text.setText(QString::fromStdString(file));
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(table().widget(), &drop);
  EXPECT_FALSE(drop.isAccepted());
}

TEST_F(FileArea, SkipsAndReportsPathsThatHaveGoneAndPostsOnlyWhenSomethingWasAdded) {
  FileTree tree;
  const std::string kept = tree.write("Kept.key");
  const std::string gone = tree.write("Gone.key");
  const std::string dangling = tree.link("Dangling.pages", tree / "nowhere.pages");
  std::filesystem::remove(gone);

  // Only paths that have gone: reported, nothing posted but the table's own change, the drop
  // area stays.
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(drop_paths(controller.drag_view()->widget(), {gone, dangling}));
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Gone.key"), std::string::npos) << out;
  EXPECT_NE(out.find("Dangling.pages"), std::string::npos) << out;
  EXPECT_TRUE(shows_drop_area());
  EXPECT_FALSE(controller.is_files_dropped());
  const auto seen = names();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "files_dropped"), 0);

  // Gone and kept together: the kept one is added and announced.
  posted.clear();
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(drop_paths(controller.drag_view()->widget(), {gone, kept}));
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Gone.key"), std::string::npos) << out;
  EXPECT_EQ(rows(), (std::vector<std::string>{"Kept.key"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"config_changed", "files_dropped"}));
  EXPECT_TRUE(shows_table());

  // An empty list (the services entry can deliver one) changes and posts nothing.
  posted.clear();
  controller.handle_files_drop(Value(make_list()));
  EXPECT_TRUE(posted.empty());
  EXPECT_EQ(rows(), (std::vector<std::string>{"Kept.key"}));
}

TEST_F(FileArea, AddingWithoutADropFillsTheTableOffScreenWithoutAnnouncingIt) {
  FileTree tree;
  controller.add_root_files(Value(make_list({tree.write("First.pages")})));
  EXPECT_TRUE(shows_drop_area());
  EXPECT_FALSE(controller.is_files_dropped());
  EXPECT_EQ(names(), (std::vector<std::string>{"config_changed"}));
  ASSERT_TRUE(drop_paths(controller.drag_view()->widget(), {tree.write("Second.pages")}));
  EXPECT_TRUE(shows_table());
  EXPECT_EQ(rows(), (std::vector<std::string>{"First.pages", "Second.pages"}));
}

TEST_F(FileArea, ARestartEmptiesTheTableAndBringsTheDropAreaBack) {
  FileTree tree;
  ASSERT_TRUE(drop_paths(controller.drag_view()->widget(), {tree.write("A.pages")}));
  const ListRef src_files = table().data_source().data();
  posted.clear();

  controller.clear_files();
  EXPECT_TRUE(shows_drop_area());
  EXPECT_FALSE(controller.is_files_dropped());
  EXPECT_TRUE(src_files->empty());  // the settings' list, emptied in place
  EXPECT_TRUE(config["src_files"]->value().is_identical(Value(src_files)));
  // Whoever enables the next step hears that there is nothing left to convert.
  EXPECT_EQ(names(), (std::vector<std::string>{"file_table_cleared"}));

  ASSERT_TRUE(drop_paths(controller.drag_view()->widget(), {tree.write("B.pages")}));
  EXPECT_TRUE(shows_table());
  EXPECT_EQ(rows(), (std::vector<std::string>{"B.pages"}));
}

TEST_F(FileArea, TableClearedFromAnySenderShowsTheDropAreaOnce) {
  NotificationCenter::default_center().post("file_table_cleared", Value());
  settle();
  EXPECT_TRUE(shows_drop_area());
  EXPECT_EQ(area->subviews().size(), 1u);
  FileTree tree;
  ASSERT_TRUE(drop_paths(controller.drag_view()->widget(), {tree.write("A.pages")}));
  NotificationCenter::default_center().post("file_table_cleared", Value());
  settle();
  EXPECT_TRUE(shows_drop_area());
  EXPECT_FALSE(controller.is_files_dropped());
  EXPECT_EQ(area->subviews().size(), 1u);
}

TEST_F(FileArea, AnErrorInAnObserverNeverLeavesTheDropAndTheTableStaysWhole) {
  FileTree tree;
  Token failing = NotificationCenter::default_center().add_observer(
      "config_changed", nullptr, [](const Notification&) { throw Error("observer failed"); });
  ::testing::internal::CaptureStdout();
  drop_paths(controller.drag_view()->widget(), {tree.write("A.pages")});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("observer failed"), std::string::npos) << out;
  // The entry is in the list and on screen.
  EXPECT_EQ(rows(), (std::vector<std::string>{"A.pages"}));
  EXPECT_EQ(table().data_source().data()->size(), 1u);
}
