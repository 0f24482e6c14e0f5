#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/io_result.h"

// zlib streams, as save chunks store them. Unpacking takes a ceiling on the size it may produce, so a
// small file that unpacks to gigabytes is refused instead of eating the memory.

inline constexpr std::size_t kDefaultUnpackLimit = 256u << 20;

std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes, int level = 6);
// Fails on damaged or cut-off data, on bytes after the stream's end and when the result would pass
// `limit` bytes.
IoResult<std::vector<std::uint8_t>> ZlibDecompress(std::span<const std::uint8_t> bytes,
                                                   std::size_t limit = kDefaultUnpackLimit);
