/*
 * Checks how preferences pass from short keys to stored settings and back.
 * BrivaneDefaultsController puts the bundle prefix on a key and then reads or writes a
 * UserDefaults, where a registered default answers only as long as no stored value exists. Stored
 * values reach the settings file at once, while registered ones stay in memory and must be
 * registered again by each new controller's setup_standard_defaults. Most tests use a private
 * settings file; the last one goes through the standard defaults in forked processes.
 */
#include "app/preferences/brivane_defaults_controller.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/foundation/user_defaults.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

namespace {

const std::string B = "org.brivane.Brivane";

const std::vector<std::string> application_keys = {"app_path_iwork09_pages",
                                                   "app_path_iwork09_numbers",
                                                   "app_path_iwork09_keynote",
                                                   "app_path_pages",
                                                   "app_path_numbers",
                                                   "app_path_keynote",
                                                   "app_path_word",
                                                   "app_path_excel",
                                                   "app_path_powerpoint",
                                                   "app_path_rtf"};

struct Fixture {
  // The order of the members matters: the settings path lies inside tmp, and controller is built
  // on defaults, so each must exist before the next and outlive it.
  TempDir tmp;
  UserDefaults defaults{tmp / "brivane/brivane.conf"};
  BrivaneDefaultsController controller{defaults};
};

}  // namespace

TEST(BrivaneDefaultsController, StoredKeysCarryTheBundlePrefixOnce) {
  Fixture f;
  // The identifier is taken out wherever it occurs, along with a dot right after it, and one
  // prefix is put in front. So "left" + B + "right" becomes B.leftright, and B alone leaves an
  // empty short key, stored as "B.".
  const struct {
    std::string key, stored;
  } cases[] = {
      {"app_path_pages", B + ".app_path_pages"},
      {B + ".app_path_pages", B + ".app_path_pages"},
      {"left" + B + "right", B + ".leftright"},
      {B, B + "."},
      {B + "x." + B, B + ".x."},
  };
  for (const auto& c : cases) EXPECT_EQ(f.controller.assert_bundle_key(c.key), c.stored) << c.key;
  EXPECT_EQ(f.controller.assert_bundle_key(Symbol("app_path_pages")), B + ".app_path_pages");
  EXPECT_TRUE(f.controller.is_bundle_key(B + ".x"));
  // The dot belongs to the prefix, and case counts: an identifier that merely begins with the same
  // letters is foreign.
  EXPECT_FALSE(f.controller.is_bundle_key(B + "x"));
  EXPECT_FALSE(f.controller.is_bundle_key("ORG.brivane.Brivane.x"));
  EXPECT_EQ(f.controller.bundle_identifier(), B);
}

TEST(BrivaneDefaultsController, RegisteredPathsAnswerUntilTheUserStoresOne) {
  Fixture f;
  EXPECT_TRUE(f.controller.value_for_key("app_path_pages").is_nil());
  f.controller.setup_standard_defaults();
  EXPECT_EQ(f.controller.value_for_key("app_path_word"), Value("Pages.app"));
  EXPECT_EQ(f.controller.value_for_key("app_path_powerpoint"), Value("Keynote.app"));
  EXPECT_EQ(f.controller.value_for_key("app_path_iwork09_keynote"),
            Value("/Applications/iWork '09/Keynote.app"));
  EXPECT_EQ(f.controller.value_for_key(Symbol("app_path_pages")),
            f.controller.value_for_key("app_path_pages"));
  EXPECT_TRUE(f.controller.value_for_key("app_path_unknown").is_nil());

  EXPECT_TRUE(f.controller.set_object_for_key("app_path_pages", "/opt/office/soffice"));
  f.controller.setup_standard_defaults();  // a later registration never overrides it
  EXPECT_EQ(f.controller.value_for_key(Symbol("app_path_pages")), Value("/opt/office/soffice"));
  EXPECT_EQ(f.controller.value_for_key(B + ".app_path_pages"), Value("/opt/office/soffice"));

  UserDefaults relaunched(f.defaults.file_path());  // written at once, read by the next process
  BrivaneDefaultsController again(relaunched);
  EXPECT_EQ(again.value_for_key("app_path_pages"), Value("/opt/office/soffice"));
  // Nil because this controller has registered nothing and the first one's registered defaults
  // never reached the file.
  EXPECT_TRUE(again.value_for_key("app_path_numbers").is_nil());
}

