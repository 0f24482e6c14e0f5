#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "net/transport/net_buffer.h"
#include "net/transport/net_utilities.h"
#include "net/transport/rudp.h"

// A RUDP connection: one control block with two channels and a small handshake on top. Every datagram
// starts with a channel byte; reliable messages carry a header byte (handshake, ping, data,
// disconnect). The link goes from connected to authenticated when the peer's handshake arrives, and to
// disconnected on silence, a dead link, a choked queue, a protocol fault or a request. Each such end is
// reported through the error callback before the disconnected callback runs. The socket belongs to the
// class that derives from this one and supplies fn_raw_send.

inline constexpr std::uint8_t rudp_header_handshake = 1;
inline constexpr std::uint8_t rudp_header_ping = 2;
inline constexpr std::uint8_t rudp_header_data = 3;
inline constexpr std::uint8_t rudp_header_disconnect = 4;
inline constexpr std::uint8_t rudp_channel_reliable = 1;
inline constexpr std::uint8_t rudp_channel_unreliable = 2;
inline constexpr int rudp_state_connected = 0;
inline constexpr int rudp_state_authenticated = 1;
inline constexpr int rudp_state_disconnected = 2;
inline constexpr int rudp_error_dns_resolve = 0;
inline constexpr int rudp_error_timeout = 1;
inline constexpr int rudp_error_congestion = 2;
inline constexpr int rudp_error_invalid_receive = 3;
inline constexpr int rudp_error_invalid_send = 4;
inline constexpr int rudp_error_connection_closed = 5;
inline constexpr int rudp_error_unexpected = 6;
inline constexpr std::uint32_t rudp_ping_interval = 1000;
inline constexpr std::uint32_t rudp_default_timeout = 10000;
inline constexpr std::size_t rudp_queue_disconnect_threshold = 10000;
inline constexpr std::size_t rudp_channel_header_size = 1;
inline constexpr std::size_t rudp_unreliable_max_message_size = rudp_mtu_def_u32 - rudp_channel_header_size;

// The largest reliable body for a receive window: 149224 for 128, 298449 for 255 and more.
constexpr std::size_t rudp_reliable_max_message_size(std::uint32_t receiveWindow) {
  const std::uint32_t window = receiveWindow < 255 ? receiveWindow : 255;
  return (rudp_mtu_def_u32 - rudp_overhead_s32 - 1) * (window - 1) - 1;
}

// Microseconds of a monotonic clock. Tests pass a clock of their own so that time is theirs to move.
using rudp_clock = std::function<std::uint64_t()>;
const rudp_clock& rudp_system_clock();

struct rudp_stop_watch {
  rudp_clock clock = rudp_system_clock();
  std::uint64_t create_time = 0;

  void fn_start() { create_time = clock(); }
  std::uint32_t fn_get_elapsed_milliseconds() const {
    return static_cast<std::uint32_t>((clock() - create_time) / 1000);
  }
};

class rudp_connection {
 public:
  explicit rudp_connection(rudp_clock clock = rudp_system_clock());
  virtual ~rudp_connection();
  rudp_connection(const rudp_connection&) = delete;
  rudp_connection& operator=(const rudp_connection&) = delete;

  void fn_setup_rudp(bool nodelay, int interval = 100, int fast_resend = 0, bool congestion_window = true,
                     int send_window = 32, int receive_window = 128, std::uint32_t time_out = 10000,
                     std::uint32_t dead_link = 20);
  // The checks and the reading of received messages; once a tick, after the tick's datagrams.
  void fn_tick_incoming();
  // Updates the control block, which flushes on its schedule.
  void fn_tick_outgoing();
  // One received datagram: the first `length` bytes of `datagram`.
  void fn_raw_input(NetBuffer& datagram, std::size_t length);
  // Channel 1 reliable, 2 unreliable; any other sends nothing.
  void fn_send_data(const rudp_buffer_slice& slice, int channel);
  void fn_send_handshake();
  void fn_send_ping();
  void fn_send_disconnect();
  void fn_disconnect();
  virtual void fn_dispose();
  // Sends one datagram; supplied by the class that owns the socket.
  virtual void fn_raw_send(std::span<const std::uint8_t> datagram) = 0;

  int state = rudp_state_disconnected;
  std::unique_ptr<rudp> rudp_instance;
  rudp_stop_watch ref_timer;
  std::uint32_t time_out = rudp_default_timeout;
  std::uint32_t last_receive_time_u32 = 0;
  std::uint32_t last_ping_time_u32 = 0;
  // Segments held in the control block's queues and buffers at which the link is declared choked.
  std::size_t queue_disconnect_threshold = rudp_queue_disconnect_threshold;
  // The largest reliable message (header byte and body) this link takes; set up from the receive window.
  std::size_t max_message_size = 0;
  // Grown to the largest message seen, never past max_message_size.
  std::vector<std::uint8_t> rudp_send_buffer;
  NetBuffer rudp_message_buffer;
  std::array<std::uint8_t, rudp_mtu_def_u32> raw_send_buffer{};

  std::function<void()> on_authenticated_callback;
  std::function<void(const rudp_buffer_slice&, int channel)> on_data_callback;
  std::function<void()> on_disconnected_callback;
  std::function<void(int code, const std::string& text)> on_error_callback;

 private:
  void TickConnected(std::uint32_t now);
  void TickAuthenticated(std::uint32_t now);
  void CommonChecks(std::uint32_t now);
  // The next whole reliable message into rudp_message_buffer; its size, or 0 when none.
  std::size_t ReadMessage();
  void SendReliable(std::uint8_t header, std::span<const std::uint8_t> body);
  void SendUnreliable(std::span<const std::uint8_t> body);
  void ReportError(int code, const std::string& text);
  void RawSendReliable(std::span<const std::uint8_t> payload);
  void Fail(const char* what);
};
