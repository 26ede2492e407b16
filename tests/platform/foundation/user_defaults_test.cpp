#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/runtime/text_forms.h"
#include "support/temp_dir.h"

using namespace brivane;
using brivane::testing::TempDir;

TEST(UserDefaults, PersistentWinsOverRegisteredAndRoundTripsEveryKind) {
  TempDir tmp;
  const std::string file = tmp / "brivane/brivane.conf";
  {
    UserDefaults d(file);
    d.register_defaults(Record{{"org.brivane.Brivane.app_path_pages", "Pages.app"},
                               {"org.brivane.Brivane.app_path_numbers", "Numbers.app"}});
    EXPECT_EQ(d.object_for_key("org.brivane.Brivane.app_path_pages"), Value("Pages.app"));
    d.set_object("org.brivane.Brivane.app_path_pages", "/opt/office/soffice");
    d.set_object("z_list", make_list({1, 2.5, "a b", Symbol("s"), true, Value()}));
    d.set_object("a_record", make_record({{Symbol("k"), 1}, {"t", "v"}}));
    EXPECT_TRUE(d.object_for_key("missing").is_nil());
  }
  UserDefaults again(file);  // a new process would read the same file
  EXPECT_EQ(again.object_for_key("org.brivane.Brivane.app_path_pages"),
            Value("/opt/office/soffice"));
  EXPECT_EQ(inspect(again.object_for_key("z_list")), R"([1, 2.5, "a b", :s, true, nil])");
  EXPECT_EQ(inspect(again.object_for_key("a_record")), R"({:k=>1, "t"=>"v"})");
  EXPECT_TRUE(again.object_for_key("org.brivane.Brivane.app_path_numbers")
                  .is_nil());  // not registered here
  again.register_defaults(Record{{"org.brivane.Brivane.app_path_numbers", "Numbers.app"},
                                 {"org.brivane.Brivane.app_path_pages", "Pages.app"}});
  EXPECT_EQ(inspect(Value(again.dictionary_representation())),
            R"({"org.brivane.Brivane.app_path_numbers"=>"Numbers.app", )"
            R"("org.brivane.Brivane.app_path_pages"=>"/opt/office/soffice", )"
            R"("a_record"=>{:k=>1, "t"=>"v"}, "z_list"=>[1, 2.5, "a b", :s, true, nil]})");
  again.set_object("z_list", Value());
  UserDefaults third(file);
  EXPECT_TRUE(third.object_for_key("z_list").is_nil());
}

// Texts are written as they are, so the file reads as a person or another program expects; a
// text that would read back as another kind keeps its quotes.
TEST(UserDefaults, WritesTextsWithoutQuotesAndReadsBackEveryText) {
  TempDir tmp;
  const std::string file = tmp / "brivane.conf";
  const std::vector<std::string> texts{
      "/usr/bin/soffice", "Pages.app", "",         "a b, c; d", "true",     "12", "null",
      "\"quoted\"",       "[1]",       " padded ", "@at",       "caf\u00e9"};
  {
    UserDefaults d(file);
    for (std::size_t i = 0; i < texts.size(); ++i) d.set_object("k" + std::to_string(i), texts[i]);
  }
  UserDefaults again(file);
  for (std::size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(again.object_for_key("k" + std::to_string(i)), Value(texts[i])) << texts[i];
  std::ifstream in(file);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_NE(content.str().find("k0=/usr/bin/soffice\n"), std::string::npos) << content.str();
  EXPECT_NE(content.str().find("k1=Pages.app\n"), std::string::npos) << content.str();
}

TEST(UserDefaults, AWriteSurvivesAKilledProcess) {
  TempDir tmp;
  const std::string file = tmp / "brivane.conf";
  pid_t child = fork();
  if (child == 0) {
    UserDefaults d(file);
    d.set_object("org.brivane.Brivane.app_path_keynote", "Keynote.app");
    ::kill(::getpid(), SIGKILL);  // no destructor, no exit handler runs
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  UserDefaults d(file);
  EXPECT_EQ(d.string_for_key("org.brivane.Brivane.app_path_keynote"), "Keynote.app");
}

TEST(UserDefaults, StandardLivesUnderXdgConfigHome) {
  const std::string path = UserDefaults::standard().file_path();
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) {
    EXPECT_EQ(path, std::string(xdg) + "/brivane/brivane.conf");
  } else {
    EXPECT_TRUE(path.ends_with("/.config/brivane/brivane.conf"));
  }
}

// The file is the one truth: a write changes its own key over what the file holds at that moment,
// so what was written by hand or by another process meanwhile (keys this process never read, a
// value it holds otherwise) stays; and from then on this process reads the file as it is.
TEST(UserDefaults, AWriteKeepsWhatWasWrittenByHandMeanwhile) {
  TempDir tmp;
  const std::string file = tmp / "brivane.conf";
  UserDefaults d(file);
  d.set_object("org.brivane.Brivane.app_path_pages", "Pages.app");
  d.set_object("org.brivane.Brivane.app_path_numbers", "Numbers.app");
  {
    std::ofstream by_hand(file, std::ios::app);
    by_hand << "org.brivane.Brivane.max_offices=1\n"
            << "org.brivane.Brivane.app_path_numbers=/usr/bin/soffice\n"
            << "some.other.key=kept\n"
            << "[Other]\nsection_key=kept too\n";
  }
  EXPECT_TRUE(d.object_for_key("org.brivane.Brivane.max_offices").is_nil());  // not read yet
  d.set_object("org.brivane.Brivane.app_path_keynote", "/opt/office/soffice");
  EXPECT_EQ(d.object_for_key("org.brivane.Brivane.max_offices"), Value(1));
  EXPECT_EQ(d.object_for_key("org.brivane.Brivane.app_path_numbers"), Value("/usr/bin/soffice"));
  d.remove_object("org.brivane.Brivane.app_path_pages");
  UserDefaults again(file);
  EXPECT_EQ(again.object_for_key("org.brivane.Brivane.max_offices"), Value(1));
  EXPECT_EQ(again.object_for_key("org.brivane.Brivane.app_path_numbers"),
            Value("/usr/bin/soffice"));
  EXPECT_EQ(again.object_for_key("org.brivane.Brivane.app_path_keynote"),
            Value("/opt/office/soffice"));
  EXPECT_TRUE(again.object_for_key("org.brivane.Brivane.app_path_pages").is_nil());
  EXPECT_EQ(again.object_for_key("some.other.key"), Value("kept"));
  EXPECT_EQ(again.object_for_key("Other/section_key"), Value("kept too"));

  // An edit by hand is read by the next reload, without any write.
  std::ofstream(file, std::ios::app) << "[General]\norg.brivane.Brivane.warm_offices=false\n";
  d.reload();
  EXPECT_EQ(d.object_for_key("org.brivane.Brivane.warm_offices"), Value(false));
}
