// The way a document reaches the office, for each thing our reading and the office's import can
// find.

#include "platform/office/load_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace brivane {
namespace {

using First = LoadPath::First;
using Then = LoadPath::Then;

LoadPath::Reading tables(std::size_t cells, bool complete = true, bool needs_own = false) {
  LoadPath::Reading reading;
  reading.is_iwork = true;
  reading.has_tables = true;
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
      {"tables only our reading holds", tables(5, true, true), First::own_reading},
      {"an empty table only our reading holds", tables(0, true, true), First::own_reading},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadPath::first(c.reading), c.first) << c.name;
  }
}

TEST(LoadPath, AfterTheForcedImport) {
  struct Case {
    const char* name;
    LoadPath::Reading reading;
    bool loaded;
    std::optional<std::size_t> import_cells;  // empty: must not be asked
    std::optional<bool> shows_content;
    std::optional<bool> files_hold_content;
    Then then;
  };
  const std::vector<Case> cases{
      {"nothing loaded, our tables hold cells", tables(4), false, {}, {}, {}, Then::own_reading},
      {"nothing loaded, found damaged", iwork(true), false, {}, {}, {}, Then::refuse_damaged},
      {"nothing loaded, nothing read", iwork(), false, {}, {}, {}, Then::explain},
      {"the import lacks cells we read", tables(4), true, 0, {}, {}, Then::own_reading},
      {"the import holds every cell", tables(4), true, 4, {}, {}, Then::keep_import},
      {"we passed cells over, the import holds them",
       tables(4, false),
       true,
       6,
       {},
       {},
       Then::keep_import},
      {"we passed cells over, the import lacks them",
       tables(4, false),
       true,
       1,
       {},
       {},
       Then::own_reading},
      {"damaged for us, the import shows content",
       iwork(true),
       true,
       {},
       true,
       {},
       Then::keep_import},
      {"damaged for us, the import shows nothing",
       iwork(true),
       true,
       {},
       false,
       {},
       Then::refuse_damaged},
      {"the import shows nothing of a document with content",
       iwork(),
       true,
       {},
       false,
       true,
       Then::refuse_unreadable},
      {"the import shows nothing of an empty document",
       iwork(),
       true,
       {},
       false,
       false,
       Then::keep_import},
      {"empty tables, the import shows content", tables(0), true, {}, true, {}, Then::keep_import},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadPath::Import import;
    import.loaded = c.loaded;
    import.cells = [&] { if (!c.import_cells) ADD_FAILURE() << "cells asked";
    return c.import_cells.value_or(0);
  };
  import.shows_content = [&] { if (!c.shows_content) ADD_FAILURE() << "content asked";
  return c.shows_content.value_or(false);
};
import.files_hold_content = [&] { if (!c.files_hold_content) ADD_FAILURE() << "files asked";
return c.files_hold_content.value_or(false);
};  // namespace
EXPECT_EQ(LoadPath::after_import(c.reading, import), c.then);
}  // namespace brivane
}

}  // namespace
}  // namespace brivane
