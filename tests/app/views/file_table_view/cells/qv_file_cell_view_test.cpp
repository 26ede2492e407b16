// The file table's row views on real widgets: the name cell (icon, label, layout, tool tips) and
// the plain text fields of the other columns, each made once per entry and column.

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "app/views/file_table_view/file_icons.h"
#include "app/views/file_table_view/file_tree_fixture.h"
#include "app/views/file_table_view/qv_file_cell_view.h"
#include "app/views/file_table_view/qv_file_data_object.h"
#include "lib/qv-managednsview/view/qv_layout_bridge.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::testing;

namespace {

std::shared_ptr<QVFileCellView> name_cell(QVFileDataObject& entry) {
  auto cell = std::dynamic_pointer_cast<QVFileCellView>(entry.cell_view("Filename"));
  EXPECT_TRUE(cell);
  return cell;
}

const QImage& picture(const std::shared_ptr<Image>& image) {
  return image->qimage();
}

// Puts an icon theme in place for one test and restores the former settings after it.
class ThemeForTest {
  const QStringList paths_ = QIcon::themeSearchPaths();
  const QString name_ = QIcon::themeName();

 public:
  ThemeForTest(const QString& name, const QString& search_path) {
    QIcon::setThemeSearchPaths(paths_ + QStringList{search_path});
    QIcon::setThemeName(name);
  }
  ~ThemeForTest() {
    QIcon::setThemeSearchPaths(paths_);
    QIcon::setThemeName(name_);
  }
};

// A theme of four flat colours, so a cell's icon tells by itself which picture it is.
class ColourTheme {
  TempDir dir_;
  std::optional<ThemeForTest> theme_;

 public:
  static constexpr QRgb folder = 0xff0000ff;
  static constexpr QRgb document = 0xffff0000;
  static constexpr QRgb spreadsheet = 0xff00ff00;
  static constexpr QRgb generic = 0xff808080;

  ColourTheme() {
    dir_.write("colours/index.theme",
               "[Icon Theme]\nName=colours\nDirectories=16x16\n\n[16x16]\nSize=16\nType=Fixed\n");
    dir_.mkdir("colours/16x16");
    const std::pair<const char*, QRgb> icons[] = {{"folder", folder},
                                                  {"x-office-document", document},
                                                  {"x-office-spreadsheet", spreadsheet},
                                                  {"application-x-generic", generic}};
    for (const auto& [name, colour] : icons) {
      QImage image(16, 16, QImage::Format_ARGB32);
      image.fill(colour);
      image.save(QString::fromStdString(dir_ / (std::string("colours/16x16/") + name + ".png")));
    }
    theme_.emplace(QStringLiteral("colours"), QString::fromStdString(dir_.path()));
  }
};

}  // namespace

TEST(FileCellView, RefusesAnythingButAFileEntry) {
  for (const Value& argument : {Value(), Value("/tmp"), Value(std::make_shared<View>())}) {
    try {
      QVFileCellView::init_with_item(argument);
      ADD_FAILURE() << "accepted " << inspect(argument);
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), "No QVFileDataObject passed to QVFileCellView init");
    }
  }
}

TEST(FileCellView, ShowsTheNameAndTheIconOfFolderOrFileType) {
  const ColourTheme theme;
  FileTree tree;
  tree.mkdir("Photos");
  tree.write("Report.final.docx");
  tree.write("Report 1.pages/Index.zip");  // a package: a document, not a folder
  tree.write("Budget.xlsx");
  tree.write("notes");           // no type at all
  tree.mkdir("Archive.Folder");  // a folder whose name ends in the folder word
  tree.link("Photos link", "Photos");
  tree.link("Report link.docx", "Report.final.docx");

  // name, shown label, colour of the expected icon
  const std::tuple<std::string, std::string, QRgb> cases[] = {
      {"Photos", "Photos", ColourTheme::folder},
      {"Archive.Folder", "Archive", ColourTheme::folder},
      {"Photos link", "Photos", ColourTheme::folder},  // a link shows what it points to
      {"Report.final.docx", "Report.final", ColourTheme::document},
      {"Report link.docx", "Report.final", ColourTheme::document},
      {"Report 1.pages", "Report 1", ColourTheme::document},
      {"Budget.xlsx", "Budget", ColourTheme::spreadsheet},
      {"notes", "notes", ColourTheme::generic},
  };
  for (const auto& [name, shown, colour] : cases) {
    auto entry = QVFileDataObject::create(tree / name);
    auto cell = name_cell(*entry);
    ASSERT_TRUE(cell->text_field() && cell->image_view()) << name;
    EXPECT_EQ(cell->text_field()->string_value(), shown) << name;
    EXPECT_EQ(cell->text_field(), cell->get_view(Value("filename_tf"))) << name;
    EXPECT_EQ(cell->image_view(), cell->get_view(Value("icon_view"))) << name;
    ASSERT_TRUE(cell->image_view()->image()) << name;
    const QImage& icon = picture(cell->image_view()->image());
    EXPECT_EQ(icon.size(), QSize(16, 16) * icon.devicePixelRatio()) << name;
    EXPECT_EQ(icon.pixel(icon.width() / 2, icon.height() / 2), colour) << name;
  }
}

