/*
 * Moves whole files through C stdio in binary mode, so bytes pass unchanged and the encoding
 * argument has no effect. Failures end in fail, which turns the current errno into an io Error
 * naming the path.
 */
#include "lib/qv-managednsview/module/qv_file_helper_module.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/runtime/error.h"
#include "platform/runtime/text_forms.h"

namespace brivane {
namespace {

[[noreturn]] void fail(const std::string& path) {
  throw Error(std::string(std::strerror(errno)) + " - " + path, Error::Kind::io);
}

}  // namespace

std::string QVFileHelperModule::read_file(const std::string& path, const std::string&) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
  if (!file) fail(path);
  std::string content;
  char buffer[65536];
  // fread gives 0 both at the end and on an error, so ferror has to tell them apart after the
  // loop.
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get()))
    content.append(buffer, n);
  if (std::ferror(file.get())) fail(path);  // a folder opens but cannot be read
  return content;
}

void QVFileHelperModule::write_to_file(const std::string& path, const Value& content,
                                       const std::string&) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) fail(path);
  const std::string text = to_s(content);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose flushes what is still buffered, so a write error may show only here. It stands first in
  // the test so that the file is closed even after a short write.
  if (std::fclose(file) != 0 || !written) fail(path);
}

}  // namespace brivane
