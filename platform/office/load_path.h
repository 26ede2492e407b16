#pragma once
// LoadPath: which way a document reaches the office, decided from what is known at each step
// and nothing else, so that each way can be read and tested on its own.
//
// Before the office is asked: a document that is not an iWork one is read with the filter its
// content needs (type detection). An iWork document is read with its family's import forced,
// except a Numbers document whose file shows that the import cannot read its tables: that one is
// built from our own reading at once, sparing the office an import that finds nothing and may
// need more memory than the document is worth.
//
// After the forced import: the import is kept where it holds every cell our reading found (it
// keeps formulas and styles), also where our reading failed or passed cells over; the
// spreadsheet is built from our reading where the import holds fewer cells; a document neither
// can read is refused, as damaged when our reading found it so.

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
    std::size_t cells = 0;
  };

  enum class First { detected_import, forced_import, own_reading };
  static First first(const Reading& reading);

  enum class Then {
    keep_import,
    own_reading,  // refused there when our reading is not complete
    refuse_damaged,
    refuse_unreadable,  // the import found nothing where the document's files hold content
    explain,            // nothing was loaded: type detection says why
  };
  // What the office asks cost a call each, so they are asked only when the choice needs them.
  struct Import {
    bool loaded = false;
    std::function<std::size_t()> cells;        // the filled cells of the imported spreadsheet
    std::function<bool()> shows_content;       // whether the imported document shows anything
    std::function<bool()> files_hold_content;  // whether the document's own files hold any
  };
  static Then after_import(const Reading& reading, const Import& import);
};

}  // namespace brivane
