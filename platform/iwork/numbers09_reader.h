#pragma once
// Numbers09Reader: the sheets and tables of a Numbers '09 document (one XML part, index.xml,
// perhaps gzipped), and how their cells show their values, without the values themselves (see
// numbers09_document.h). Input is never trusted: a part that is no well-formed XML, or that
// contradicts itself, is refused with an error, never read in part; a cell whose format the part
// does not make plain is told apart with why. A table model is read once, however many tables
// show it; a table that shows a model held elsewhere in the part, which the office's import reads
// as an empty sheet, refuses the document when that model holds anything. A table is as large as
// what it holds: a larger size declared for it changes nothing.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/iwork/numbers09_document.h"

namespace brivane {

class IworkPackage;

class Numbers09Reader {
 public:
  // stop: called often while reading (every few thousand elements); it throws to end the reading.
  using StopCheck = std::function<void()>;

  // Nothing when the package holds no part of the '09 generation. Throws IworkError: damaged
  // when the part cannot be read or contradicts itself, unsupported when it is no Numbers
  // document or too large, lost_in_import when a table shows a model held elsewhere.
  static std::optional<Numbers09Document> read(const IworkPackage& package,
                                               const StopCheck& stop = {});
  // The XML part's text.
  static Numbers09Document read_xml(std::string_view xml, const StopCheck& stop = {});
};

}  // namespace brivane
