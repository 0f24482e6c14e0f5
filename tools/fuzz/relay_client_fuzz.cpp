// Hands the game's relay client arbitrary relay messages and room lists, in each of its roles.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/transport/relay_transport.h"
#include "net/transport/room_api.h"

// Byte 0 sets up the client: bit 0 authenticates it, bit 1 creates a room, bit 2 joins one, and
// bit 3 turns the remaining bytes into a room list and ends the run there. Otherwise the rest is a
// list of messages, each behind a 16-bit length, low byte first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  relay_reset_globals();
  relay_global().relay_active_transport =
      std::make_unique<relay_transport>("123456", "127.0.0.1", 7777, 8080);
  relay_transport& relay = *relay_global().relay_active_transport;
  relay.connected_to_relay = true;
  relay.is_authenticated = data[0] & 1;
  relay_register_data_recv_events([](int, const rudp_buffer_slice& slice, int) { (void)slice.Bytes(); });
  if (data[0] & 2) relay_create_room(true, "A", [](bool, std::int32_t) {});
  if (data[0] & 4) relay_join_room("ABCDE", [](bool, std::int32_t) {});
  if (data[0] & 8) {
    relay_read_room_list_from_json(relay.relay_server_list,
                                   std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    relay_get_current_room();
    return 0;
  }
  NetBuffer message(0);
  std::size_t at = 1;
  while (at + 2 <= size) {
    const std::size_t length = data[at] | data[at + 1] << 8;
    at += 2;
    // A length past the end is cut to what is left: 5 with 3 bytes remaining gives 3.
    const std::size_t take = length < size - at ? length : size - at;
    message.Resize(take);
    for (std::size_t i = 0; i < take; ++i) message.Data()[i] = data[at + i];
    at += take;
    relay.fn_on_data(rudp_buffer_slice(message, 0, take), 0);
    // Earlier messages decide whether the client is in a room, so sending runs from states they
    // produced.
    if (relay_is_in_room()) relay_send_buffer(true, rudp_buffer_slice(message, 0, take));
  }
  relay_reset_globals();
  return 0;
}
