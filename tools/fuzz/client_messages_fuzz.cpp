// The game messages as the partner hears them from its host.

#include "game_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzGameMessages(false, data, size);
}