TEST(BrivaneDefaultsController, DefaultPathsAreTheTenApplicationKeysInOrder) {
  Fixture f;
  std::vector<std::string> keys;
  const RecordRef paths = f.controller.app_default_paths();
  // Keys come back in their stored, prefixed form, and the comparison below also fixes their
  // order.
  for (const auto& [key, value] : *paths) keys.push_back(key.as_text());
  std::vector<std::string> expected;
  for (const auto& k : application_keys) expected.push_back(B + "." + k);
  EXPECT_EQ(keys, expected);
}

TEST(BrivaneDefaultsController, ApplicationKeysAreTheShortKeysOfPrefixedEntries) {
  Fixture f;
  f.controller.setup_standard_defaults();
  f.defaults.set_object(B + ".last_folder", "/home/a");
  f.defaults.set_object(B + "ish.other", "x");
  f.defaults.set_object("unrelated", "y");
  // This key holds the identifier twice. Removing both occurrences gives the short key T1T2, which
  // prefixes back to B.T1T2, a different entry, so a short key does not always lead back to the
  // entry it came from.
  f.defaults.set_object(B + ".T1" + B + ".T2", "z");
  auto keys = f.controller.application_preferences_keys();
  std::vector<std::string> expected = application_keys;
  expected.push_back("T1T2");
  expected.push_back("last_folder");
  std::sort(keys.begin(), keys.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(f.controller.value_for_key("T1T2").is_nil());  // the short key names B.T1T2
  f.controller.set_object_for_key("T1T2", "w");
  EXPECT_EQ(f.defaults.object_for_key(B + ".T1T2"), Value("w"));
}

TEST(BrivaneDefaultsController, DebugListsApplicationKeysUnlessToldOtherwise) {
  Fixture f;
  // Registers a single path directly, since setup_standard_defaults would add further lines to the
  // expected output. The listing therefore shows registered values as well as stored ones.
  f.defaults.register_defaults(Record{{B + ".app_path_pages", "Pages.app"}});
  f.defaults.set_object("unrelated", 3);
  ::testing::internal::CaptureStdout();
  f.controller.debug();
  EXPECT_EQ(
      ::testing::internal::GetCapturedStdout(),
      "\n\nBrivaneDefaultsController - user_defaults\n\t" + B + ".app_path_pages: Pages.app\n");
  ::testing::internal::CaptureStdout();
  f.controller.debug(false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n\nBrivaneDefaultsController - user_defaults\n\t" + B +
                ".app_path_pages: Pages.app\n\tunrelated: 3\n");
}

// The standard user defaults, through a real settings file under $XDG_CONFIG_HOME, across two
// processes of which the first is killed right after its write.
TEST(BrivaneDefaultsController, RoundTripsThroughTheSettingsFileOfAKilledProcess) {
  TempDir tmp;
  // Runs body in a forked child and returns its wait status. The environment changes in the child
  // alone, and before body builds a controller. _exit skips the destructors and exit handlers
  // inherited from the test process, and waitpid makes sure the child is over before the parent
  // goes on.
  const auto in_child = [&](auto body) {
    pid_t child = fork();
    if (child == 0) {
      setenv("XDG_CONFIG_HOME", tmp.path().c_str(), 1);
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  };

  const int writer = in_child([] {
    BrivaneDefaultsController c;
    c.setup_standard_defaults();
    c.set_object_for_key("app_path_pages", "/opt/office/program/soffice");
    ::kill(::getpid(), SIGKILL);  // no destructor, no exit handler runs
  });
  // Had the kill not taken effect, the child would have exited normally and the test would not
  // prove that the write survives a sudden end.
  ASSERT_TRUE(WIFSIGNALED(writer));

  std::ifstream file(tmp / "brivane/brivane.conf");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("org.brivane.Brivane.app_path_pages"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("app_path_numbers"), std::string::npos)
      << "registered defaults stay in memory";

  const int reader = in_child([&] {
    BrivaneDefaultsController c;
    // Checked before registration: the path stored by the killed process is there, the numbers
    // path is not. After setup_standard_defaults the numbers path answers too, and the stored
    // pages path still wins over its default.
    bool ok = c.user_defaults().file_path() == tmp / "brivane/brivane.conf" &&
              c.value_for_key("app_path_pages") == Value("/opt/office/program/soffice") &&
              c.value_for_key("app_path_numbers").is_nil();
    c.setup_standard_defaults();
    ok = ok && c.value_for_key("app_path_pages") == Value("/opt/office/program/soffice") &&
         c.value_for_key("app_path_numbers") == Value("Numbers.app");
    // A failed expectation in the child would not reach the parent's results, so the outcome
    // travels as the exit status. Leaving here also keeps in_child's own _exit(0) from reporting
    // success regardless.
    _exit(ok ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(reader));
  EXPECT_EQ(WEXITSTATUS(reader), 0);
}
