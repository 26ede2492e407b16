// Named parts and their layout by visual formats, solved on real widgets; the error report of a
// refused format; constraint switching and the dump.

#include <gtest/gtest.h>

#include "platform/runtime/text_forms.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "toolkit_support.h"

using namespace brivane;
using namespace brivane::test;

namespace {

// Builds a 300 by 200 page with one shown part per name, registered in the order of the list. The
// records give no viewtype, so each part is a label. The name is both the key for get_view and the
// title, and the formats in the tests refer to the parts by the same names.
std::shared_ptr<QVManagedView> page_with(std::initializer_list<const char*> names) {
  auto page = make_page(300, 200);
  auto records = make_list();
  for (const char* name : names) records->push_back(rec({{"var_title", name}, {"ui_title", name}}));
  page->create_contained_subviews(Value(records));
  return page;
}

}  // namespace

// A name has one entry and one position. Registering "go_button" again swaps the view at index 0
// and leaves the count at two, so the order that listings and line-ups depend on does not shift.
TEST(QVViewContainer, RegisteringANameAgainReplacesInPlace) {
  auto page = make_page();
  auto first = std::make_shared<View>();
  auto second = std::make_shared<View>();
  page->add_view_to_container(first, "go_button");
  page->add_view_to_container(std::make_shared<View>(), "other");
  page->add_view_to_container(second, "go_button");
  ASSERT_EQ(page->contained_views().size(), 2u);
  EXPECT_EQ(page->contained_views().entries()[0].first, Value("go_button"));
  EXPECT_EQ(page->get_view("go_button"), second);
  // The replaced view must lose its key, or a reverse lookup would name a view the container no
  // longer holds.
  EXPECT_TRUE(page->key_for_viewobject(first.get()).is_nil());
  page->add_view_to_container(second, "alias");
  // A view may stand under two keys. The reverse lookup answers with go_button, the earlier entry,
  // and not with alias.
  EXPECT_EQ(page->key_for_viewobject(second.get()), Value("go_button"));
  // Registering also prepares the view for formats: constraints made from the autoresizing mask
  // would compete with those of the formats, and the capability is attached to the plain View.
  EXPECT_FALSE(second->translates_autoresizing_mask_into_constraints());
  EXPECT_TRUE(QVManagedNSView::is_managed(*second));
}

// A symbol and a text with the same letters are different keys, so a part has to be looked up with
// the kind of key it was registered under.
TEST(QVViewContainer, NameKeysAreOtherNamesThanTexts) {
  auto page = make_page();
  auto view = std::make_shared<View>();
  page->add_view_to_container(view, Symbol("part"));
  EXPECT_EQ(page->get_view(Symbol("part")), view);
  EXPECT_EQ(page->get_view("part"), nullptr);
  EXPECT_FALSE(page->is_includes_view(Symbol("part")));
}

// The name is checked before any state changes. After the error the container is still empty, and
// the view has not received the capability either.
TEST(QVViewContainer, EmptyNameIsRefusedAndChangesNothing) {
  auto page = make_page();
  auto view = std::make_shared<View>();
  // The error is caught by hand because its text is compared; EXPECT_THROW would check the type
  // alone.
  try {
    page->add_view_to_container(view, "");
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), "View without view name added for " + view->description());
  }
  EXPECT_TRUE(page->contained_views().empty());
  EXPECT_FALSE(QVManagedNSView::is_managed(*view));
}

TEST(QVViewContainer, RemovingPartsTakesThemOutInOrder) {
  auto page = page_with({"a", "b", "c"});
  auto a = page->get_view("a");
  EXPECT_EQ(page->remove_view_from_container("a"), a);
  // Unregistering does not detach the view: a is gone from the container but still a subview of
  // the page.
  EXPECT_EQ(a->superview(), page.get());
  // This works from the registered parts, so b and c leave the page as well, while a, unregistered
  // above, remains as the one subview.
  page->remove_all_subviews();
  EXPECT_TRUE(page->contained_views().empty());
  EXPECT_EQ(page->subviews().size(), 1u);  // a was unregistered before
}

TEST(QVViewContainer, ListingIndentsThePartsOfParts) {
  auto page = make_page();
  page->add_view_to_container(std::make_shared<QVManagedView>(), "a");
  auto b = std::make_shared<QVManagedView>();
  page->add_view_to_container(b, "b");
  b->add_view_to_container(std::make_shared<QVManagedView>(), "c");
  // Each part writes a line break, its name and a colon, so the text starts with an empty line.
  // The parts of a part follow it one tab deeper.
  EXPECT_EQ(page->inspect(), "\na: \nb: \n\tc: ");
}

