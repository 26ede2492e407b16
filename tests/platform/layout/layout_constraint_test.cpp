// Constraints as objects: which pairings exist, where activation installs them, what the installed
// lists hold, and what is left when items go away.

#include <gtest/gtest.h>

#include "platform/layout/layout_constraint.h"
#include "platform/layout/layout_error.h"
#include "test_item.h"

namespace brivane {
namespace {

using A = LayoutAttribute;
using R = LayoutRelation;
using testing::TestItem;

// Checks the life of a constraint object on a small tree: root holds a and b, inner lies below a,
// and stranger has no superview. Tests create constraints, hand them to activate_constraints or to
// an item's add_constraints, and then read the result back through holder(), constraints() and the
// root's count of layout requests. The parameterized Pairing cases stop at creation and compare
// the refusal text. The fixture is built anew for every test, so no installed constraint carries
// over from one to the next.
class LayoutConstraintTest : public ::testing::Test {
 protected:
  // The order of these members matters: a and b take the address of root, and inner that of a.
  // Members are destroyed in reverse, so an item goes before the superview it points to.
  TestItem root{"root"};
  TestItem a{"a", &root};
  TestItem b{"b", &root};
  TestItem inner{"inner", &a};
  TestItem stranger{"stranger"};
};

struct PairingCase {
  A first;
  bool second_item;
  A second;
  // A multiplier of 0 is a case of its own: top == 0*bottom + 10 no longer depends on the second
  // item, so it is refused with the same reason as a location set to a constant.
  double multiplier;
  std::string refusal;  // empty: the constraint is made
};

class Pairing : public LayoutConstraintTest, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(Pairing, IsMadeOrRefusedWithItsReason) {
  const PairingCase& c = GetParam();
  // The first item is a and the constant is 10 in every case, so only the attributes, the presence
  // of b and the multiplier decide the outcome. Creation waits inside the lambda so that both
  // branches below can choose how to watch for the exception.
  auto make = [&] {
    return LayoutConstraint::create(&a, c.first, R::equal, c.second_item ? &b : nullptr, c.second,
                                    c.multiplier, 10);
  };
  if (c.refusal.empty()) {
    EXPECT_NO_THROW(make());
    return;
  }
  // Written out instead of EXPECT_THROW because the name and reason of the caught error are
  // compared too. FAIL() ends the test when creation goes through.
  try {
    make();
    FAIL() << "made";
  } catch (const LayoutError& error) {
    EXPECT_EQ(error.name(), "Invalid layout constraint");
    EXPECT_EQ(error.reason(), c.refusal);
  }
}

// The four accepted rows show what may be paired: a size with a constant, a size with a size, and
// locations on one axis, such as center_x with leading or last_baseline with top. The refused rows
// break one rule each: a location against a constant, a size against a location, vertical against
// horizontal, leading mixed with right, and a second item or first attribute that is incomplete.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pairing,
    ::testing::Values(
        PairingCase{A::width, false, A::not_an_attribute, 1, ""},
        PairingCase{A::width, true, A::height, 0.5, ""},
        PairingCase{A::center_x, true, A::leading, 1, ""},
        PairingCase{A::last_baseline, true, A::top, 1, ""},
        PairingCase{A::leading, false, A::not_an_attribute, 1,
                    "A constraint cannot set the location leading equal to a constant."},
        PairingCase{A::top, true, A::bottom, 0,
                    "A constraint cannot set the location top equal "
                    "to a constant."},
        PairingCase{A::width, true, A::leading, 1,
                    "Invalid pairing of layout attributes width and leading."},
        PairingCase{A::top, true, A::left, 1, "Invalid pairing of layout attributes top and left."},
        PairingCase{A::leading, true, A::right, 1,
                    "A constraint cannot relate leading to right: use leading and trailing for "
                    "both items or for neither."},
        PairingCase{A::width, true, A::not_an_attribute, 1,
                    "A second item needs a second attribute, and a second attribute a second "
                    "item."},
        PairingCase{A::not_an_attribute, false, A::not_an_attribute, 1,
                    "A constraint needs a first item and a first attribute."}));

// The lower bound is inclusive: 1 is accepted and 0 is not. At the upper end 1000.5 fails at
// creation and 1001 fails in the setter, so both ways in enforce the range.
TEST_F(LayoutConstraintTest, RefusesPrioritiesOutsideOneToAThousand) {
  EXPECT_THROW(LayoutConstraint::create(&a, A::width, R::equal, 10, 0), LayoutError);
  EXPECT_THROW(LayoutConstraint::create(&a, A::width, R::equal, 10, 1000.5), LayoutError);
  auto constraint = LayoutConstraint::create(&a, A::width, R::equal, 10, 1);
  EXPECT_THROW(constraint->set_priority(1001), LayoutError);
  // A refused change must leave the old priority in place, not a clamped or half-set one.
  EXPECT_EQ(constraint->priority(), 1);
}

// An item counts as its own ancestor here. For a and root the nearest common one is root itself,
// for a width alone it is a, and for inner and b, which sit at different depths, it is again root.
TEST_F(LayoutConstraintTest, ActivationInstallsOnTheNearestCommonAncestor) {
  auto siblings = LayoutConstraint::create(&b, A::leading, R::equal, &a, A::trailing, 1, 8);
  auto to_superview = LayoutConstraint::create(&a, A::top, R::equal, &root, A::top);
  auto own_size = LayoutConstraint::create(&a, A::width, R::equal, 64);
  auto cousins = LayoutConstraint::create(&inner, A::top, R::equal, &b, A::top);
  LayoutConstraint::activate_constraints({siblings, to_superview, own_size, cousins});

  EXPECT_EQ(siblings->holder(), &root);
  EXPECT_EQ(to_superview->holder(), &root);
  EXPECT_EQ(own_size->holder(), &a);
  EXPECT_EQ(cousins->holder(), &root);
  // The list keeps the order of activation. own_size was third in the call but is held by a, so
  // root has the other three without a gap.
  EXPECT_EQ(root.constraints(), (LayoutConstraintList{siblings, to_superview, cousins}));
  EXPECT_EQ(a.constraints(), LayoutConstraintList{own_size});
  EXPECT_TRUE(own_size->is_active());

  // Each constraint is taken from its own holder, root for one and a for the other, and the ones
  // that stay keep their order.
  LayoutConstraint::deactivate_constraints({siblings, own_size});
  EXPECT_FALSE(siblings->is_active());
  EXPECT_EQ(siblings->holder(), nullptr);
  EXPECT_EQ(root.constraints(), (LayoutConstraintList{to_superview, cousins}));
  EXPECT_TRUE(a.constraints().empty());
}

// Activation is all or nothing. The constraint fine could go to root and comes first in the list,
// yet the failure of apart must leave it inactive as well.
TEST_F(LayoutConstraintTest, ActivatingItemsOfTwoHierarchiesActivatesNothing) {
  auto fine = LayoutConstraint::create(&a, A::width, R::equal, &b, A::width);
  auto apart = LayoutConstraint::create(&a, A::width, R::equal, &stranger, A::width);
  try {
    LayoutConstraint::activate_constraints({fine, apart});
    FAIL() << "activated";
  } catch (const LayoutError& error) {
    EXPECT_EQ(error.name(), "Unable to activate constraint");
    EXPECT_EQ(error.reason(),
              "The items of the constraint a.width == stranger.width have no common ancestor: "
              "they lie in different view hierarchies.");
  }
  EXPECT_FALSE(fine->is_active());
  EXPECT_TRUE(root.constraints().empty());
}

// add_constraints installs on the item it is called on, not on the nearest common ancestor, so
// that item must contain everything a constraint names. The pair a.width == b.width fits on root
// but not on a.
TEST_F(LayoutConstraintTest, AddingInstallsOnlyWhatLiesBelowTheItem) {
  auto mine = LayoutConstraint::create(&a, A::width, R::equal, 20);
  auto outside = LayoutConstraint::create(&a, A::width, R::equal, &b, A::width);
  try {
    a.add_constraints({mine, outside});
    FAIL() << "installed";
  } catch (const LayoutError& error) {
    EXPECT_EQ(error.name(), "Unable to install constraint");
    EXPECT_EQ(error.reason(),
              "The constraint a.width == b.width names an item outside 'a' and the items below "
              "it.");
  }
  // The constraint mine was acceptable to a and came first, but one refused entry keeps the whole
  // list out.
  EXPECT_TRUE(a.constraints().empty());

  const int before = root.layout_requests;
  // The repeated entry is installed once, at its first position, and the whole call costs one
  // layout request instead of one per constraint.
  root.add_constraints({mine, outside, mine});
  EXPECT_EQ(root.constraints(), (LayoutConstraintList{mine, outside}));
  EXPECT_EQ(root.layout_requests, before + 1);
  // A constraint has one holder at a time, so adding it to a also takes it out of root's list.
  a.add_constraint(mine);  // moves
  EXPECT_EQ(mine->holder(), &a);
  EXPECT_EQ(root.constraints(), LayoutConstraintList{outside});

  b.remove_constraints({outside});  // not b's: left alone
  EXPECT_TRUE(outside->is_active());
  // Removal only touches what the item holds: outside leaves root, while mine, now held by a,
  // stays active.
  root.remove_constraints({outside, mine});
  EXPECT_FALSE(outside->is_active());
  EXPECT_TRUE(mine->is_active());
}

// The format gives three constraints: root to a, a to b, and b to root. Their nearest common
// ancestor is root in each case, so activation puts them back where add_constraints had them.
TEST_F(LayoutConstraintTest, DeactivatingAndActivatingASavedListRestoresIt) {
  root.add_constraints(LayoutConstraint::constraints_with_visual_format("H:|-[a]-[b]-|", 0, {},
                                                                        {{"a", &a}, {"b", &b}}));
  // This must be a copy, because deactivation empties the list it was taken from.
  const LayoutConstraintList saved = root.constraints();
  LayoutConstraint::deactivate_constraints(saved);
  EXPECT_TRUE(root.constraints().empty());
  LayoutConstraint::activate_constraints(saved);
  EXPECT_EQ(root.constraints(), saved);
}

// While a constraint is active, its constant and an optional priority may change, and each change
// asks the holder for one layout. Going from 600 to required is refused until the constraint has
// been deactivated.
TEST_F(LayoutConstraintTest, ChangesReachTheHolder) {
  auto width = LayoutConstraint::create(&a, A::width, R::equal, 20, 500);
  root.add_constraint(width);
  const int before = root.layout_requests;
  width->set_constant(30);
  width->set_priority(600);
  EXPECT_EQ(root.layout_requests, before + 2);
  try {
    width->set_priority(layout_priority::required);
    FAIL() << "changed";
  } catch (const LayoutError& error) {
    EXPECT_EQ(error.name(), "Unable to change priority");
  }
  width->set_active(false);
  width->set_priority(layout_priority::required);
  EXPECT_TRUE(width->is_required());

  // The count is taken again because the steps above may have added requests. The two calls on a
  // are expected to show up at root, its superview, since a's own priorities affect how root
  // places it.
  const int superview_before = root.layout_requests;
  a.set_content_hugging_priority(251, LayoutAxis::horizontal);
  a.set_content_compression_resistance_priority(700, LayoutAxis::vertical);
  EXPECT_EQ(root.layout_requests, superview_before + 2);
  EXPECT_EQ(a.content_hugging_priority(LayoutAxis::horizontal), 251);
  // The axes are independent: the vertical hugging priority keeps its default of 250 and the
  // horizontal compression resistance its default of 750.
  EXPECT_EQ(a.content_hugging_priority(LayoutAxis::vertical), 250);
  EXPECT_EQ(a.content_compression_resistance_priority(LayoutAxis::horizontal), 750);
  EXPECT_EQ(a.content_compression_resistance_priority(LayoutAxis::vertical), 700);
}

// Three situations are set up for one item: a constraint held by root, one held by the item
// itself, and one never activated. All three objects outlive the item through the test's own
// handles.
TEST_F(LayoutConstraintTest, AnItemThatGoesTakesItsConstraintsAlong) {
  auto gone = std::make_unique<TestItem>("gone", &root);
  auto installed = LayoutConstraint::create(gone.get(), A::leading, R::equal, &a, A::trailing);
  auto kept = LayoutConstraint::create(gone.get(), A::width, R::equal, &b, A::width);
  auto own = LayoutConstraint::create(gone.get(), A::width, R::equal, 5);
  root.add_constraint(installed);
  gone->add_constraint(own);

  // Destroying the item must take the constraints that name it out of root and out of its own
  // list, and clear its pointer in those that remain reachable.
  gone.reset();
  EXPECT_TRUE(root.constraints().empty());
  EXPECT_FALSE(installed->is_active());
  EXPECT_FALSE(own->is_active());
  EXPECT_EQ(kept->first_item(), nullptr);
  EXPECT_EQ(kept->second_item(), &b);
  EXPECT_EQ(kept->equation(), "(destroyed).width == b.width");
  // With one side gone no holder can be found, so activation throws and does not install half a
  // constraint.
  EXPECT_THROW(kept->set_active(true), LayoutError);
}

// Two conditions must meet for removal: the constraint is held above a, and it names a. The
// constraint other fails the second condition and own the first, so both stay.
TEST_F(LayoutConstraintTest, LeavingTheSuperviewRemovesTheConstraintsHeldOutsideThatNameTheItem) {
  auto above = LayoutConstraint::create(&a, A::leading, R::equal, &root, A::leading, 1, 20);
  auto other = LayoutConstraint::create(&b, A::width, R::equal, 30);
  auto own = LayoutConstraint::create(&inner, A::top, R::equal, &a, A::top);
  root.add_constraints({above, other});
  a.add_constraint(own);
  a.remove_constraints_held_outside();
  EXPECT_EQ(root.constraints(), LayoutConstraintList{other});
  EXPECT_EQ(a.constraints(), LayoutConstraintList{own});
}

// The text leaves out what has no effect: a multiplier of 1, a constant of 0 and the priority
// suffix of a required constraint. A constant of -2.5 is written as a subtraction.
TEST_F(LayoutConstraintTest, DescribesItselfLikeAnEquation) {
  auto constraint =
      LayoutConstraint::create(&a, A::width, R::greater_than_or_equal, &b, A::height, 2, 10, 750);
  EXPECT_EQ(constraint->equation(), "a.width >= 2*b.height + 10 @750");
  constraint->set_identifier("aspect");
  root.add_constraint(constraint);
  const std::string description = constraint->description();
  // The address differs from run to run, so only the text before and after it can be compared.
  EXPECT_TRUE(description.starts_with("<LayoutConstraint:0x")) << description;
  EXPECT_TRUE(description.ends_with(" 'aspect' a.width >= 2*b.height + 10 @750   (active)>"))
      << description;
  EXPECT_EQ(LayoutConstraint::create(&a, A::top, R::less_than_or_equal, &b, A::bottom, 1, -2.5)
                ->equation(),
            "a.top <= b.bottom - 2.5");
  // Numbers print in short form, without the binary rounding tail of 0.1, and a negative zero
  // loses its sign.
  EXPECT_EQ(layout_number_text(0.1), "0.1");
  EXPECT_EQ(layout_number_text(-0.0), "0");
}

}  // namespace
}  // namespace brivane
