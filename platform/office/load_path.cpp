#include "platform/office/load_path.h"

namespace brivane {

LoadPath::First LoadPath::first(const Reading& reading) {
  if (!reading.is_iwork) return First::detected_import;
  if (reading.has_tables && reading.needs_own_reading) {
    return reading.complete ? First::own_reading : First::refuse_incomplete;
  }
  return First::forced_import;
}

LoadPath::Then LoadPath::after_import(const Reading& reading, const Import& import) {
  // Our reading holds every value the document's tables hold.
  if (reading.has_tables && reading.complete) {
    if (!import.loaded) return Then::own_reading;
    // No table: nothing of ours to reconcile, and the import holds what else it shows.
    if (reading.tables == 0) return Then::keep_import;
    if (import.cells() < reading.cells) return Then::own_reading;
    return import.matches_tables() ? Then::reconcile_import : Then::own_reading;
  }
  // It holds some: the import may still hold them all.
  if (reading.has_tables && reading.cells > 0) {
    return import.loaded && import.cells() >= reading.cells ? Then::keep_import
                                                            : Then::refuse_incomplete;
  }
  if (!import.loaded) return reading.damaged ? Then::refuse_damaged : Then::explain;
  // The office reads some iWork documents as empty: an empty result counts only when the
  // document's own files hold nothing either.
  if (!import.shows_content()) {
    if (reading.damaged) return Then::refuse_damaged;
    if (import.files_hold_content()) return Then::refuse_unreadable;
  }
  return Then::keep_import;
}

}  // namespace brivane
