#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/endpoint.h"

// A non-blocking UDP socket. Datagrams go out raw, with no framing of the engine's own. A socket bound
// to every address (0.0.0.0 or ::) learns which local address each datagram was sent to, so that a
// server can answer from the address that its peer called.
class UdpSocket {
 public:
  struct Datagram {
    std::size_t size = 0;
    NetEndpoint from;
    // The local address the datagram was sent to, with this socket's port.
    NetEndpoint to;
  };

  UdpSocket() = default;
  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  ~UdpSocket();

  // Binds to `host` ("127.0.0.1", "::1", "0.0.0.0" ...) and `port`, 0 being any free port. On failure
  // `error` gets a line the player or the server's owner can act on.
  static std::optional<UdpSocket> Open(std::string_view host, int port, std::string* error = nullptr);
  // A socket on a free port of the same family as `peer`, for talking to it.
  static std::optional<UdpSocket> OpenFor(const NetEndpoint& peer, std::string* error = nullptr);

  // True when the system took the datagram. `from` picks the local address it leaves from.
  bool SendTo(std::span<const std::uint8_t> bytes, const NetEndpoint& to, const NetEndpoint* from = nullptr);
  // One waiting datagram, cut to the size of `into`; nothing when none waits.
  std::optional<Datagram> Receive(std::span<std::uint8_t> into);
  // Waits up to `milliseconds` for a datagram to arrive; true when one waits.
  bool Wait(int milliseconds) const;

  bool IsOpen() const { return handle_ >= 0; }
  const NetEndpoint& Local() const { return local_; }
  // The system's descriptor, for a caller that polls several sockets at once.
  int Handle() const { return handle_; }
  // Larger system buffers let a busy server ride out bursts.
  void SetBufferSizes(int bytes);

 private:
  int handle_ = -1;
  NetEndpoint local_;
};
