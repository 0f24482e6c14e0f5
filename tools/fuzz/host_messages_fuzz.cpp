// The game messages as the host of a room hears them from its partner.

#include "game_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzGameMessages(true, data, size);
}