TEST(QVViewContainer, FormatsPlaceThePartsOnRealWidgets) {
  auto page = page_with({"label", "field"});
  // An entry can be a plain format, a record with the format under "constraint", or such a record
  // with "metrics" that give numbers to names. Here top stands for 30.
  page->add_constraints(Value(make_list({Value("H:|-20-[label(80)]-[field]-20-|"),
                                         Value(rec({{"constraint", "V:|-10-[label(20)]"}})),
                                         Value(rec({{"constraint", "V:|-(top)-[field(==label)]"},
                                                    {"metrics", rec({{"top", 30}})}}))})));
  lay_out(*page);
  EXPECT_EQ(page->get_view("label")->frame(), Rect(20, 10, 80, 20));
  // The label ends at 20 + 80 = 100 and the standard gap of 8 puts the field at 108. Its right
  // edge lies at 300 - 20 = 280, which leaves a width of 172. The height of 20 comes from ==label.
  EXPECT_EQ(page->get_view("field")->frame(), Rect(108, 30, 172, 20));
  // The container holds the constraints itself.
  EXPECT_FALSE(page->own_constraints().empty());
}

// The first entry names a part that does not exist. It is reported on standard output instead of
// thrown, and the two entries after it still take effect.
TEST(QVViewContainer, FailingEntryIsReportedAndTheOthersAreStillAdded) {
  auto page = page_with({"label"});
  // The report's heading names the container, so the page gets its name, in its record and on
  // itself, before the failing call.
  set_config_value(page->view_config(), Symbol("var_title"), "page");
  page->set_var_title("page");
  const std::string out = stdout_of([&] {
    page->add_constraints(Value(
        make_list({Value("H:|-[missing]-|"), Value("H:|-20-[label]-20-|"), Value("V:|-[label]")})));
  });
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(out.rfind("\n" + std::string(20, '*') + " Error in page\n\t'", 0), 0u) << out;
  EXPECT_NE(out.find("' in set_constraints\n\t "), std::string::npos);
  EXPECT_NE(out.find(" -> var_title: label\n"), std::string::npos);
  EXPECT_NE(out.find("\t subviews: ["), std::string::npos);
  EXPECT_NE(out.find("\t with options: 0\n"), std::string::npos);
  // The tail is 20 stars and 3 line breaks, 23 characters. With a shorter output the subtraction
  // would wrap around and substr would throw std::out_of_range.
  EXPECT_EQ(out.substr(out.size() - 23), std::string(20, '*') + "\n\n\n");
  lay_out(*page);
  EXPECT_EQ(page->get_view("label")->frame().origin.x, 20);
  // 300 less 20 on either side.
  EXPECT_EQ(page->get_view("label")->frame().size.width, 260);
  EXPECT_EQ(stdout_of([&] { page->add_constraints(); }), "");
}

// The key a part is registered under and its own var_title can differ. The report uses the latter,
// so the key must not appear in it.
TEST(QVViewContainer, ErrorReportNamesEachPartByItsOwnName) {
  auto page = page_with({"label"});
  auto named = std::make_shared<QVManagedView>();
  named->set_var_title("own_name");
  page->add_view_to_container(named, "registered_key");
  const std::string out = stdout_of([&] { page->add_constraints(Value("H:|-[missing]-|")); });
  const std::string label_line =
      "\t" + page->get_view("label")->description() + " -> var_title: label\n";
  const std::string named_line = "\t" + named->description() + " -> var_title: own_name\n";
  // The two lines are searched for as one text, so they must be adjacent and in order of
  // registration.
  EXPECT_NE(out.find(label_line + named_line), std::string::npos) << out;
  EXPECT_EQ(out.find("registered_key"), std::string::npos) << out;
}

TEST(QVViewContainer, VerticalLineUpFollowsRegistrationOrder) {
  auto page = page_with({"c", "a", "b"});
  QVManagedNSView::managed(*page->get_view("b"))->set_height(20);
  // The names are deliberately not in alphabetical order, so that sorting would show. A part with
  // a height set brings it along in parentheses, as in [b(20)].
  EXPECT_EQ(page->line_up_views_vertically_constraint(), "V:|-[c]-[a]-[b(20)]-|");
  page->line_up_views_vertically();
  // The vertical format says nothing about x, so the check of x at the end depends on this second
  // line-up.
  page->line_up_views_horizontally();
  lay_out(*page);
  const double c = page->get_view("c")->frame().origin.y;
  const double a = page->get_view("a")->frame().origin.y;
  const double b = page->get_view("b")->frame().origin.y;
  // Only the order is compared, because the format fixes the height of b but not how c and a share
  // the remaining space.
  EXPECT_LT(c, a);
  EXPECT_LT(a, b);
  EXPECT_EQ(page->get_view("b")->frame().size.height, 20);
  EXPECT_EQ(page->get_view("a")->frame().origin.x, 20);  // the standard edge spacing
}

// Without parts the horizontal line-up stays silent, while the vertical one ends in an error
// report. Neither leaves a constraint behind.
TEST(QVViewContainer, LineUpsOfAnEmptyContainer) {
  auto page = make_page();
  EXPECT_EQ(stdout_of([&] { page->line_up_views_horizontally(); }), "");
  EXPECT_NE(stdout_of([&] { page->line_up_views_vertically(); }).find(" Error in "),
            std::string::npos);
  EXPECT_TRUE(page->own_constraints().empty());
}

