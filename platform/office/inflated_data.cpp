#include "platform/office/inflated_data.h"

#include <zlib.h>

#include <algorithm>

#include "platform/runtime/error.h"

namespace brivane {

std::string inflated_data(std::string_view compressed, DeflateWrapping wrapping,
                          std::size_t limit) {
  z_stream stream{};
  const int window = wrapping == DeflateWrapping::raw ? -MAX_WBITS : 16 + MAX_WBITS;
  if (inflateInit2(&stream, window) != Z_OK) throw Error("zlib could not start");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[64 * 1024];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    const auto produced = sizeof buffer - stream.avail_out;
    if (out.size() + produced > limit)
      status = Z_MEM_ERROR;
    else
      out.append(buffer, produced);
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (status == Z_MEM_ERROR) throw Error("compressed data is larger than allowed");
  if (status != Z_STREAM_END) throw Error("compressed data is damaged");
  return out;
}

}  // namespace brivane
