// Feeds one reliable-UDP link arbitrary datagrams, with its clock moved by the input, and checks that
// nothing it does reads or writes out of bounds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/transport/rudp_connection.h"

namespace {

std::uint64_t now = 0;

class FuzzLink : public rudp_connection {
 public:
  FuzzLink() : rudp_connection([] { return now; }) {}
  void fn_raw_send(std::span<const std::uint8_t>) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  now = 0;
  FuzzLink link;
  const bool large = size > 0 && (data[0] & 1);
  link.fn_setup_rudp(true, 10, 2, false, 4096, large ? 4096 : 128, 10000, 40);
  link.fn_send_handshake();
  link.on_data_callback = [&link](const rudp_buffer_slice& slice, int channel) {
    if (slice.count > 0 && slice.Bytes()[0] == 0x7F) link.fn_send_data(slice, channel == 1 ? 1 : 2);
  };
  NetBuffer datagram(1200, false);
  // Each piece: a length byte pair, a clock step, then that many bytes of datagram.
  std::size_t at = 1;
  while (at + 3 <= size) {
    const std::size_t length = (data[at] | data[at + 1] << 8) % 1201;
    now += static_cast<std::uint64_t>(data[at + 2]) * 1000;
    at += 3;
    const std::size_t take = length < size - at ? length : size - at;
    datagram.Resize(take);
    for (std::size_t i = 0; i < take; ++i) datagram.Data()[i] = data[at + i];
    at += take;
    link.fn_raw_input(datagram, take);
    link.fn_tick_incoming();
    link.fn_tick_outgoing();
  }
  link.fn_dispose();
  return 0;
}
