/*
 * Runs the game's end of a reliable-UDP link, from an address string to delivered messages. The
 * connection owns the socket and a queue of length-prefixed datagrams; the client around it builds
 * a new connection for each accepted connect and passes that connection's callbacks on to its own.
 * Pushed datagrams take effect in the next incoming tick, which feeds them to the base class
 * before messages are read and time-outs checked. Outgoing ticks drive the control block, whose
 * datagrams come back through fn_raw_send to the socket. The connected flag, set and cleared in
 * the callbacks, decides whether connects and sends are accepted.
 */
#include "net/transport/rudp_client.h"

#include <utility>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "net/transport/relay_globals.h"

void rudp_client_connection::fn_connect(const std::string& address, int peerPort, bool nodelay, int interval,
                                        int fast_resend, bool congestion_window, int send_window,
                                        int receive_window, std::uint32_t timeOut, std::uint32_t dead_link) {
  ip_url = address;
  port = peerPort;
  std::string problem;
  peer = NetEndpoint::Parse(address, peerPort);
  if (peer) {
    socket = UdpSocket::OpenFor(*peer, &problem);
    // Room for a burst such as a world snapshot between two frames.
    if (socket) socket->SetBufferSizes(1 << 20);
  } else {
    problem = Format("\"{}\" is not a numeric address", address);
  }
  // Set up even when there is no socket: setup moves the state to connected, and fn_disconnect
  // returns at once from the disconnected state, so without it a failed connect would never reach
  // the disconnected callback.
  fn_setup_rudp(nodelay, interval, fast_resend, congestion_window, send_window, receive_window, timeOut,
                dead_link);
  if (!socket) {
    if (on_error_callback) on_error_callback(rudp_error_dns_resolve, "RUDP ClientConnection: " + problem);
    fn_disconnect();
    return;
  }
  fn_send_handshake();
  fn_raw_receive();
}

void rudp_client_connection::fn_push_socket_data(const rudp_buffer_slice& slice) {
  if (disposed) return;
  const std::span<const std::uint8_t> bytes = slice.Bytes();
  // The 4 counts the length prefix. A 1200-byte datagram takes 1204 bytes, so 3483 of them fit
  // under the 4194304-byte limit and the next is dropped.
  if (socket_data_buffer.Position() + 4 + bytes.size() > kMaxQueuedBytes) return;
  buffer_write_bytes(socket_data_buffer, bytes);
}

void rudp_client_connection::fn_raw_receive() {
  if (!socket || socket_data_buffer.Position() == 0) return;
  const std::size_t end = socket_data_buffer.Position();
  std::size_t at = 0;
  while (at + 4 <= end) {
    std::int32_t length;
    // Copied out bytewise because blocks follow datagrams of any size, so the prefix may lie at an
    // unaligned offset.
    std::memcpy(&length, socket_data_buffer.Data() + at, 4);
    at += 4;
    // Comparing with the bytes left, end - at, avoids a sum that could overflow. A bad length
    // makes every later block boundary unknown, so the rest of the queue is abandoned.
    if (length < 0 || static_cast<std::size_t>(length) > end - at) break;
    // The length is tested before anything is copied into the datagram buffer.
    if (static_cast<std::size_t>(length) > raw_receive_buffer.Size()) {
      if (on_error_callback) {
        on_error_callback(
            rudp_error_invalid_receive,
            Format("RUDP ClientConnection: message of size {} does not fit into buffer of size {}. The "
                   "excess was silently dropped. Disconnecting.",
                   length, raw_receive_buffer.Size()));
      }
      fn_disconnect();
    } else {
      std::memcpy(raw_receive_buffer.Data(), socket_data_buffer.Data() + at,
                  static_cast<std::size_t>(length));
      fn_raw_input(raw_receive_buffer, static_cast<std::size_t>(length));
    }
    at += static_cast<std::size_t>(length);
  }
  socket_data_buffer.Seek(0);
}

void rudp_client_connection::fn_raw_send(std::span<const std::uint8_t> datagram) {
  if (socket && peer) socket->SendTo(datagram, *peer);
}

void rudp_client_connection::fn_dispose() {
  rudp_connection::fn_dispose();
  socket.reset();
  socket_data_buffer = NetBuffer(0);
  disposed = true;
}

rudp_client::rudp_client(std::function<void()> connectedCallback,
                         std::function<void(const rudp_buffer_slice&, int)> data,
                         std::function<void()> disconnected,
                         std::function<void(int, const std::string&)> error, rudp_clock clockSource)
    : on_connected(std::move(connectedCallback)),
      on_data(std::move(data)),
      on_disconnected(std::move(disconnected)),
      on_error(std::move(error)),
      clock(std::move(clockSource)) {}

std::unique_ptr<rudp_client_connection> rudp_client::fn_create_connection() {
  return std::make_unique<rudp_client_connection>(clock);
}

void rudp_client::fn_connect(const std::string& address, int port, bool nodelay, int interval,
                             int fast_resend, bool congestion_window, int send_window, int receive_window,
                             std::uint32_t timeOut, std::uint32_t dead_link) {
  if (connected) {
    LogDebug("RUDP: client already connected!");
    return;
  }
  // Disposing first clears the old link's callbacks, so it can no longer change this client's
  // connected flag.
  if (connection) {
    connection->fn_dispose();
    retired_ = std::move(connection);
  }
  connection = fn_create_connection();
  connection->on_authenticated_callback = [this] {
    LogDebug("RUDP: OnClientConnected");
    connected = true;
    if (on_connected) on_connected();
    // The exchange empties the global slot before the call, so the callback runs at most once. A
    // link that drops later finds the slot empty and does not report false after true.
    if (auto once = std::exchange(relay_global().relay_on_connected_to_server_once, nullptr)) once(true);
  };
  connection->on_data_callback = [this](const rudp_buffer_slice& slice, int channel) {
    if (on_data) on_data(slice, channel);
  };
  connection->on_disconnected_callback = [this] {
    // Cleared before the handler runs, so a send made from inside it is dropped.
    connected = false;
    if (on_disconnected) on_disconnected();
    if (auto once = std::exchange(relay_global().relay_on_connected_to_server_once, nullptr)) once(false);
  };
  connection->on_error_callback = [this](int code, const std::string& text) {
    if (on_error) on_error(code, text);
  };
  connection->fn_connect(address, port, nodelay, interval, fast_resend, congestion_window, send_window,
                         receive_window, timeOut, dead_link);
}

void rudp_client::fn_send(const rudp_buffer_slice& slice, int channel) {
  if (connected && connection) connection->fn_send_data(slice, channel);
}

void rudp_client::fn_disconnect() {
  // A link still waiting for its handshake can be ended too; otherwise it would linger until its
  // time-out with the player unable to call it off.
  if (connection && connection->state != rudp_state_disconnected) connection->fn_disconnect();
}

void rudp_client::fn_tick_incoming() {
  retired_.reset();
  if (!connection) return;
  // Feeding comes first so that a message which arrived since the last tick can refresh the
  // receive time before the time-out check of fn_tick_incoming reads the queue's result.
  connection->fn_raw_receive();
  connection->fn_tick_incoming();
}

void rudp_client::fn_tick_outgoing() {
  retired_.reset();
  if (connection) connection->fn_tick_outgoing();
}
