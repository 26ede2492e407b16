#pragma once
// ZipArchive: the entries of a zip archive (a document file, or a zip inside one), read through
// libzip. Every read is bounded: an entry whose declared size passes the caller's limit is
// refused before anything is allocated for it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace brivane {

class ZipArchive {
 public:
  // Throw IworkError (damaged) when the bytes are no readable zip archive.
  static ZipArchive open_file(const std::string& path);
  static ZipArchive from_bytes(std::string bytes);
  ~ZipArchive();
  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;

  const std::vector<std::string>& names() const { return names_; }
  bool contains(const std::string& name) const;
  // The entry's content. Throws IworkError: damaged when it is missing, fails its check or
  // inflates to other than its declared size; unsupported when it is encrypted or larger than
  // limit bytes.
  std::string read(const std::string& name, std::size_t limit) const;

 private:
  struct Handle;
  explicit ZipArchive(std::unique_ptr<Handle> handle);

  std::unique_ptr<Handle> handle_;
  std::vector<std::string> names_;
};

}  // namespace brivane
