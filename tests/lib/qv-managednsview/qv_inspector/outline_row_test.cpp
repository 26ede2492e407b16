// Configurable and expandable outline rows: parts and layout from an item record, the page
// pointer and its icon, texts put in by name, the popover beside the row.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

#include "inspector_support.h"
#include "lib/qv-managednsview/model/qv_view_config.h"
#include "lib/qv-managednsview/qv_inspector/qv_expandable_custom_cell_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_outline_custom_cell_view.h"
#include "lib/qv-managednsview/view/qv_managed_view.h"
#include "platform/foundation/bundle.h"
#include "platform/runtime/text_forms.h"
#include "platform/ui/image_view.h"
#include "platform/ui/popover.h"
#include "platform/ui/text_field.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// Gives a rectangle in the nested-list form [[x, y], [w, h]] that an item carries under "frame".
// The tests turn it back with rect_from_value when they compare it with what a row reports.
Value frame(double x, double y, double w, double h) {
  return Value(make_list({make_list({x, y}), make_list({w, h})}));
}

// A base item whose frame, name and padding are enough to build a row with one part. The pairs in
// more are set last, so a key named there replaces the default: {"padding", 5} wins over the 8
// here.
RecordRef item(std::initializer_list<std::pair<const char*, Value>> more = {}) {
  auto record = rec({{"frame", frame(0, 0, 200, 18)}, {"var_title", "export"}, {"padding", 8}});
  for (const auto& [key, value] : more) record->set(Symbol(key), value);
  return record;
}

// Construction and reading the item are two steps; an Error raised by init_with_item passes
// straight through to the caller, which the tests of bad items rely on.
std::shared_ptr<QVOutlineCustomCellView> row_of(const Value& record) {
  auto row = std::make_shared<QVOutlineCustomCellView>();
  row->init_with_item(record);
  return row;
}

}  // namespace

using OutlineRowTest = InspectorWindowTest;

