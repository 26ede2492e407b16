#pragma once
// LoadPath: which way a document reaches the office, decided from what is known at each step
// and nothing else, so that each way can be read and tested on its own.
//
// Before the office is asked: a document that is not an iWork one is read with the filter its
// content needs (type detection). An iWork document is read with its family's import forced,
// except a Numbers document whose file shows that the import cannot read its tables: that one is
// built from our own reading at once, sparing the office an import that finds nothing and may
// need more memory than the document is worth; and refused when our reading passed cells over,
// since then nothing holds them.
//
// After the forced import, where our reading holds tables: where it is complete, it decides
// values and layout whichever way in. The import is kept as the carrier of formulas and styles
// and reconciled with our reading where it holds every cell our reading found and its sheets
// stand for our tables beyond doubt; otherwise the spreadsheet is built from our reading. A
// document in which our complete reading finds no table at all keeps the import as it is: it
// holds what else the document shows (text boxes, pictures, charts), which ours does not. Where
// our reading passed cells over, the import is kept as it is when it holds at least as many
// cells, and the document is refused when it holds fewer: neither holds them all.
//
// Where our reading holds no tables (another family, a form our reader does not know, damage in
// a part the import may not need), the import is kept; a document neither can read is refused,
// as damaged when our reading found it so.

#include <cstddef>
#include <functional>

namespace brivane {

class LoadPath {
 public:
  // What our own reading of the document found.
  struct Reading {
    bool is_iwork = false;
    bool has_tables = false;  // our reader read the tables (possibly passing some cells over)
    bool needs_own_reading = false;
    bool complete = true;  // no cell or table passed over
    bool damaged = false;  // our reader found the file damaged
    std::size_t tables = 0;
    std::size_t cells = 0;
  };

  enum class First {
    detected_import,
    forced_import,
    own_reading,
    refuse_incomplete,  // only our reading could hold the tables, and it passed cells over
  };
  static First first(const Reading& reading);

  enum class Then {
    keep_import,
    reconcile_import,  // the import made to hold exactly our reading's values and layout
    own_reading,
    refuse_incomplete,  // neither the import nor our reading holds every cell
    refuse_damaged,
    refuse_unreadable,  // the import found nothing where the document's files hold content
    explain,            // nothing was loaded: type detection says why
  };
  // What the office asks cost a call each, so they are asked only when the choice needs them.
  struct Import {
    bool loaded = false;
    std::function<std::size_t()> cells;        // the filled cells of the imported spreadsheet
    std::function<bool()> matches_tables;      // whether its sheets stand for our tables
    std::function<bool()> shows_content;       // whether the imported document shows anything
    std::function<bool()> files_hold_content;  // whether the document's own files hold any
  };
  static Then after_import(const Reading& reading, const Import& import);
};

}  // namespace brivane
