#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/io_result.h"

// Base64 with the standard alphabet and "=" padding, as saves travel through the clipboard.

std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Spaces and line breaks are skipped, since pasted text often has them; missing padding is forgiven.
// Any other character outside the alphabet, padding in the middle or a lone trailing character is an
// error.
IoResult<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