TEST_F(OutlineRowTest, PartsFollowTheItem) {
  // The row places its own label in front of these views and the pointer behind them. It has to do
  // so on a list of its own, because the size check at the end still expects a single entry here.
  const Value own_views =
      Value(make_list({Value(rec({{"var_title", "count"}, {"ui_title", "3"}}))}));
  // Only the exact text "boolean" adds a control named after the item; "Boolean" and "bool" do
  // not. A has_page_pointer of 0 counts as true and brings a pointer, while false or a missing key
  // brings none. In the format the padding is fixed at both ends and a minimum between parts, so
  // spare width goes between them.
  const struct {
    RecordRef item;
    std::vector<std::string> parts;
    std::string horizontal;
  } cases[] = {
      {item(), {"export_cell"}, "H:|-(8)-[export_cell]-(8)-|"},
      {item({{"datatype", "boolean"}, {"has_page_pointer", true}, {"padding", 5}}),
       {"export_cell", "export", "page_pointer"},
       "H:|-(5)-[export_cell]-(>=5)-[export]-(>=5)-[page_pointer]-(5)-|"},
      {item({{"datatype", "Boolean"}}), {"export_cell"}, "H:|-(8)-[export_cell]-(8)-|"},
      {item({{"datatype", "bool"}, {"has_page_pointer", 0}, {"views", own_views}}),
       {"export_cell", "count", "page_pointer"},
       "H:|-(8)-[export_cell]-(>=8)-[count]-(>=8)-[page_pointer]-(8)-|"},
      {item({{"has_page_pointer", false}}), {"export_cell"}, "H:|-(8)-[export_cell]-(8)-|"},
  };
  for (const auto& c : cases) {
    std::shared_ptr<QVOutlineCustomCellView> row;
    // A layout failure can be printed instead of raised, so the output is captured while the row
    // is built and has to stay empty.
    const std::string out = stdout_of([&] { row = row_of(Value(c.item)); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(part_names(*row), c.parts);
    EXPECT_EQ(row->horizontal_visual_format(), c.horizontal);
    EXPECT_TRUE(row->is_emphasized());
    // The row's config holds the composed list, label and pointer included, so its length matches
    // the parts and not the views the item came with.
    const Value views = row->config()->get(Symbol("views"));
    ASSERT_TRUE(views.is_list());
    EXPECT_EQ(views.as_list()->size(), c.parts.size());
  }
  EXPECT_EQ(own_views.as_list()->size(), 1u);  // the caller's list is untouched
}

TEST_F(OutlineRowTest, VerticalSpacingsComeFromTheItemOrTheirDefaults) {
  // The item does not ask for a page pointer, so the one part of that name is the text field given
  // here.
  const auto own = Value(make_list(
      {Value(rec({{"var_title", "page_pointer"}, {"viewtype", "textfield"}, {"value", "x"}}))}));
  auto row =
      place(row_of(Value(item({{"datatype", "boolean"}, {"views", own}}))), Rect(0, 0, 240, 24));
  // The item names none of these three spacings, so the values read here are the ones the row
  // fills in.
  const RecordRef config = row->config();
  EXPECT_EQ(config->get(Symbol("textfield_padding")), Value(3));
  EXPECT_EQ(config->get(Symbol("page_pointer_padding")), Value(3));
  EXPECT_EQ(config->get(Symbol("standard_padding")), Value(4));
  // The label starts 3 points down, by the text field spacing, and the checkbox 4, by the standard
  // one. The label's x of 8 is the item's padding.
  lay_out(*row);
  EXPECT_EQ(row->get_view(Value("export_cell"))->frame().origin.y, 3);
  EXPECT_EQ(row->get_view(Value("export"))->frame().origin.y, 4);
  EXPECT_EQ(row->get_view(Value("page_pointer"))->frame().origin.y, 3);  // a text field
  EXPECT_EQ(row->get_view(Value("export_cell"))->frame().origin.x, 8);

  // Spacings present in the item stay, also those of DEFAULT_CONFIG.
  auto defaults = QVViewConfig::initialize();
  // The default config brings a textfield_padding of 2, which the row keeps instead of filling in
  // its 3. The 6 written here likewise survives in place of 4.
  defaults->set(Value(Symbol("standard_padding")), Value(6));
  auto from_defaults = row_of(Value(defaults));
  EXPECT_EQ(from_defaults->config()->get(Symbol("textfield_padding")), Value(2));
  EXPECT_EQ(from_defaults->config()->get(Symbol("standard_padding")), Value(6));
  // The label part is named after the item's var_title with "_cell" added, here the name that the
  // default config supplies.
  EXPECT_EQ(part_names(*from_defaults),
            (std::vector<std::string>{"qvviewconfig_unnamed_view_cell"}));
}

TEST_F(OutlineRowTest, BuildingNeverWritesIntoTheCallersItem) {
  // Both rows are built from the same record. If the first build stored its composed views or its
  // spacings there, the second would start from a changed item and its parts could differ.
  const RecordRef shared = item({{"datatype", "boolean"}, {"has_page_pointer", true}});
  const RecordRef before = shared->copy();
  auto first = row_of(Value(shared));
  auto second = row_of(Value(shared));
  // Comparing the printed forms catches an added key as well as a changed value.
  EXPECT_EQ(inspect(Value(shared)), inspect(Value(before)));
  EXPECT_EQ(part_names(*first), part_names(*second));
  EXPECT_EQ(first->horizontal_visual_format(), second->horizontal_visual_format());
  EXPECT_EQ(first->config()->size(), second->config()->size());
  EXPECT_EQ(first->get_view(Value("page_pointer"))->frame(),
            second->get_view(Value("page_pointer"))->frame());

  // The same rule for an item passed as a config object: after the build it still prints like the
  // untouched defaults.
  auto wrapped = QVViewConfig::initialize();
  row_of(Value(wrapped));
  EXPECT_EQ(inspect(Value(wrapped->to_h())), inspect(Value(QVViewConfig::DEFAULT_CONFIG().copy())));
}

TEST_F(OutlineRowTest, PagePointerSitsAtTheRightEndOfTheConfiguredRectangle) {
  // The pointer is a square as high as the row, set against the right end: 0 + 200 - 18 = 182, and
  // 10 + 300 - 24 = 286. The frame's x counts in this sum, but its y does not: the second pointer
  // starts at 0, not at 5.
  const struct {
    Value frame;
    Rect pointer;
  } cases[] = {{frame(0, 0, 200, 18), Rect(182, 0, 18, 18)},
               {frame(10, 5, 300, 24), Rect(286, 0, 24, 24)}};
  for (const auto& c : cases) {
    auto row = row_of(Value(item({{"frame", c.frame}, {"has_page_pointer", true}})));
    auto* pointer = dynamic_cast<ImageView*>(row->get_view(Value("page_pointer")).get());
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(row->configured_frame(), rect_from_value(c.frame));
    EXPECT_EQ(row->frame(), rect_from_value(c.frame));
    EXPECT_EQ(pointer->image_alignment(), ImageView::Alignment::center);
    ASSERT_NE(pointer->image(), nullptr);
    EXPECT_TRUE(pointer->image()->is_valid());
    EXPECT_EQ(pointer->frame(), c.pointer);  // made there; layout places it later
    // A second request answers the pointer the row holds.
    EXPECT_EQ(row->create_page_pointer(Value()), row->get_view(Value("page_pointer")));
  }
}

TEST_F(OutlineRowTest, LiveFrameFollowsLayoutWhileTheConfiguredOneStays) {
  // The row is placed at a rectangle that differs from the item's in all four numbers, so a mix-up
  // of the live and the configured frame would show.
  auto row = place(row_of(Value(item({{"has_page_pointer", true}}))), Rect(30, 40, 260, 22));
  EXPECT_EQ(row->frame(), Rect(30, 40, 260, 22));
  EXPECT_EQ(row->configured_frame(), Rect(0, 0, 200, 18));
  lay_out(*row);
  // Layout measures from the live width: the right edge lies at 260 - 8 = 252, where the
  // configured width would give 192.
  EXPECT_EQ(row->get_view(Value("page_pointer"))->frame().max_x(), 260 - 8);
}

TEST_F(OutlineRowTest, IconsResolveFromTheResourceFolderNotTheWorkingDirectory) {
  // Both folders get an icon of the same name but of different size, 11 and 5 pixels a side, so
  // the size of the loaded image tells which folder it came from.
  QTemporaryDir bundle_dir;
  QTemporaryDir start_dir;
  ASSERT_TRUE(bundle_dir.isValid() && start_dir.isValid());
  const auto draw = [](const QString& folder, int side) {
    QDir().mkpath(folder);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    return image.save(folder + "/page_pointer_grey.png");
  };
  ASSERT_TRUE(draw(bundle_dir.path() + "/icons", 11));
  // This is where a path relative to the working directory, resources/icons, would lead.
  ASSERT_TRUE(draw(start_dir.path() + "/resources/icons", 5));
  // The resource path and the working directory belong to the whole process, so the old values are
  // kept to be put back for the tests that follow.
  const std::string old_resources = Bundle::main().resource_path();
  const QString old_cwd = QDir::currentPath();
  Bundle::main().set_resource_path(bundle_dir.path().toStdString());
  ASSERT_TRUE(QDir::setCurrent(start_dir.path()));

  auto row = row_of(Value(
      item({{"has_page_pointer", true},
            {"views",
             make_list({Value(rec({{"viewtype", "imageview"}, {"var_title", "imageView"}}))})}})));
  auto pointer = std::dynamic_pointer_cast<ImageView>(row->get_view(Value("page_pointer")));
  // The outcome is stored as a flag and checked further down, after both settings are restored.
  // The null tests come first because size() needs an image.
  const bool resolved = pointer && pointer->image() && pointer->image()->size() == Size{11, 11};
  // set_image looks for a part named "imageView" and answers whether it could fill it; the row
  // without such a part, below, answers false.
  EXPECT_EQ(row->set_image("page_pointer_grey"), Value(true));
  auto icon = std::dynamic_pointer_cast<ImageView>(row->get_view(Value("imageView")))->image();

  QDir::setCurrent(old_cwd);
  Bundle::main().set_resource_path(old_resources);
  EXPECT_TRUE(resolved);
  ASSERT_NE(icon, nullptr);
  // The file is 11 pixels a side, so the 16 by 16 is a size the row gives to the image.
  EXPECT_EQ(icon->size(), (Size{16, 16}));
  EXPECT_EQ(row_of(Value(item()))->set_image("page_pointer_grey"), Value(false));
  EXPECT_EQ(QVOutlineCustomCellView::icon_path("x"), old_resources + "/icons/x.png");
}

TEST_F(OutlineRowTest, TextsGoIntoPartsByName) {
  auto row = row_of(Value(item({{"ui_title", "Export"}, {"datatype", "boolean"}})));
  row->set_value(Value("export_cell"), Value("PDF"));
  auto* label = dynamic_cast<TextField*>(row->get_view(Value("export_cell")).get());
  EXPECT_EQ(label->string_value(), "PDF");
  // A number is turned into text on its way into the label.
  row->set_value(Value("export_cell"), Value(12));
  EXPECT_EQ(label->string_value(), "12");
  // The prefix must stand at the very start of the message, which rfind with position 0 checks.
  // The rest has to name the parts that do exist.
  try {
    row->set_value(Value("nothing"), Value("x"));
    FAIL() << "set_value accepted an unknown part";
  } catch (const Error& error) {
    EXPECT_EQ(error.message().rfind(
                  "QVOutlineCustomCellView::set_value:: View 'nothing' not found in ", 0),
              0u);
    EXPECT_NE(error.message().find("export_cell"), std::string::npos);
  }
  // The failed call has not touched the text set before it.
  EXPECT_EQ(label->string_value(), "12");

  row->style_text(*label);
  EXPECT_EQ(label->font()->point_size(), 14);
}

TEST_F(OutlineRowTest, BadItemsFailWithAClearMessage) {
  try {
    // A missing padding is refused with a message that goes on to list the item's entries, one to
    // a line, each key with a leading colon.
    row_of(Value(rec({{"frame", frame(0, 0, 200, 18)}, {"var_title", "export"}})));
    FAIL() << "an item without padding was accepted";
  } catch (const Error& error) {
    const std::string& message = error.message();
    EXPECT_EQ(message.rfind("Nil value for item[:padding] \n", 0), 0u);
    EXPECT_NE(message.find("\n:frame"), std::string::npos);
    EXPECT_NE(message.find("\n:var_title"), std::string::npos);
  }
  // A missing name and a frame that is not a nested list of numbers are refused as well.
  EXPECT_THROW(row_of(Value(rec({{"frame", frame(0, 0, 200, 18)}, {"padding", 8}}))), Error);
  EXPECT_THROW(row_of(Value(rec({{"frame", "wide"}, {"var_title", "x"}, {"padding", 8}}))), Error);
  // False is not nil, so it passes the check for a missing padding, and the failure shows up only
  // as printed text.
  std::string out = stdout_of([] { row_of(Value(item({{"padding", false}}))); });
  EXPECT_NE(out.find(" Error in "), std::string::npos);  // reported and skipped, not raised
}

namespace {

// A popover controller whose popover holds a managed view with one part, named by the caller. The
// view and the popover are public so that a test can look up the part and read or close the
// popover.
class Popup : public QVPopoverController {
 public:
  explicit Popup(const char* field_name) {
    content = std::make_shared<QVManagedView>(Rect(0, 0, 160, 60));
    content->create_contained_subviews(Value(make_list({Value(rec({{"var_title", field_name}}))})));
    shown = std::make_shared<Popover>();
    shown->set_content_view(content);
  }
  std::shared_ptr<Popover> popover() override { return shown; }
  std::shared_ptr<View> view() override { return content; }

  std::shared_ptr<QVManagedView> content;
  std::shared_ptr<Popover> shown;
};

}  // namespace

TEST_F(OutlineRowTest, ExpandableRowOpensItsPopoverAtItsRightEdgeAndNamesItsViews) {
  auto row = std::make_shared<QVExpandableCustomCellView>();
  row->init_with_item(Value(item({{"datatype", "boolean"}})));
  EXPECT_EQ(part_names(*row), (std::vector<std::string>{"export_cell", "export"}));
  EXPECT_EQ(row->configured_frame(), Rect(0, 0, 200, 18));
  EXPECT_TRUE(row->is_emphasized());
  place(row, Rect(20, 30, 200, 18));

  auto own = row->get_view(Value("export"));
  EXPECT_EQ(row->key_for_viewobject(own.get()), Value("export"));
  // The window's content view holds the row but is no part of it, so it has no key.
  EXPECT_TRUE(row->key_for_viewobject(content.get()).is_nil());

  auto first = std::make_shared<Popup>("options");
  EXPECT_EQ(row->show_popup(first), first->shown);
  EXPECT_TRUE(first->shown->is_shown());
  // The row is 200 by 18, so (200, 9) is the middle of its right edge. The popover's left side
  // must start exactly there, and its vertical centre may be off by one point.
  const QPoint right_edge = row->widget()->mapToGlobal(QPoint(200, 9));
  EXPECT_EQ(first->shown->screen_frame().origin.x, right_edge.x());
  EXPECT_NEAR(first->shown->screen_frame().mid_y(), right_edge.y(), 1);
  auto field = first->content->get_view(Value("options"));
  // With a popover showing, the lookup covers the popover's parts in addition to the row's own.
  EXPECT_EQ(row->key_for_viewobject(field.get()), Value("options"));
  EXPECT_EQ(row->key_for_viewobject(own.get()), Value("export"));

  // The second controller takes the place of the first, so a part of the first popover has no key
  // any more.
  auto second = std::make_shared<Popup>("details");
  row->show_popup(second);
  EXPECT_EQ(row->popover_controller(), second);
  EXPECT_EQ(row->popover(), second->shown);
  EXPECT_TRUE(row->key_for_viewobject(field.get()).is_nil());
  EXPECT_EQ(row->key_for_viewobject(second->content->get_view(Value("details")).get()),
            Value("details"));
  EXPECT_THROW(row->show_popup(nullptr), Error);
  // The test closes both popovers itself, the replaced one too.
  second->shown->close();
  first->shown->close();
}
