#pragma once
// ZipReader: the entries of a zip archive, read in place (a file on disk, or bytes in memory for a
// zip inside a zip). Enough of the format for document packages: stored and deflated entries,
// no encryption, no archives beyond 4 GB.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace brivane {

class ZipReader {
 public:
  // Throw Error when the archive cannot be read or is not a zip archive.
  static ZipReader open_file(const std::string& path);
  static ZipReader from_bytes(std::string bytes);

  std::vector<std::string> names() const;
  bool contains(const std::string& name) const;
  // The entry's content. Throws Error when it is missing, damaged, encrypted or larger than
  // limit bytes.
  std::string read(const std::string& name, std::size_t limit) const;

 private:
  struct Entry {
    std::string name;
    std::uint64_t local_offset = 0;
    std::uint64_t compressed_size = 0;
    std::uint64_t size = 0;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
  };

  ZipReader() = default;
  // Exactly length bytes from offset; throws Error when they are not there.
  std::string read_at(std::uint64_t offset, std::size_t length) const;
  void read_directory();
  const Entry& entry(const std::string& name) const;

  std::shared_ptr<std::ifstream> file_;  // empty for an archive in memory
  std::string bytes_;
  std::uint64_t size_ = 0;
  std::vector<Entry> entries_;
};

}  // namespace brivane