TEST(QVConstraints, SwitchingOffAndOnRestoresTheLayout) {
  auto page = page_with({"label"});
  page->add_constraints(Value("H:|-20-[label(100)]"));
  page->add_constraints(Value("V:|-10-[label(20)]"));
  lay_out(*page);
  const Rect before = page->get_view("label")->frame();
  // This has to be a copy, since deactivating empties the container's own list.
  const auto held = page->own_constraints();
  page->deactivate_all_constraints();
  EXPECT_TRUE(page->own_constraints().empty());
  page->activate_all_constraints();
  // The very same constraint objects are switched on again; no new ones are built from the
  // formats.
  for (const auto& constraint : held) EXPECT_TRUE(QVLayoutBridge::is_active(*constraint));
  lay_out(*page);
  EXPECT_EQ(page->get_view("label")->frame(), before);

  page->deactivate_all_constraints();
  page->deactivate_all_constraints();  // saves the empty list over the first
  page->activate_all_constraints();
  EXPECT_TRUE(page->own_constraints().empty());
}

// Constraints belong to the view whose add_constraints made them. Clearing the inner view
// therefore leaves alone the ones by which the outer view places it.
TEST(QVConstraints, RemovingTakesOnlyTheViewsOwnConstraints) {
  auto outer = page_with({"inner"});
  auto inner = std::dynamic_pointer_cast<View>(outer->get_view("inner"));
  auto* inner_managed = QVManagedNSView::managed(*inner);
  outer->add_constraints(Value("H:|-[inner]-|"));
  auto label = std::make_shared<View>();
  inner_managed->add_contained_subview(label, "label");
  inner_managed->add_constraints(Value("H:|-[label]-|"));
  inner_managed->remove_all_constraints();
  EXPECT_TRUE(inner_managed->own_constraints().empty());
  // The format pins inner to both sides of outer, which makes two constraints.
  EXPECT_EQ(outer->own_constraints().size(), 2u);
}

TEST(QVConstraints, DumpNamesThePartsByTheirNames) {
  auto page = page_with({"go_button"});
  page->add_constraints(Value("H:|-20-[go_button(64)]"));
  const std::string out = stdout_of([&] { page->debug_constraints(); });
  // The page was never given a name here, so the heading shows the default one.
  EXPECT_EQ(out.rfind(std::string(20, '*') + " qvviewconfig_unnamed_view constraints" +
                          std::string(20, '*') +
                          "\nframe : origin: [0.0 / 0.0] size: [300.0 / 200.0]\n"
                          "bounds: origin: [0.0 / 0.0] size: [300.0 / 200.0]\n",
                      0),
            0u)
      << out;
  // The format makes two constraints, the distance from the edge and the width, and the dump has a
  // line for each.
  EXPECT_NE(out.find("active: go_button(7) 0 (0)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("active: go_button(5) 0 (5)\n"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 61), std::string(60, '*') + "\n");

  // Switching off empties the own list, so the dump is handed the saved one. Its lines begin with
  // "inacti", cut to the six letters of "active" to keep the columns aligned.
  page->deactivate_all_constraints();
  const std::string off = stdout_of([&] { page->debug_constraints(*page->old_constraints()); });
  EXPECT_NE(off.find("inacti: go_button(7) 0 (0)\n"), std::string::npos) << off;
  const std::string empty = stdout_of([&] { page->debug_constraints(LayoutConstraintList{}); });
  // An empty list still gives four lines: heading, frame, bounds and the closing stars.
  EXPECT_EQ(std::count(empty.begin(), empty.end(), '\n'), 4);
}

TEST(QVConstraints, PointAndRectTexts) {
  // Numbers keep their kind in the text: integers from a list print as 3 / 4, while the
  // coordinates of a Point print with a decimal, as in 12.0.
  EXPECT_EQ(QVConstraintsModule::debug_point(Value(make_list({3, 4}))), "[3 / 4]");
  EXPECT_EQ(QVConstraintsModule::debug_point(Point{0.5, 12.0}), "[0.5 / 12.0]");
  EXPECT_EQ(
      QVConstraintsModule::debug_rect(Value(make_list({make_list({0, 0}), make_list({200, 18})}))),
      "origin: [0 / 0] size: [200 / 18]");
  auto view = std::make_shared<View>(Rect(0, 0, 200, 18));
  EXPECT_EQ(QVConstraintsModule::debug_rect(*view), "origin: [0.0 / 0.0] size: [200.0 / 18.0]");
  // A view wrapped in a Value gives the text of its frame.
  EXPECT_EQ(QVConstraintsModule::debug_rect(Value(view)),
            QVConstraintsModule::debug_rect(view->frame()));
}
