#pragma once
// DocumentFormats: how a Numbers document's cells are formatted, read from the format a cell
// names and what the document keeps for all its cells: the custom formats the user made (kept
// once, named by an identifier) and its language's texts for the halves of the day (as its
// language writes them where it lists none).

#include <cstdint>
#include <map>
#include <utility>

#include "platform/iwork/iwork_archives.pb.h"
#include "platform/iwork/iwork_objects.h"
#include "platform/iwork/number_format.h"

namespace brivane {

class DocumentFormats {
 public:
  // A list of custom formats that is missing or damaged leaves the formats that name it without
  // a code: the cells' values do not depend on it.
  DocumentFormats(const IworkObjects& objects, const iwork::SpreadsheetDocument& root);

  NumberFormat read(const iwork::FormatStruct& message) const;

 private:
  NumberFormat fields(const iwork::FormatStruct& message) const;

  iwork::CustomFormatList list_;
  // Indices into the list, by the identifier's upper and lower halves.
  std::map<std::pair<std::uint64_t, std::uint64_t>, int> by_identifier_;
  bool small_am_pm_ = false;
};

}  // namespace brivane
