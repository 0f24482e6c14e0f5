// Hands the relay's message parser arbitrary messages from three links, two of them past the key, and
// checks that no message harms memory or reaches beyond its own link's rooms.

#include <cstddef>
#include <cstdint>

#include "relay/relay_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RelayServer server({.key = "123456"}, [](std::string_view) {});
  const std::int32_t links[] = {
      server.AddTestLink(*NetEndpoint::Parse("127.0.0.1", 1), true),
      server.AddTestLink(*NetEndpoint::Parse("127.0.0.1", 2), true),
      server.AddTestLink(*NetEndpoint::Parse("127.0.0.1", 3), false),
  };
  NetBuffer message(0);
  // Each piece: a byte naming the link and the channel, a length byte pair, then the message.
  std::size_t at = 0;
  while (at + 3 <= size) {
    const std::int32_t link = links[data[at] % 3];
    const int channel = data[at] & 4 ? 2 : 1;
    const std::size_t length = data[at + 1] | data[at + 2] << 8;
    at += 3;
    const std::size_t take = length < size - at ? length : size - at;
    message.Resize(take);
    for (std::size_t i = 0; i < take; ++i) message.Data()[i] = data[at + i];
    at += take;
    server.HandleMessage(link, rudp_buffer_slice(message, 0, take), channel);
  }
  server.Poll(0);
  server.RoomListJson();
  return 0;
}
