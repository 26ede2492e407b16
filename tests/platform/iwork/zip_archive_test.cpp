// Zip archives that lie: an entry that declares more than its data holds is refused without
// making room for what it declares; a file cut short is no archive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "iwa_writer.h"
#include "platform/iwork/iwork_error.h"
#include "platform/iwork/zip_archive.h"
#include "support/temp_dir.h"

namespace brivane {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the uncompressed size the local and the central header declare for the archive's one
// entry.
std::string with_declared_size(std::string zip, std::uint32_t size) {
  const auto local = zip.find("PK\x03\x04");
  const auto central = zip.find("PK\x01\x02");
  zip.replace(local + 22, 4, testing::little_endian(size, 4));
  zip.replace(central + 24, 4, testing::little_endian(size, 4));
  return zip;
}

TEST(ZipArchive, RefusesWhatItsHeadersMakeUp) {
  testing::TempDir dir;
  const auto zip = dir / "a.zip";
  dir.write("part.txt", std::string(5000, 'x'));
  const auto command = "cd '" + dir.path() + "' && zip -q -0 a.zip part.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const auto bytes = read_file(zip);
  EXPECT_EQ(ZipArchive::from_bytes(bytes).read("part.txt", 1 << 20), std::string(5000, 'x'));

  for (const std::uint32_t declared : {100'000'000u, 0x80000000u}) {
    try {
      ZipArchive::from_bytes(with_declared_size(bytes, declared)).read("part.txt", 256u << 20);
      ADD_FAILURE() << declared << " bytes declared were believed";
    } catch (const IworkError&) {
      // refused, as either damaged or too large
    }
  }
  try {
    ZipArchive::from_bytes(bytes.substr(0, bytes.size() / 2));
    ADD_FAILURE() << "half an archive opened";
  } catch (const IworkError& error) {
    EXPECT_TRUE(error.is_damaged());
  }
}

}  // namespace
}  // namespace brivane
