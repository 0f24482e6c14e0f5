#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/endpoint.h"
#include "engine/net/socket_handle.h"

// A non-blocking UDP socket. Datagrams go out raw, with no framing of the engine's own. A socket bound
// to every address (0.0.0.0 or ::) learns which local address each datagram was sent to, so that a
// server can answer from the address that its peer called.
class UdpSendQueue;

class UdpSocket {
 public:
  struct Datagram {
    std::size_t size = 0;
    NetEndpoint from;
    // The local address the datagram was sent to, with this socket's port.
    NetEndpoint to;
  };

  UdpSocket() = default;

  // Binds to `host` ("127.0.0.1", "::1", "0.0.0.0" ...) and `port`, 0 being any free port. On failure
  // `error` gets a line the player or the server's owner can act on.
  static std::optional<UdpSocket> Open(std::string_view host, int port, std::string* error = nullptr);
  // A socket on a free port of the same family as `peer`, for talking to it.
  static std::optional<UdpSocket> OpenFor(const NetEndpoint& peer, std::string* error = nullptr);

  // True when the system took the datagram. `from` picks the local address it leaves from.
  bool SendTo(std::span<const std::uint8_t> bytes, const NetEndpoint& to, const NetEndpoint* from = nullptr);
  // One waiting datagram, cut to the size of `into`; nothing when none waits.
  std::optional<Datagram> Receive(std::span<std::uint8_t> into);
  // Up to `into.size()` waiting datagrams with one system call, datagram i cut to and stored in slot i of
  // `storage`, `slotSize` bytes from slot * slotSize on. Returns how many arrived.
  std::size_t ReceiveMany(std::span<std::uint8_t> storage, std::size_t slotSize, std::span<Datagram> into);
  // Waits up to `milliseconds` for a datagram to arrive; true when one waits.
  bool Wait(int milliseconds) const;

  bool IsOpen() const { return static_cast<bool>(handle_); }
  const NetEndpoint& Local() const { return local_; }
  // The system's descriptor, for a caller that polls several sockets at once.
  int Handle() const { return handle_.Get(); }
  // Larger system buffers let a busy server ride out bursts.
  void SetBufferSizes(int bytes);

 private:
  friend class UdpSendQueue;
  SocketHandle handle_;
  NetEndpoint local_;
};

// Datagrams collected for one socket and handed to the system together, which costs a busy server far
// fewer system calls than sending each on its own.
class UdpSendQueue {
 public:
  static constexpr std::size_t kCapacity = 256;

  UdpSendQueue();
  ~UdpSendQueue();
  // Copies the datagram in; sends what is queued first when the queue is full.
  void Add(UdpSocket& socket, std::span<const std::uint8_t> bytes, const NetEndpoint& to,
           const NetEndpoint* from = nullptr);
  // Hands everything queued to the system; returns how many datagrams that was.
  std::size_t Flush(UdpSocket& socket);
  std::size_t Size() const { return count_; }

 private:
  struct Slots;
  std::unique_ptr<Slots> slots_;
  std::size_t count_ = 0;
};
