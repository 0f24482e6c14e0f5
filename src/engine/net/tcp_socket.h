#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/endpoint.h"
#include "engine/net/socket_handle.h"

// A non-blocking TCP stream. Reads and writes never wait: they move what the system can take or give
// right now.
class TcpStream {
 public:
  TcpStream() = default;

  // Starts connecting to a numeric address; the stream is usable once Connected() says so.
  static std::optional<TcpStream> Connect(std::string_view host, int port, std::string* error = nullptr);

  // True once the connection is up; false while it is still being made or after it failed.
  bool Connected();
  // True once the peer closed the stream or it failed.
  bool Closed() const { return closed_; }
  // Bytes taken by the system (maybe fewer than given, maybe 0).
  std::size_t Send(std::span<const std::uint8_t> bytes);
  // Bytes read into `into`, 0 when none wait.
  std::size_t Receive(std::span<std::uint8_t> into);
  const NetEndpoint& Peer() const { return peer_; }

 private:
  friend class TcpListener;
  SocketHandle handle_;
  bool connected_ = false;
  bool closed_ = false;
  NetEndpoint peer_;
};

// A non-blocking TCP listening socket.
class TcpListener {
 public:
  TcpListener() = default;

  // Port 0 picks a free port; Local() tells which.
  static std::optional<TcpListener> Open(std::string_view host, int port, std::string* error = nullptr);
  // The next waiting connection, or nothing.
  std::optional<TcpStream> Accept();
  const NetEndpoint& Local() const { return local_; }

 private:
  SocketHandle handle_;
  NetEndpoint local_;
};
