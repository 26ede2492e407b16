#include "platform/script/script_interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/run_stop.h"
#include "platform/script/script_error_number.h"
#include "platform/script/script_failure.h"

namespace brivane {
namespace {

// Records every command as "<app> <command> <argument>" and fails the commands it was told to.
struct FakeOffice {
  std::vector<std::string> calls;
  std::map<std::string, ScriptFailure> failures;  // by "<command> <argument>"
  std::map<std::string, std::string> unexpected;  // throws a plain exception
  std::string stop_at;                            // the user quits during this command
};

class FakeApplication : public ScriptApplication {
 public:
  FakeApplication(FakeOffice& office, std::string name) : office_(office), name_(std::move(name)) {}
  ~FakeApplication() override { office_.calls.push_back(name_ + " ended"); }

  std::string name() const override { return name_; }
  void activate() override { call("activate", ""); }
  void open(const std::string& path) override { call("open", path); }
  void save(const std::string& path) override { call("save", path); }
  void export_document(const std::string& path, const std::string& format) override {
    call("export", path + " as " + format);
  }
  void close() override { call("close", ""); }
  void quit() override { call("quit", ""); }

 private:
  void call(const std::string& command, const std::string& argument) {
    const auto key = argument.empty() ? command : command + " " + argument;
    office_.calls.push_back(name_ + " " + key);
    if (key == office_.stop_at) RunStop::request();
    if (auto it = office_.failures.find(key); it != office_.failures.end()) throw it->second;
    if (auto it = office_.unexpected.find(key); it != office_.unexpected.end()) {
      throw std::runtime_error(it->second);
    }
  }

  FakeOffice& office_;
  std::string name_;
};

class FakeRegistry : public ScriptApplicationRegistry {
 public:
  explicit FakeRegistry(FakeOffice& office) : office_(office) {}
  std::unique_ptr<ScriptApplication> application_for(const std::string& text) override {
    if (text == "Nothing.app") {
      throw ScriptFailure(script_error_application_not_found, "Can't find Nothing.app.");
    }
    return std::make_unique<FakeApplication>(office_, text.substr(0, text.find('.')));
  }

 private:
  FakeOffice& office_;
};

std::string block(const std::string& app, const std::string& body) {
  return "tell application \"" + app + "\"\n  activate\n" + body + "quit \nend tell\n";
}

std::string document(const std::string& source, const std::vector<std::string>& targets) {
  std::string text = "  open POSIX file \"" + source + "\"\n";
  for (const auto& target : targets) text += "  " + target + "\n";
  return text + "  close document 1\n";
}

struct ScriptRun {
  FakeOffice office;
  std::vector<ScriptErrorRecord> errors;
  std::string script;

  void run(const std::string& text) {
    script = text;
    FakeRegistry registry(office);
    errors = ScriptInterpreter(registry).run(script);
  }
  std::string range_text(const ScriptErrorRecord& record) const {
    return script.substr(record.range_offset, record.range_length);
  }
};

TEST(ScriptInterpreter, RunsEveryCommandInOrderAndEndsTheApplicationAtEndTell) {
  ScriptRun r;
  r.run(block("Pages.app", document("/a.pages", {"export document 1 to POSIX file \"/a.docx\" as "
                                                 "Microsoft Word",
                                                 "save document 1 in POSIX file \"/a 01.pages\""}) +
                               document("/b.pages", {})) +
        "tell application \"Keynote.app\"\n  open POSIX file \"/c.key\"\nend tell\n");
  EXPECT_TRUE(r.errors.empty());
  const std::vector<std::string> expected{
      "Pages activate",
      "Pages open /a.pages",
      "Pages export /a.docx as Microsoft Word",
      "Pages save /a 01.pages",
      "Pages close",
      "Pages open /b.pages",
      "Pages close",
      "Pages quit",
      "Pages ended",
      "Keynote open /c.key",
      "Keynote ended",
  };
  EXPECT_EQ(r.office.calls, expected);
}

TEST(ScriptInterpreter, AStoppedRunEndsBeforeTheNextLineWithOneErrorSayingSo) {
  const std::string script =
      block("Pages.app",
            document("/a.pages", {"export document 1 to POSIX file \"/a.pdf\" as PDF"}) +
                document("/b.pages", {})) +
      block("Keynote.app", document("/c.key", {}));
  ScriptRun r;
  r.office.stop_at = "export /a.pdf as PDF";
  r.run(script);
  EXPECT_EQ(r.office.calls,
            (std::vector<std::string>{"Pages activate", "Pages open /a.pages",
                                      "Pages export /a.pdf as PDF", "Pages ended"}));
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].number, script_error_user_canceled);
  EXPECT_EQ(r.errors[0].message, "Pages got an error: The run was stopped.");
  EXPECT_EQ(r.range_text(r.errors[0]), "close document 1");

