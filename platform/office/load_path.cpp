#include "platform/office/load_path.h"

namespace brivane {

LoadPath::First LoadPath::first(const Reading& reading) {
  if (!reading.is_iwork) return First::detected_import;
  if (reading.has_tables && reading.needs_own_reading) return First::own_reading;
  return First::forced_import;
}

LoadPath::Then LoadPath::after_import(const Reading& reading, const Import& import) {
  if (!import.loaded) {
    if (reading.has_tables && reading.cells > 0) return Then::own_reading;
    return reading.damaged ? Then::refuse_damaged : Then::explain;
  }
  if (reading.has_tables && reading.cells > 0) {
    // Where our reading passed cells over, the import may still hold them all.
    return import.cells() < reading.cells ? Then::own_reading : Then::keep_import;
  }
  // The office reads some iWork documents as empty: an empty result counts only when the
  // document's own files hold nothing either.
  if (!import.shows_content()) {
    if (reading.damaged) return Then::refuse_damaged;
    if (import.files_hold_content()) return Then::refuse_unreadable;
  }
  return Then::keep_import;
}

}  // namespace brivane
