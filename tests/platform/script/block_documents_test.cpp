#include "platform/script/block_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script/script_parser.h"

namespace brivane {
namespace {

std::string lines(const std::vector<std::string>& commands) {
  std::string text = "tell application \"Pages.app\"\n";
  for (const auto& command : commands) text += "  " + command + "\n";
  return text + "end tell\n";
}

TEST(BlockDocuments, CutsABlockAtItsOpensAndSharesOnlyDocumentsThatStandAlone) {
  const std::string open = "open POSIX file \"/a.pages\"";
  const std::string export_line = "export document 1 to POSIX file \"/a.pdf\" as PDF";
  const std::string close = "close document 1";
  struct Case {
    std::vector<std::string> commands;
    std::string shape;  // head | documents | tail, as statement ranges
    bool shareable;
  };
  const std::vector<Case> cases{
      {{"activate", open, export_line, close, open, close, "quit"}, "0-1|1-4,4-6|6-7", true},
      {{open, export_line, close}, "0-0|0-3|3-3", true},
      {{"activate", "quit"}, "0-2||2-2", false},
      // A document without its close, a quit between documents, a line before any open.
      {{open, export_line, "quit"}, "0-0|0-2|2-3", false},
      {{open, close, "quit", open, close}, "0-0|0-3,3-5|5-5", false},
      {{export_line, open, close}, "0-1|1-3|3-3", false},
  };
  for (const auto& c : cases) {
    const auto blocks = ScriptParser().parse(lines(c.commands));
    ASSERT_EQ(blocks.size(), 1u);
    const BlockDocuments documents(blocks[0]);
    const auto range = [](const BlockDocuments::Range& r) {
      return std::to_string(r.begin) + "-" + std::to_string(r.end);
    };
    std::string shape = range(documents.head()) + "|";
    for (std::size_t k = 0; k < documents.documents().size(); ++k) {
      shape += (k ? "," : "") + range(documents.documents()[k]);
      EXPECT_EQ(documents.path(k), "/a.pages");
    }
    shape += "|" + range(documents.tail());
    EXPECT_EQ(shape, c.shape) << c.commands.size();
    EXPECT_EQ(documents.is_shareable(), c.shareable) << shape;
  }
}

}  // namespace
}  // namespace brivane