  // The stop holds until it is cleared; then a script runs whole again.
  ScriptRun still_stopped;
  still_stopped.run(script);
  EXPECT_EQ(still_stopped.office.calls, std::vector<std::string>{"Pages ended"});
  EXPECT_EQ(still_stopped.errors.size(), 1u);
  RunStop::clear();
  ScriptRun whole;
  whole.run(script);
  EXPECT_TRUE(whole.errors.empty());
  EXPECT_EQ(whole.office.calls.size(), 13u);
}

TEST(ScriptInterpreter, AFailingTargetRecordsItsErrorAndTheBlockGoesOn) {
  ScriptRun r;
  r.office.failures.emplace("save /a.pages",
                            ScriptFailure(script_error_not_supported, "No iWork output."));
  r.run(block("Pages.app",
              document("/a.docx", {"save document 1 in POSIX file \"/a.pages\"",
                                   "export document 1 to POSIX file \"/a.pdf\" as PDF"})));
  ASSERT_EQ(r.errors.size(), 1u);
  const auto& error = r.errors[0];
  EXPECT_EQ(error.number, script_error_not_supported);
  EXPECT_EQ(error.brief_message, "No iWork output.");
  EXPECT_EQ(error.message, "Pages got an error: No iWork output.");
  EXPECT_EQ(error.app_name, "Pages");
  EXPECT_EQ(r.range_text(error), "save document 1 in POSIX file \"/a.pages\"");
  EXPECT_EQ(r.office.calls[3], "Pages export /a.pdf as PDF");
  EXPECT_EQ(r.office.calls[4], "Pages close");
}

TEST(ScriptInterpreter, AFailingOpenOrALostDocumentSkipsToItsCloseAndTheNextDocumentRuns) {
  ScriptRun r;
  r.office.failures.emplace("open /missing.pages",
                            ScriptFailure(script_error_file_not_found, "No such file."));
  r.office.failures.emplace(
      "export /hang.pdf as PDF",
      ScriptFailure(script_error_timeout, "Timed out.", ScriptFailure::Scope::document));
  r.run(block("Pages.app",
              document("/missing.pages", {"export document 1 to POSIX file \"/m.pdf\" as PDF"}) +
                  document("/hang.pages", {"export document 1 to POSIX file \"/hang.pdf\" as PDF",
                                           "export document 1 to POSIX file \"/hang.docx\" as "
                                           "Microsoft Word"}) +
                  document("/good.pages", {"export document 1 to POSIX file \"/g.pdf\" as PDF"})));
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].number, script_error_file_not_found);
  EXPECT_EQ(r.range_text(r.errors[0]), "open POSIX file \"/missing.pages\"");
  EXPECT_EQ(r.errors[1].number, script_error_timeout);
  const std::vector<std::string> expected{
      "Pages activate",
      "Pages open /missing.pages",
      "Pages open /hang.pages",
      "Pages export /hang.pdf as PDF",
      "Pages open /good.pages",
      "Pages export /g.pdf as PDF",
      "Pages close",
      "Pages quit",
      "Pages ended",
  };
  EXPECT_EQ(r.office.calls, expected);
}

TEST(ScriptInterpreter, AFailedActivateOrAnUnusableApplicationEndsOnlyItsBlock) {
  struct Case {
    std::string failing;
    ScriptFailure::Scope scope;
    std::vector<std::string> calls;
  };
  // A failing activate fails in both blocks here; each block records it and ends.
  const std::vector<Case> cases{
      {"activate",
       ScriptFailure::Scope::line,
       {"Pages activate", "Pages ended", "Numbers activate", "Numbers ended"}},
      {"open /a.pages",
       ScriptFailure::Scope::block,
       {"Pages activate", "Pages open /a.pages", "Pages ended", "Numbers activate",
        "Numbers open /c.numbers", "Numbers close", "Numbers quit", "Numbers ended"}},
  };
  for (const auto& c : cases) {
    ScriptRun r;
    r.office.failures.emplace(c.failing,
                              ScriptFailure(script_error_launch_failed, "Gone.", c.scope));
    r.run(block("Pages.app", document("/a.pages", {}) + document("/b.pages", {})) +
          block("Numbers.app", document("/c.numbers", {})));
    EXPECT_EQ(r.errors.size(), c.failing == "activate" ? 2u : 1u) << c.failing;
    EXPECT_EQ(r.office.calls, c.calls) << c.failing;
  }
}

