// Object streams that lie about their lengths are refused as damaged, without allocating what
// they declare; a stream beyond the caller's limit is refused as too large.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "iwa_writer.h"
#include "platform/iwork/iwa_stream.h"
#include "platform/iwork/iwork_error.h"

namespace brivane {
namespace {

using namespace testing;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}

TEST(IwaStream, ReadsObjectsAndRefusesEveryLie) {
  const auto stream = uncompressed_stream({{7, 6001, field(8, "T")}, {9, 2, field(1, "S")}});
  // The objects are views into the uncompressed stream, which is kept while they are looked at.
  const auto whole = iwa_uncompress(framed(stream), 1 << 20);
  const auto objects = iwa_objects(whole);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[1].identifier, 9u);
  EXPECT_EQ(objects[1].type, 2u);
  EXPECT_EQ(objects[1].message, field(1, "S"));

  const auto good = framed(stream);
  auto longer_block = good;
  longer_block[4] = static_cast<char>(longer_block[4] + 1);  // the block's own length, one more
  struct Case {
    std::string what;
    std::string framed;
  };
  const std::vector<Case> compressed{
      {"a chunk longer than the stream", good.substr(0, good.size() - 1)},
      {"a chunk that does not start with zero", bytes({1}) + good.substr(1)},
      {"a block whose length is wrong", longer_block},
      // A block that says it holds 2 GB: refused without allocating them.
      {"a 2-GB declared length",
       bytes({0, 7, 0, 0}) + varint(std::uint64_t{2} << 30) + bytes({0, 'a', 'b'})},
  };
  for (const auto& c : compressed) {
    try {
      iwa_uncompress(c.framed, 1 << 20);
      ADD_FAILURE() << c.what;
    } catch (const IworkError& error) {
      EXPECT_TRUE(error.is_damaged()) << c.what;
    }
  }
  const std::vector<Case> uncompressed{
      {"a varint past the end", bytes({0xff, 0xff})},
      {"a record longer than the stream", varint(200) + field(1, std::uint64_t{1})},
      {"a message longer than the stream",
       [] {
         const auto whole = uncompressed_stream({{1, 1, "xy"}});
         return whole.substr(0, whole.size() - 1);
       }()},
      {"a message of 2 GB",
       [] {
         const auto info = field(1, std::uint64_t{1}) +
                           field(2, field(1, std::uint64_t{1}) + field(3, std::uint64_t{1} << 31));
         return varint(info.size()) + info;
       }()},
  };
  for (const auto& c : uncompressed) {
    try {
      iwa_objects(c.framed);
      ADD_FAILURE() << c.what;
    } catch (const IworkError& error) {
      EXPECT_TRUE(error.is_damaged()) << c.what;
    }
  }
  try {
    iwa_uncompress(good, stream.size() - 1);
    ADD_FAILURE() << "beyond the limit";
  } catch (const IworkError& error) {
    EXPECT_FALSE(error.is_damaged());
  }
}

}  // namespace
}  // namespace brivane
