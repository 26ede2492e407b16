#pragma once
// NumbersReader: the sheets, tables and cells of a Numbers document saved by Numbers 10 or later
// (the object streams' tables), read into a NumbersDocument, each table's rows in the order
// Numbers shows them (ShownRowOrder: a grouped table's rows group by group, without headings,
// with their merges and the notes that name them). It reads what the file holds and guesses
// nothing: a cell of a kind it does not know is passed over and its place noted; a reference to
// a missing object or one of the wrong type is passed over likewise, noted where it may have held
// values (a tile, a cell's text) and silently where it could not (a sheet entry that leads
// nowhere, a merged range it cannot place); an object referred to twice is read once, so no chain
// of references can make it loop or grow. Only an object missing while some stream could not be
// read refuses the document, since the stream may have held it.

#include <functional>
#include <string>

#include "platform/iwork/iwork_objects.h"
#include "platform/iwork/numbers_document.h"

namespace brivane {

class NumbersReader {
 public:
  // The reader's bounds: beyond them a document is refused (unsupported) rather than read in part.
  static constexpr std::size_t cell_limit = 5'000'000;
  static constexpr std::size_t text_limit = 256u << 20;

  // Throws IworkError: damaged when the document contradicts itself, unsupported when it is not
  // a Numbers document of the object-stream generation or passes the bounds.
  // stop: called often while reading (every few thousand cells); it throws to end the reading.
  using StopCheck = std::function<void()>;
  static NumbersDocument read(const IworkObjects& objects, const StopCheck& stop = {});
  static NumbersDocument read_file(const std::string& path, const StopCheck& stop = {});
};

}  // namespace brivane
