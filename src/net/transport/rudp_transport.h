#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "net/transport/rudp_client.h"

// The ten callback slots that the reliable-UDP transport and the relay client share. The server slots
// are the relay client's own; the transport raises only the client ones.
struct transport_base {
  std::function<void()> on_client_connected_callback;
  std::function<void(const rudp_buffer_slice&, int channel)> on_client_data_received_callback;
  std::function<void(const rudp_buffer_slice&, int channel)> on_client_data_sent_callback;
  std::function<void(int code, const std::string& text)> on_client_error_callback;
  std::function<void()> on_client_disconnected_callback;
  std::function<void(int member)> on_server_connected_callback;
  std::function<void(int member, const rudp_buffer_slice&, int channel)> on_server_data_received_callback;
  std::function<void(int member, const rudp_buffer_slice&, int channel)> on_server_data_sent_callback;
  std::function<void(int member, int code, const std::string& text)> on_server_error_callback;
  std::function<void(int member)> on_server_disconnected_callback;
};

inline constexpr int transport_channel_reliable = 0;
inline constexpr int transport_channel_unreliable = 1;

constexpr int rudp_from_rudp_channel(int channel) { return channel == rudp_channel_reliable ? 0 : 1; }
constexpr int rudp_to_rudp_channel(int channel) {
  return channel == 0 ? rudp_channel_reliable : rudp_channel_unreliable;
}
constexpr int rudp_to_transport_error_code(int code) { return code == 0 ? 0 : code + 1; }

// The client transport with this game's settings: no-delay, a 10 ms interval, fast resend after two
// skipped acknowledgements, no congestion window, windows of 4096 segments, 10 s of silence and 40
// transmissions of one segment before the link ends.
class rudp_transport : public transport_base {
 public:
  explicit rudp_transport(rudp_clock clock = rudp_system_clock());

  void fn_client_connect(const std::string& address);
  void fn_client_send(const rudp_buffer_slice& slice, int channel);
  void fn_client_disconnect();
  // Feeds the queued datagrams in and reads what arrived; at the start of every frame.
  void fn_client_early_update();
  // Flushes acknowledgements, retransmissions and queued segments; at the end of every frame.
  void fn_client_late_update();
  // 298449 for the reliable channel, 1199 for the unreliable one.
  std::size_t fn_get_max_packet_size(int channel = 0) const;

  int port = 7777;
  bool nodelay = true;
  int interval = 10;
  std::uint32_t time_out = 10000;
  int fast_resend = 2;
  bool congestion_window = false;
  int send_window_size = 4096;
  int receive_window_size = 4096;
  std::uint32_t max_retransmit = rudp_deadlink_u32 * 2;
  rudp_client client;
};

// Stores the four callbacks into the transport's client slots.
void rudp_sync_events(rudp_transport& transport, std::function<void()> connected,
                      std::function<void(const rudp_buffer_slice&, int)> data_received,
                      std::function<void()> disconnected, std::function<void(int, const std::string&)> error);
