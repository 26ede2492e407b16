#include "platform/script/block_documents.h"

#include <algorithm>

namespace brivane {

namespace {

using Kind = ScriptStatement::Kind;

bool is_about_a_document(Kind kind) {
  return kind == Kind::open || kind == Kind::save || kind == Kind::export_document ||
         kind == Kind::close;
}

}  // namespace

BlockDocuments::BlockDocuments(const TellBlock& block) : block_(block) {
  const auto& statements = block.statements;
  const auto count = statements.size();
  std::vector<std::size_t> opens;
  for (std::size_t i = 0; i < count; ++i) {
    if (statements[i].kind == Kind::open) opens.push_back(i);
  }
  const auto first_open = opens.empty() ? count : opens.front();
  head_ = {0, first_open};
  // The tail: what follows the last line about a document.
  auto tail_begin = count;
  while (tail_begin > first_open && !is_about_a_document(statements[tail_begin - 1].kind)) {
    --tail_begin;
  }
  tail_ = {tail_begin, count};
  for (std::size_t k = 0; k < opens.size(); ++k) {
    const auto end = k + 1 < opens.size() ? opens[k + 1] : tail_begin;
    documents_.push_back({opens[k], end});
  }

  const auto only = [&](const Range& range, auto allowed) {
    return std::all_of(statements.begin() + static_cast<std::ptrdiff_t>(range.begin),
                       statements.begin() + static_cast<std::ptrdiff_t>(range.end),
                       [&](const ScriptStatement& statement) { return allowed(statement.kind); });
  };
  shareable_ = only(head_, [](Kind kind) { return kind == Kind::activate; }) &&
               only(tail_, [](Kind kind) { return kind == Kind::activate || kind == Kind::quit; });
  for (const auto& document : documents_) {
    const auto last = document.end - 1;
    shareable_ = shareable_ && last > document.begin && statements[last].kind == Kind::close &&
                 only({document.begin + 1, last}, [](Kind kind) {
                   return kind == Kind::save || kind == Kind::export_document;
                 });
  }
}

const std::string& BlockDocuments::path(std::size_t document) const {
  return block_.statements[documents_.at(document).begin].path;
}

}  // namespace brivane
