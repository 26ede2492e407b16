#include "platform/iwork/zip_archive.h"

#include <zip.h>

#include <algorithm>

#include "platform/iwork/iwork_error.h"

namespace brivane {

struct ZipArchive::Handle {
  zip_t* zip = nullptr;
  // An archive in memory: libzip reads the bytes in place, so they live as long as the handle.
  std::string bytes;
  ~Handle() {
    if (zip) zip_discard(zip);
  }
};

namespace {

std::string zip_problem(zip_error_t& error) {
  const std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {
  const auto count = zip_get_num_entries(handle_->zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (const char* name = zip_get_name(handle_->zip, static_cast<zip_uint64_t>(i), 0)) {
      names_.emplace_back(name);
    }
  }
}

ZipArchive::~ZipArchive() = default;
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;

ZipArchive ZipArchive::open_file(const std::string& path) {
  int code = 0;
  // The consistency check compares the central directory with the local headers, which catches
  // truncated and overwritten archives at once.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    throw IworkError::damaged("its zip archive cannot be read (" + zip_problem(error) + ")");
  }
  auto handle = std::make_unique<Handle>();
  handle->zip = zip;
  return ZipArchive(std::move(handle));
}

ZipArchive ZipArchive::from_bytes(std::string bytes) {
  auto handle = std::make_unique<Handle>();
  handle->bytes = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source =
      zip_source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
  if (source) {
    handle->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!handle->zip) zip_source_free(source);
  }
  if (!handle->zip) {
    throw IworkError::damaged("an archive inside it cannot be read (" + zip_problem(error) + ")");
  }
  zip_error_fini(&error);
  return ZipArchive(std::move(handle));
}

bool ZipArchive::contains(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::string ZipArchive::read(const std::string& name, std::size_t limit) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(handle_->zip, name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw IworkError::damaged("its part " + name + " is missing");
  }
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    throw IworkError::unsupported("its part " + name + " is encrypted");
  }
  if (stat.size > limit) {
    throw IworkError::unsupported("its part " + name + " is larger than " +
                                  std::to_string(limit >> 20) + " MB");
  }
  zip_file_t* file = zip_fopen(handle_->zip, name.c_str(), 0);
  if (!file) throw IworkError::damaged("its part " + name + " cannot be read");
  // The content grows with what the entry really yields, never with what it declares: an
  // entry that claims more than its data holds costs no more than its data.
  std::string content;
  char buffer[64 * 1024];
  bool failed = false;
  for (;;) {
    const auto got = zip_fread(file, buffer, sizeof buffer);
    if (got < 0) failed = true;
    if (got <= 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > stat.size) {
      failed = true;
      break;
    }
  }
  zip_fclose(file);
  if (failed || content.size() != stat.size) {
    throw IworkError::damaged("its part " + name + " is damaged");
  }
  return content;
}

}  // namespace brivane