TEST(FileCellView, IsMadeOnceCarriesItsEntryAndShowsThePathAsToolTip) {
  FileTree tree;
  auto entry = QVFileDataObject::create(tree.write("Budget.xlsx"));
  auto cell = name_cell(*entry);
  EXPECT_EQ(entry->cell_view("Filename"), cell);
  EXPECT_EQ(cell->object_value().object_as<QVFileDataObject>(), entry.get());
  EXPECT_EQ(cell->tool_tip(), Value(tree / "Budget.xlsx"));
  // The label carries the shown name; the icon, built without a title, carries nothing.
  EXPECT_EQ(cell->text_field()->tool_tip(), Value("Budget"));
  EXPECT_EQ(cell->text_field()->accessible_name(), "Budget");
  EXPECT_TRUE(cell->image_view()->tool_tip().is_nil());
  EXPECT_FALSE(cell->text_field()->is_editable());
  EXPECT_FALSE(cell->text_field()->draws_background());

  // The entry owns its cell; a cell still shown after its entry went refers to nothing.
  entry.reset();
  EXPECT_TRUE(cell->object_value().is_nil());
}

TEST(FileCellView, IconKeepsItsWidthAndTakesTheRowHeightAndTheNameItsMiddle) {
  FileTree tree;
  auto entry = QVFileDataObject::create(tree.write("Letter.odt"));
  auto cell = name_cell(*entry);
  cell->set_frame(Rect(0, 0, 240, 30));
  QVLayoutBridge::layout_now(cell->widget());
  const Rect icon = cell->image_view()->frame();
  const Rect label = cell->text_field()->frame();
  EXPECT_EQ(icon, Rect(2, 0, 16, 30));
  EXPECT_EQ(label.min_x(), 20);
  EXPECT_EQ(label.max_x(), 240);
  // The name stands on the row's middle line, where the other columns' texts stand.
  EXPECT_NEAR((label.min_y() + label.max_y()) / 2, 15, 0.5);
  EXPECT_GE(label.min_y(), 0);
  EXPECT_LE(label.max_y(), 30);
}

TEST(FileCellView, ALongNameEndsInAnEllipsisAndKeepsItsWholeNameForTheReader) {
  FileTree tree;
  const std::string name = "Quarterly report of the regional sales offices for the board";
  auto entry = QVFileDataObject::create(tree.write(name + ".pages"));
  auto cell = name_cell(*entry);
  QWidget row;  // a row of the table, on screen
  row.resize(400, 20);
  cell->widget()->setParent(&row);
  row.show();
  cell->set_frame(Rect(0, 0, 160, 20));
  QVLayoutBridge::layout_now(cell->widget());
  QApplication::processEvents();
  auto* face = cell->text_field()->widget()->findChild<QLabel*>();
  ASSERT_NE(face, nullptr);
  const std::string shown = face->text().toStdString();
  EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
  EXPECT_TRUE(name.starts_with(shown.substr(0, shown.size() - 3))) << shown;
  EXPECT_LE(face->fontMetrics().horizontalAdvance(face->text()), face->contentsRect().width());
  EXPECT_EQ(cell->text_field()->string_value(), name);
  EXPECT_EQ(cell->text_field()->tool_tip(), Value(name));
  EXPECT_EQ(cell->text_field()->accessible_name(), name);
  // Wide enough again, the whole name shows.
  cell->set_frame(Rect(0, 0, 900, 20));
  QVLayoutBridge::layout_now(cell->widget());
  QApplication::processEvents();
  EXPECT_EQ(face->text().toStdString(), name);
  cell->widget()->setParent(nullptr);
}

