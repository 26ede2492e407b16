// The way a document reaches the office, for each thing our reading and the office's import can
// find.

#include "platform/office/load_path.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brivane {
namespace {

using First = LoadPath::First;
using Then = LoadPath::Then;

LoadPath::Reading tables(std::size_t cells, bool complete = true, bool needs_own = false,
                         std::size_t count = 1) {
  LoadPath::Reading reading;
  reading.is_iwork = true;
  reading.has_tables = true;
  reading.tables = count;
  reading.cells = cells;
  reading.complete = complete;
  reading.needs_own_reading = needs_own;
  return reading;
}

LoadPath::Reading iwork(bool damaged = false) {
  LoadPath::Reading reading;
  reading.is_iwork = true;
  reading.damaged = damaged;
  return reading;
}

TEST(LoadPath, BeforeTheOfficeIsAsked) {
  struct Case {
    const char* name;
    LoadPath::Reading reading;
    First first;
  };
  const std::vector<Case> cases{
      {"an Office document", {}, First::detected_import},
      {"an iWork document we do not read", iwork(), First::forced_import},
      {"a damaged one: the import may not need the damaged part", iwork(true),
       First::forced_import},
      {"tables the import may read", tables(5), First::forced_import},
      {"tables the import may read, some cells passed over", tables(5, false),
       First::forced_import},
      {"tables only our reading holds", tables(5, true, true), First::own_reading},
      {"an empty table only our reading holds", tables(0, true, true), First::own_reading},
      {"tables only our reading holds, some cells passed over", tables(5, false, true),
       First::refuse_incomplete},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadPath::first(c.reading), c.first) << c.name;
  }
}

// Each answer of the office is given only where the choice may ask it; a question asked where no
// answer is given fails the case.
struct Answers {
  std::optional<std::size_t> cells = std::nullopt;
  std::optional<bool> matches_tables = std::nullopt;
  std::optional<bool> shows_content = std::nullopt;
  std::optional<bool> files_hold_content = std::nullopt;
};

template <class T>
std::function<T()> asked(std::optional<T> answer, const char* what) {
  return [answer, what] {
    if (!answer) ADD_FAILURE() << what << " asked";
    return answer.value_or(T{});
  };
}

LoadPath::Import import_of(bool loaded, const Answers& answers) {
  LoadPath::Import import;
  import.loaded = loaded;
  import.cells = asked(answers.cells, "cells");
  import.matches_tables = asked(answers.matches_tables, "matches_tables");
  import.shows_content = asked(answers.shows_content, "shows_content");
  import.files_hold_content = asked(answers.files_hold_content, "files_hold_content");
  return import;
}

TEST(LoadPath, AfterTheForcedImport) {
  struct Case {
    const char* name;
    LoadPath::Reading reading;
    bool loaded;
    Answers answers;
    Then then;
  };
  const std::vector<Case> cases{
      // Our reading holds every value: it decides values and layout.
      {"nothing loaded, our tables hold cells", tables(4), false, {}, Then::own_reading},
      {"nothing loaded, our tables are empty", tables(0), false, {}, Then::own_reading},
      {"the import lacks cells we read", tables(4), true, {.cells = 3}, Then::own_reading},
      {"the import holds every cell and stands for our tables",
       tables(4),
       true,
       {.cells = 4, .matches_tables = true},
       Then::reconcile_import},
      {"the import holds more cells (errors, values it invented)",
       tables(4),
       true,
       {.cells = 9, .matches_tables = true},
       Then::reconcile_import},
      {"the import's sheets do not stand for our tables beyond doubt",
       tables(4),
       true,
       {.cells = 4, .matches_tables = false},
       Then::own_reading},
      {"empty tables, the import stands for them",
       tables(0),
       true,
       {.cells = 0, .matches_tables = true},
       Then::reconcile_import},
      // Sheets without a single table: the import holds what else the document shows.
      {"no table, the import shows something",
       tables(0, true, false, 0),
       true,
       {},
       Then::keep_import},
      {"no table, nothing loaded", tables(0, true, false, 0), false, {}, Then::own_reading},
      // Our reading passed cells over: only an import that may hold them all is kept.
      {"we passed cells over, the import holds as many",
       tables(4, false),
       true,
       {.cells = 6},
       Then::keep_import},
      {"we passed cells over, the import lacks some",
       tables(4, false),
       true,
       {.cells = 1},
       Then::refuse_incomplete},
      {"we passed cells over, nothing loaded",
       tables(4, false),
       false,
       {},
       Then::refuse_incomplete},
      {"we passed every cell over, the import shows content",
       tables(0, false),
       true,
       {.shows_content = true},
       Then::keep_import},
      {"we passed every cell over, the import shows nothing of the content the files hold",
       tables(0, false),
       true,
       {.shows_content = false, .files_hold_content = true},
       Then::refuse_unreadable},
      // Our reading holds no tables.
      {"nothing loaded, found damaged", iwork(true), false, {}, Then::refuse_damaged},
      {"nothing loaded, nothing read", iwork(), false, {}, Then::explain},
      {"damaged for us, the import shows content",
       iwork(true),
       true,
       {.shows_content = true},
       Then::keep_import},
      {"damaged for us, the import shows nothing",
       iwork(true),
       true,
       {.shows_content = false},
       Then::refuse_damaged},
      {"the import shows nothing of a document with content",
       iwork(),
       true,
       {.shows_content = false, .files_hold_content = true},
       Then::refuse_unreadable},
      {"the import shows nothing of an empty document",
       iwork(),
       true,
       {.shows_content = false, .files_hold_content = false},
       Then::keep_import},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadPath::after_import(c.reading, import_of(c.loaded, c.answers)), c.then);
  }
}

}  // namespace
}  // namespace brivane
