/*
 * Both directions work on whole blocks in memory. Packing is a single call into a buffer sized for
 * the worst case; unpacking cannot know the size beforehand, so it inflates chunk by chunk and
 * measures the total against the limit as it goes.
 */
#include "engine/io/compress.h"

#include <zlib.h>

#include <algorithm>

#include "engine/base/format.h"

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> packed(size);
  // With a buffer of compressBound bytes this cannot run out of room; only a bad level could fail.
  if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                std::clamp(level, 0, 9)) != Z_OK) {
    // A zlib stream has a header and a checksum even for empty input, so an empty result can only
    // mean failure.
    return {};
  }
  packed.resize(size);
  return packed;
}

IoResult<std::vector<std::uint8_t>> ZlibDecompress(std::span<const std::uint8_t> bytes, std::size_t limit) {
  using Result = IoResult<std::vector<std::uint8_t>>;
  // Zeroed allocator fields make zlib use its own allocation functions.
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Result::Fail("cannot start unpacking");
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());

  std::vector<std::uint8_t> unpacked;
  std::uint8_t chunk[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    const std::size_t produced = sizeof chunk - stream.avail_out;
    // Checked before the chunk is appended, so `unpacked` never passes the limit. With a limit of
    // 20000, a first full chunk gives 16384 and is kept; a second would give 32768 and is refused.
    if (unpacked.size() + produced > limit) {
      inflateEnd(&stream);
      return Result::Fail(Format("packed data unpacks to more than {} bytes", limit));
    }
    unpacked.insert(unpacked.end(), chunk, chunk + produced);
    if (status == Z_OK && produced == 0 && stream.avail_in == 0) {
      status = Z_BUF_ERROR;  // the input ran out before the stream ended
    }
  }
  const bool trailing = status == Z_STREAM_END && stream.avail_in > 0;
  inflateEnd(&stream);
  if (status == Z_BUF_ERROR) return Result::Fail("packed data is cut off");
  if (status != Z_STREAM_END) return Result::Fail("packed data is damaged");
  if (trailing) return Result::Fail("packed data has bytes after its end");
  return unpacked;
}
