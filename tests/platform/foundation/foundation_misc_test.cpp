/*
 * Tests four small foundation services: undo, keyed storage, the application bundle and system
 * information. The undo test drives a Holder whose setter registers its own reversal, so the same
 * method serves the first change, the undo and the redo.
 */
#include <gtest/gtest.h>

#include "platform/foundation/bundle.h"
#include "platform/foundation/keyed_coder.h"
#include "platform/foundation/process_info.h"
#include "platform/foundation/undo_manager.h"
#include "platform/runtime/object.h"
#include "support/temp_dir.h"

using namespace brivane;

namespace {
class Holder : public Object {
  BRIVANE_OBJECT(Holder)
 public:
  UndoManager* undo = nullptr;
  Value value;
  void set_value(const Value& v) {
    // The old value must be registered before it is overwritten. When the undo manager calls this
    // setter during an undo, the same line registers the value being undone, which becomes the
    // redo step.
    if (undo) undo->register_undo(this, "set_value:", value);
    value = v;
  }
};
const SelectorTable& Holder::class_selectors() {
  // The undo manager is given the method as text, so this name must match the one passed to
  // register_undo, colon included.
  static const SelectorTable t(&Object::class_selectors(),
                               {{"set_value:", action(&Holder::set_value)}});
  return t;
}
}  // namespace

TEST(UndoManager, UndoRegistrationsBecomeRedoSteps) {
  UndoManager undo;
  Holder h;
  h.undo = &undo;
  h.set_value("A");
  h.set_value("B");
  // The two steps hold the earlier values, nil and then "A".
  ASSERT_EQ(undo.undo_steps().size(), 2u);
  undo.undo();
  EXPECT_EQ(h.value, Value("A"));
  ASSERT_EQ(undo.redo_steps().size(), 1u);
  EXPECT_EQ(undo.redo_steps()[0].argument, Value("B"));
  undo.redo();
  EXPECT_EQ(h.value, Value("B"));
  EXPECT_EQ(undo.undo_steps().size(), 2u);
  undo.undo();
  h.set_value("C");  // a new change drops the redo steps
  EXPECT_FALSE(undo.can_redo());
  // Steps are dropped by target, so everything registered for this holder goes at once.
  undo.remove_all_actions(&h);
  EXPECT_FALSE(undo.can_undo());
}

TEST(KeyedCoder, StoresValuesUnderTextKeys) {
  KeyedCoder coder;
  coder.encode_object("string", "datatype");
  coder.encode_object(Value(), "key");
  EXPECT_EQ(coder.decode_object("datatype"), Value("string"));
  // A nil value still counts as stored, so contains() tells it apart from an absent key, which
  // also decodes to nil.
  EXPECT_TRUE(coder.contains("key"));
  EXPECT_TRUE(coder.decode_object("absent").is_nil());
}

TEST(Bundle, IdentityAndStringsTable) {
  auto& b = Bundle::main();
  EXPECT_EQ(b.identifier(), "org.brivane.Brivane");
  EXPECT_EQ(b.info("CFBundleName"), "Brivane");
  EXPECT_FALSE(b.version().empty());
  EXPECT_EQ(b.localized_string("Folder"), "Folder");
  // Text without a translation comes back unchanged, placeholders included.
  EXPECT_EQ(b.localized_string("no such key %@"), "no such key %@");
  EXPECT_EQ(b.localized_string(""), "");
  EXPECT_EQ(b.path_for_resource("nothing", "here"), "");
  EXPECT_NE(b.path_for_resource("translations/brivane_en", "qm"), "");
}

TEST(ProcessInfo, ReadsOsRelease) {
  brivane::testing::TempDir tmp;
  const auto file = tmp.write(
      "os-release", "PRETTY_NAME=\"X 12\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n");
  EXPECT_EQ(ProcessInfo::operating_system_name(file), "Debian GNU/Linux");
  EXPECT_EQ(ProcessInfo::operating_system_version(file), "12");
  // An unreadable file gives the general name "Linux" instead of an error.
  EXPECT_EQ(ProcessInfo::operating_system_name(tmp / "missing"), "Linux");
}