TEST(FileRowViews, OtherColumnsAreReadOnlyFieldsShowingTheValueAsMade) {
  FileTree tree;
  const std::string path = tree.write("Data.csv", std::string(1536, 'x'));
  auto entry = QVFileDataObject::create(path);

  auto size = std::dynamic_pointer_cast<TextField>(entry->cell_view("Size"));
  auto type = std::dynamic_pointer_cast<TextField>(entry->cell_view("Type"));
  ASSERT_TRUE(size && type);
  EXPECT_EQ(size->string_value(), "1.5 KB");
  EXPECT_EQ(type->string_value(), "csv");
  EXPECT_FALSE(size->is_editable());
  EXPECT_FALSE(size->is_bezeled());
  EXPECT_FALSE(size->draws_background());
  EXPECT_NE(std::static_pointer_cast<View>(size), entry->cell_view("Filename"));

  // The file grows; the field keeps the text it was made with and is handed out again.
  std::ofstream(path, std::ios::app) << std::string(2048, 'y');
  EXPECT_EQ(entry->value_for_key("Size"), Value("3.5 KB"));
  EXPECT_EQ(entry->cell_view("Size"), std::static_pointer_cast<View>(size));
  EXPECT_EQ(size->string_value(), "1.5 KB");
}

TEST(FileCellView, RendersAFolderAndADocumentRow) {
  FileTree tree;
  auto folder = QVFileDataObject::create(tree.mkdir("Quarterly Reports"));
  auto document = QVFileDataObject::create(tree.write("Annual Summary.pdf"));
  auto rows = std::make_shared<View>(Rect(0, 0, 260, 44));
  auto folder_cell = name_cell(*folder);
  auto document_cell = name_cell(*document);
  folder_cell->set_frame(Rect(0, 0, 260, 20));
  document_cell->set_frame(Rect(0, 22, 260, 20));
  rows->add_subview(folder_cell);
  rows->add_subview(document_cell);
  QVLayoutBridge::layout_now(rows->widget());

  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  const std::string out = std::string(BRIVANE_TEST_OUTPUT_DIR) + "/file_cells.png";
  ASSERT_TRUE(rows->snapshot()->write_png(out));
  // Scaled up for a person to look at.
  const QImage scaled = rows->snapshot()->qimage().scaled(1040, 176);
  EXPECT_TRUE(scaled.save(
      QString::fromStdString(std::string(BRIVANE_TEST_OUTPUT_DIR) + "/file_cells_x4.png")));
}

// On a desktop the icon theme answers: each kind of document gets its own picture.
TEST(FileIcons, TheIconThemeTellsDocumentKindsApart) {
  // The offscreen platform looks in no system folder and names no theme: set both as a desktop
  // session would.
  const ThemeForTest theme(QStringLiteral("Adwaita"), QStringLiteral("/usr/share/icons"));
  if (!QIcon::hasThemeIcon(QStringLiteral("x-office-document")))
    GTEST_SKIP() << "no desktop icon theme installed";
  const QImage text_document = picture(icon_for_file_type(".docx"));
  const QImage spreadsheet = picture(icon_for_file_type("xlsx"));
  const QImage unknown = picture(icon_for_file_type("."));
  const QImage folder = picture(folder_image());
  EXPECT_EQ(text_document, picture(icon_for_file_type("docx")));
  EXPECT_EQ(text_document.size(), QSize(16, 16) * text_document.devicePixelRatio());
  EXPECT_NE(text_document, spreadsheet);
  EXPECT_NE(text_document, unknown);
  EXPECT_NE(folder, text_document);

  FileTree tree;
  auto rows = std::make_shared<View>(Rect(0, 0, 260, 66));
  const std::string paths[] = {tree.mkdir("Quarterly Reports"), tree.write("Annual Summary.docx"),
                               tree.write("Budget.xlsx")};
  std::vector<QVFileDataObjectRef> entries;
  double y = 0;
  for (const std::string& path : paths) {
    entries.push_back(QVFileDataObject::create(path));
    auto cell = name_cell(*entries.back());
    cell->set_frame(Rect(0, y, 260, 20));
    rows->add_subview(cell);
    y += 22;
  }
  QVLayoutBridge::layout_now(rows->widget());
  QDir().mkpath(BRIVANE_TEST_OUTPUT_DIR);
  EXPECT_TRUE(rows->snapshot()->qimage().scaled(1040, 264).save(
      QString::fromStdString(std::string(BRIVANE_TEST_OUTPUT_DIR) + "/file_cells_themed_x4.png")));
}
