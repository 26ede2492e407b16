// The inspector pane: named sections stacked once each, whatever the moves of the pane.

#include "inspector_support.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_pane.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view.h"
#include "lib/qv-managednsview/qv_inspector/qv_inspector_view_controller.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// A section with a single label. The title is only what it displays; the name it is registered
// under comes from the pane's map, which is why the tests use "General" for one and "general" for
// the other.
std::shared_ptr<RecordsSection> section(const char* title) {
  return QVInspectorViewController::make<RecordsSection>(
      title, Value(make_list({named("label", {{"ui_title", title}})})));
}

}  // namespace

using PaneTest = InspectorWindowTest;

TEST_F(PaneTest, PlacingThePaneStacksEachSectionOnceUnderItsName) {
  auto general = section("General");
  auto exporting = section("Export");
  auto pane = std::make_shared<QVInspectorPane>();
  EXPECT_EQ(pane->orientation(), Orientation::vertical);
  EXPECT_EQ(pane->alignment(), StackAlignment::leading);
  // Setting the map stacks nothing yet; the sections are added when the pane's superview changes,
  // here through place.
  pane->set_sub_views_hash({{"general", general}, {"export", exporting}});

  place(pane, Rect(0, 0, 300, 240));
  EXPECT_EQ(part_names(*pane), (std::vector<std::string>{"general", "export"}));
  // The sections stand in the bottom gravity area, in the order of the map.
  EXPECT_EQ(pane->views_in_gravity(stack_gravity_bottom),
            (std::vector<std::shared_ptr<View>>{general->view(), exporting->view()}));
  // The pane writes each map key into the section's own config as its var_title.
  EXPECT_EQ(config_value(general->view_config(), Symbol("var_title")), Value("general"));
  EXPECT_EQ(config_value(exporting->view_config(), Symbol("var_title")), Value("export"));
  EXPECT_EQ(general->var_title(), "general");
  EXPECT_EQ(exporting->var_title(), "export");
  EXPECT_EQ(pane->spacing(), 10);
  EXPECT_EQ(pane->edge_insets().left, 6);

  // Out of the window and into another view: nothing is added twice, a new entry joins last.
  auto third = section("Advanced");
  pane->set_sub_views_hash({{"general", general}, {"export", exporting}, {"advanced", third}});
  // Leaving the window is a change of superview too, so this call already adds the third section.
  // The two registered before are passed over.
  EXPECT_NO_THROW(pane->remove_from_superview());
  EXPECT_EQ(part_names(*pane), (std::vector<std::string>{"general", "export", "advanced"}));
  auto other = place(std::make_shared<View>(), Rect(0, 0, 320, 300));
  EXPECT_NO_THROW(other->add_subview(pane));
  EXPECT_EQ(pane->views().size(), 3u);
  EXPECT_EQ(pane->views().back(), third->view());
}

TEST_F(PaneTest, RegisteredNameIsSkippedAndItsSectionLeftAlone) {
  auto general = section("General");
  auto stranger = section("Stranger");
  // The section gets a name of its own first, so that any write by the pane would be visible.
  set_config_value(stranger->view_config(), Symbol("var_title"), Value("mine"));
  auto pane = std::make_shared<QVInspectorPane>();
  // The map keeps both entries under the same key. The first one is stacked; the second is neither
  // stacked nor renamed.
  pane->set_sub_views_hash({{"general", general}, {"general", stranger}});
  place(pane, Rect(0, 0, 300, 200));
  EXPECT_EQ(pane->views(), (std::vector<std::shared_ptr<View>>{general->view()}));
  EXPECT_EQ(config_value(stranger->view_config(), Symbol("var_title")), Value("mine"));
}

TEST_F(PaneTest, EmptyMapAddsNothingAndAnEmptyNameStopsTheRun) {
  // No map is set at all, yet the pane still gets its spacing when placed.
  auto pane = std::make_shared<QVInspectorPane>();
  EXPECT_NO_THROW(place(pane, Rect(0, 0, 300, 200)));
  EXPECT_TRUE(pane->views().empty());
  EXPECT_EQ(pane->spacing(), 10);

  auto broken = std::make_shared<QVInspectorPane>();
  // Entries are handled in order and the error ends the run: "general" stays registered and
  // "export" is not reached.
  broken->set_sub_views_hash(
      {{"general", section("General")}, {"", section("Nameless")}, {"export", section("Export")}});
  try {
    // The stacking runs inside add_subview, so the error comes out of this call and not out of the
    // setter above.
    content->add_subview(broken);
    FAIL() << "an empty section name was accepted";
  } catch (const Error& error) {
    EXPECT_EQ(error.message().rfind("View without view name added for ", 0), 0u);
  }
  EXPECT_EQ(part_names(*broken), (std::vector<std::string>{"general"}));
}

TEST_F(PaneTest, LabelFontIsTwelvePointRegular) {
  const auto font = QVInspectorPane::label_font();
  EXPECT_EQ(font->point_size(), 12);
  EXPECT_EQ(font->weight(), FontWeight::regular);
  EXPECT_TRUE(font->family().empty());
}
