#pragma once
// BlockDocuments: a tell block cut at its documents. Each "open" starts a document, which runs
// up to the next "open"; the lines before the first "open" are the head, the lines after the
// last document's "close" that are not about a document (quit, activate) are the tail. Running
// head, documents and tail in order is running the block. A block is shareable when its
// documents may run in any order on several applications at once: every document is an "open",
// then only saves and exports of it, then its "close"; the head only activates, the tail only
// quits or activates.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/script/tell_block.h"

namespace brivane {

class BlockDocuments {
 public:
  // Statements [begin, end) of the block.
  struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
  };

  explicit BlockDocuments(const TellBlock& block);

  const Range& head() const { return head_; }
  const std::vector<Range>& documents() const { return documents_; }
  const Range& tail() const { return tail_; }
  // The path the document's "open" names.
  const std::string& path(std::size_t document) const;
  bool is_shareable() const { return shareable_; }

 private:
  const TellBlock& block_;
  Range head_;
  std::vector<Range> documents_;
  Range tail_;
  bool shareable_ = true;
};

}  // namespace brivane
