#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/endpoint.h"
#include "engine/net/udp_socket.h"
#include "net/transport/rudp_connection.h"

// The game's end of a RUDP link: a connection that owns a UDP socket towards one address and port.
// Datagrams that the networking step reads for it wait in a queue until the next incoming tick feeds
// them in, so that everything the link does happens inside the ticks.
class rudp_client_connection : public rudp_connection {
 public:
  using rudp_connection::rudp_connection;

  // Opens the socket, sets the link up and queues the handshake, which leaves at the first outgoing
  // tick. An address that is not a numeric IPv4 or IPv6 text ends the link at once with an error.
  void fn_connect(const std::string& address, int port, bool nodelay, int interval = 10, int fast_resend = 0,
                  bool congestion_window = true, int send_window = 32, int receive_window = 128,
                  std::uint32_t timeOut = 10000, std::uint32_t dead_link = 20);
  // Queues one received datagram, the slice's bytes.
  void fn_push_socket_data(const rudp_buffer_slice& slice);
  // Feeds the queued datagrams in, oldest first, and empties the queue.
  void fn_raw_receive();
  void fn_raw_send(std::span<const std::uint8_t> datagram) override;
  void fn_dispose() override;

  std::optional<UdpSocket> socket;
  std::optional<NetEndpoint> peer;
  // Received datagrams as byte blocks (s32 length, bytes), rewound every tick.
  NetBuffer socket_data_buffer{rudp_mtu_def_u32 * 10};
  NetBuffer raw_receive_buffer{rudp_mtu_def_u32, false};
  std::string ip_url;
  int port = 0;
  bool disposed = false;
  // Bytes of datagrams queued within one tick beyond which further ones are dropped, as a full socket
  // would drop them.
  static constexpr std::size_t kMaxQueuedBytes = 4 << 20;
};

// Makes a fresh client connection for each connect, tracks whether the link is up, and forwards sends,
// disconnects and ticks.
class rudp_client {
 public:
  rudp_client(std::function<void()> connected, std::function<void(const rudp_buffer_slice&, int)> data,
              std::function<void()> disconnected, std::function<void(int, const std::string&)> error,
              rudp_clock clock = rudp_system_clock());

  void fn_connect(const std::string& address, int port, bool nodelay, int interval = 10, int fast_resend = 0,
                  bool congestion_window = true, int send_window = 32, int receive_window = 128,
                  std::uint32_t timeOut = 10000, std::uint32_t dead_link = 20);
  // Only while the link is up; otherwise the message is dropped.
  void fn_send(const rudp_buffer_slice& slice, int channel);
  // Ends a link that is up or still waiting for the peer's handshake.
  void fn_disconnect();
  void fn_tick_incoming();
  void fn_tick_outgoing();
  std::unique_ptr<rudp_client_connection> fn_create_connection();

  std::function<void()> on_connected;
  std::function<void(const rudp_buffer_slice&, int)> on_data;
  std::function<void()> on_disconnected;
  std::function<void(int, const std::string&)> on_error;
  std::unique_ptr<rudp_client_connection> connection;
  bool connected = false;
  rudp_clock clock;

 private:
  // A connection replaced from inside one of its own callbacks lives on until the next tick.
  std::unique_ptr<rudp_client_connection> retired_;
};
