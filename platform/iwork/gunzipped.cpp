#include "platform/iwork/gunzipped.h"

#include <zlib.h>

#include "platform/iwork/iwork_error.h"

namespace brivane {

std::string gunzipped(std::string_view compressed, std::size_t limit) {
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    throw IworkError::unsupported("zlib could not start");
  }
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
  if (status == Z_MEM_ERROR) throw IworkError::unsupported("its XML part is too large");
  if (status != Z_STREAM_END) throw IworkError::damaged("its XML part is damaged");
  return out;
}

}  // namespace brivane
