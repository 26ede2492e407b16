/*
 * Finds the entries of a zip archive through the directory at its end and unpacks one entry per
 * request. Both factories set the source first, then size_, then call read_directory, which fills
 * entries_; name lookups afterwards use that list alone. Reading content goes back to the archive
 * through read_at, which checks the range against size_ and hides whether the bytes come from a
 * stream or a string. A damaged directory fails at opening, a damaged entry only when it is read.
 */
#include "platform/office/zip_reader.h"

#include <algorithm>

#include "platform/office/inflated_data.h"
#include "platform/runtime/error.h"

namespace brivane {

namespace {

constexpr std::uint32_t end_signature = 0x06054b50;
constexpr std::uint32_t directory_signature = 0x02014b50;
constexpr std::uint32_t local_signature = 0x04034b50;
constexpr std::size_t end_record_size = 22;
constexpr std::size_t longest_comment = 0xffff;
constexpr std::uint16_t deflated = 8;

[[noreturn]] void not_a_zip(const std::string& why) {
  throw Error("not a readable zip archive: " + why);
}

// Assembles a little-endian integer of at most 4 bytes: 50 4b 05 06 gives 0x06054b50. The bytes go
// through unsigned char because a negative char would sign-extend over the higher bits.
std::uint32_t number(const std::string& bytes, std::size_t at, std::size_t width) {
  if (at + width > bytes.size()) not_a_zip("a record is cut short");
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

ZipReader ZipReader::open_file(const std::string& path) {
  ZipReader reader;
  // Copies of the reader share this stream and its read position.
  reader.file_ = std::make_shared<std::ifstream>(path, std::ios::binary);
  if (!*reader.file_) throw Error("cannot read " + path);
  reader.file_->seekg(0, std::ios::end);
  reader.size_ = static_cast<std::uint64_t>(reader.file_->tellg());
  reader.read_directory();
  return reader;
}

ZipReader ZipReader::from_bytes(std::string bytes) {
  ZipReader reader;
  reader.bytes_ = std::move(bytes);
  reader.size_ = reader.bytes_.size();
  reader.read_directory();
  return reader;
}

std::string ZipReader::read_at(std::uint64_t offset, std::size_t length) const {
  // Subtracting instead of adding offset and length keeps the test free of overflow: with size_
  // 100, offset 90 and length 20, 20 > 10 is refused.
  if (offset > size_ || length > size_ - offset) not_a_zip("it is cut short");
  if (!file_) return bytes_.substr(offset, length);
  std::string out(length, '\0');
  // An earlier read that came up short leaves the stream failed, and seekg would then not move it.
  file_->clear();
  file_->seekg(static_cast<std::streamoff>(offset));
  file_->read(out.data(), static_cast<std::streamsize>(length));
  if (file_->gcount() != static_cast<std::streamsize>(length)) not_a_zip("it could not be read");
  return out;
}

void ZipReader::read_directory() {
  if (size_ < end_record_size) not_a_zip("it is too short");
  // The end record is followed by a comment of up to 65535 bytes, so it must start within the last
  // 65557 bytes.
  const auto tail_length = std::min<std::uint64_t>(size_, end_record_size + longest_comment);
  const auto tail = read_at(size_ - tail_length, tail_length);
  std::size_t end = std::string::npos;
  // Searches backwards, so the match nearest the end wins. The decrement sits in the condition
  // because at is unsigned: a 22-byte tail starts at 1 and tests just position 0.
  for (std::size_t at = tail.size() - end_record_size + 1; at-- > 0;) {
    if (number(tail, at, 4) == end_signature) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos) not_a_zip("it has no directory");
  const auto count = number(tail, end + 10, 2);
  const auto directory_size = number(tail, end + 12, 4);
  const auto directory_offset = number(tail, end + 16, 4);
  // Zip64 archives put these all-ones values here and keep the real numbers in another record.
  if (count == 0xffff || directory_offset == 0xffffffff) not_a_zip("it is a zip64 archive");
  const auto directory = read_at(directory_offset, directory_size);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (number(directory, at, 4) != directory_signature) not_a_zip("its directory is damaged");
    Entry entry;
    entry.flags = static_cast<std::uint16_t>(number(directory, at + 8, 2));
    entry.method = static_cast<std::uint16_t>(number(directory, at + 10, 2));
    entry.compressed_size = number(directory, at + 20, 4);
    entry.size = number(directory, at + 24, 4);
    const auto name_length = number(directory, at + 28, 2);
    const auto extra_length = number(directory, at + 30, 2);
    const auto comment_length = number(directory, at + 32, 2);
    entry.local_offset = number(directory, at + 42, 4);
    // Checked explicitly because substr would silently shorten a name that runs past the end.
    if (at + 46 + name_length > directory.size()) not_a_zip("its directory is damaged");
    entry.name = directory.substr(at + 46, name_length);
    // The three variable parts follow the 46 fixed bytes: a name of 8 with no extra field or
    // comment moves on by 54.
    at += 46 + name_length + extra_length + comment_length;
    entries_.push_back(std::move(entry));
  }
}

std::vector<std::string> ZipReader::names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& entry : entries_) names.push_back(entry.name);
  return names;
}

bool ZipReader::contains(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return entry.name == name; });
}

// With duplicate names the first in directory order is returned. The reference points into
// entries_.
const ZipReader::Entry& ZipReader::entry(const std::string& name) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.name == name; });
  if (found == entries_.end()) throw Error("the archive holds no " + name);
  return *found;
}

std::string ZipReader::read(const std::string& name, std::size_t limit) const {
  const auto& found = entry(name);
  if (found.flags & 1) throw Error(name + " is encrypted");
  // Tests the size the directory declares, before any of the entry's data is loaded.
  if (found.size > limit) throw Error(name + " is larger than allowed");
  const auto header = read_at(found.local_offset, 30);
  if (number(header, 0, 4) != local_signature) not_a_zip("an entry is damaged");
  // The name and extra lengths come from the local header, since its extra field may differ from
  // the directory's. At local offset 100 with lengths 8 and 0, data starts at 138.
  const auto data_offset = found.local_offset + 30 + number(header, 26, 2) + number(header, 28, 2);
  const auto data = read_at(data_offset, found.compressed_size);
  if (found.method == 0) {
    if (found.compressed_size != found.size) not_a_zip("an entry is damaged");
    return data;
  }
  if (found.method != deflated) throw Error(name + " is compressed in an unknown way");
  auto content = inflated_data(data, DeflateWrapping::raw, found.size);
  // The directory's size is the reference, so content of another length counts as damage.
  if (content.size() != found.size) not_a_zip("an entry is damaged");
  return content;
}

}  // namespace brivane