TEST(ScriptInterpreter, AnUnknownApplicationSkipsItsBlockAndTheNextBlockRuns) {
  ScriptRun r;
  r.run(block("Nothing.app", document("/a.pages", {})) +
        block("Numbers.app", document("/c.numbers", {})));
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].number, script_error_application_not_found);
  EXPECT_EQ(r.errors[0].app_name, "Nothing");
  EXPECT_EQ(r.range_text(r.errors[0]), "tell application \"Nothing.app\"");
  EXPECT_EQ(r.office.calls.front(), "Numbers activate");
}

TEST(ScriptInterpreter, ASyntaxErrorRunsNothing) {
  ScriptRun r;
  r.run(block("Pages.app", document("/a.pages", {"print document 1"})));
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].number, script_error_syntax);
  EXPECT_EQ(r.errors[0].app_name, "");
  EXPECT_EQ(r.errors[0].message, r.errors[0].brief_message);
  EXPECT_EQ(r.range_text(r.errors[0]), "print");
  EXPECT_TRUE(r.office.calls.empty());
}

TEST(ScriptInterpreter, AnUnexpectedExceptionIsRecordedAndLosesOnlyItsDocument) {
  ScriptRun r;
  r.office.unexpected.emplace("export /a.pdf as PDF", "disk on fire");
  r.run(
      block("Pages.app", document("/a.pages", {"export document 1 to POSIX file \"/a.pdf\" as PDF",
                                               "export document 1 to POSIX file \"/a.docx\" as "
                                               "Microsoft Word"}) +
                             document("/b.pages", {})));
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].number, script_error_command_failed);
  EXPECT_EQ(r.errors[0].brief_message, "disk on fire");
  EXPECT_EQ(r.office.calls[3], "Pages open /b.pages");
}

TEST(ScriptInterpreter, EveryErrorOfTheScriptIsHandedBackInOrder) {
  ScriptRun r;
  r.office.failures.emplace("export /1.pdf as PDF", ScriptFailure(-1, "first"));
  r.office.failures.emplace("export /2.pdf as PDF", ScriptFailure(-2, "second"));
  r.office.failures.emplace("open /3.key", ScriptFailure(-3, "third"));
  r.run(block("Pages.app",
              document("/a.pages", {"export document 1 to POSIX file \"/1.pdf\" as PDF",
                                    "export document 1 to POSIX file \"/2.pdf\" as PDF"})) +
        block("Keynote.app", document("/3.key", {})));
  ASSERT_EQ(r.errors.size(), 3u);
  EXPECT_EQ(r.errors[0].brief_message, "first");
  EXPECT_EQ(r.errors[1].brief_message, "second");
  EXPECT_EQ(r.errors[2].brief_message, "third");
  EXPECT_EQ(r.errors[2].app_name, "Keynote");
}

}  // namespace
}  // namespace brivane

namespace brivane {
namespace {

TEST(ScriptInterpreter, TellsEachDocumentFinishedOnceInOrderAlsoWhenGivenUpButNotAfterAStop) {
  struct Case {
    std::string failing;  // "" for none
    ScriptFailure::Scope scope;
    std::string told;
  };
  const std::string all = "/a.pages 1/4,/b.pages 2/4,/c.pages 3/4,/d.numbers 4/4,";
  const std::vector<Case> cases{
      {"", ScriptFailure::Scope::line, all},
      {"open /a.pages", ScriptFailure::Scope::document, all},
      // The application is lost at /b.pages: /c.pages is given up with its block.
      {"open /b.pages", ScriptFailure::Scope::block, all},
      {"activate", ScriptFailure::Scope::line, all},
      {"open /b.pages", ScriptFailure::Scope::script, "/a.pages 1/4,"},
  };
  for (const auto& c : cases) {
    FakeOffice office;
    if (!c.failing.empty()) {
      office.failures.emplace(c.failing, ScriptFailure(script_error_launch_failed, "No.", c.scope));
    }
    FakeRegistry registry(office);
    ScriptInterpreter interpreter(registry);
    std::string told;
    interpreter.set_document_finished(
        [&](const std::string& path, std::size_t finished, std::size_t total) {
          told += path + " " + std::to_string(finished) + "/" + std::to_string(total) + ",";
        });
    interpreter.run(block("Pages.app", document("/a.pages", {}) + document("/b.pages", {}) +
                                           document("/c.pages", {})) +
                    block("Numbers.app", document("/d.numbers", {})));
    EXPECT_EQ(told, c.told) << c.failing;
  }
}

}  // namespace
}  // namespace brivane
