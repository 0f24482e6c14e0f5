/*
 * Makes, accepts and drives TCP streams without waiting. Connect only starts a connection;
 * Connected finds out later how it ended, and Send and Receive ask it first, so they return 0
 * until then. Errors that only mean "not now" leave a stream open, while others set closed_, which
 * Closed reports.
 */
#include "engine/net/tcp_socket.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/net/socket_address.h"

using namespace net_detail;

std::optional<TcpStream> TcpStream::Connect(std::string_view host, int port, std::string* error) {
  const std::optional<NetEndpoint> peer = NetEndpoint::Parse(host, port);
  if (!peer || port == 0) {
    if (error) *error = "\"" + std::string(host) + "\" is not a numeric address with a port from 1 to 65535";
    return std::nullopt;
  }
  const int handle = socket(peer->v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (handle < 0) {
    if (error) *error = SystemError("open a socket for", *peer, errno);
    return std::nullopt;
  }
  sockaddr_storage storage;
  const socklen_t length = ToSockaddr(*peer, storage);
  // EINPROGRESS is the usual answer of a non-blocking connect, not a failure.
  if (connect(handle, reinterpret_cast<sockaddr*>(&storage), length) != 0 && errno != EINPROGRESS) {
    if (error) *error = SystemError("connect to", *peer, errno);
    close(handle);
    return std::nullopt;
  }
  TcpStream stream;
  // From here the stream owns the descriptor; the error paths above had to close it by hand.
  stream.handle_ = SocketHandle(handle);
  stream.peer_ = *peer;
  return stream;
}

bool TcpStream::Connected() {
  // Once true, connected_ stays true after the stream closes, so only Closed tells of the end.
  if (connected_ || closed_ || !handle_) return connected_;
  pollfd entry{handle_.Get(), POLLOUT, 0};
  if (poll(&entry, 1, 0) <= 0) return false;
  int failure = 0;
  socklen_t length = sizeof failure;
  // A failed connection also makes the socket ready in poll; SO_ERROR tells the two apart.
  getsockopt(handle_.Get(), SOL_SOCKET, SO_ERROR, &failure, &length);
  if (failure != 0) {
    closed_ = true;
    return false;
  }
  connected_ = true;
  return true;
}

std::size_t TcpStream::Send(std::span<const std::uint8_t> bytes) {
  if (!Connected() || bytes.empty()) return 0;
  // Without MSG_NOSIGNAL, writing to a stream the peer has closed raises SIGPIPE, which ends the
  // process by default.
  const ssize_t sent = send(handle_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  if (sent >= 0) return static_cast<std::size_t>(sent);
  if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) closed_ = true;
  return 0;
}

std::size_t TcpStream::Receive(std::span<std::uint8_t> into) {
  if (!Connected() || into.empty()) return 0;
  const ssize_t received = recv(handle_.Get(), into.data(), into.size(), 0);
  if (received > 0) return static_cast<std::size_t>(received);
  // A read of 0 means the peer finished sending. An empty `into` was turned away above because it
  // would give 0 as well.
  if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) closed_ = true;
  return 0;
}

std::optional<TcpListener> TcpListener::Open(std::string_view host, int port, std::string* error) {
  const std::optional<NetEndpoint> local = NetEndpoint::Parse(host, port);
  if (!local) {
    if (error) *error = "\"" + std::string(host) + "\" is not a numeric address with a port from 0 to 65535";
    return std::nullopt;
  }
  std::string message;
  const int handle = OpenBound(SOCK_STREAM, *local, message);
  if (handle < 0 || listen(handle, 64) != 0) {
    if (error) *error = handle < 0 ? message : SystemError("listen on", *local, errno);
    if (handle >= 0) close(handle);
    return std::nullopt;
  }
  TcpListener listener;
  listener.handle_ = SocketHandle(handle);
  listener.local_ = LocalEndpoint(handle);
  return listener;
}

std::optional<TcpStream> TcpListener::Accept() {
  if (!handle_) return std::nullopt;
  sockaddr_storage storage;
  socklen_t length = sizeof storage;
  // The flags are given again because on Linux an accepted socket does not inherit non-blocking
  // mode from its listener.
  const int handle =
      accept4(handle_.Get(), reinterpret_cast<sockaddr*>(&storage), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (handle < 0) return std::nullopt;
  TcpStream stream;
  stream.handle_ = SocketHandle(handle);
  // The system hands over only established connections, so Connected need not check this one.
  stream.connected_ = true;
  stream.peer_ = FromSockaddr(storage);
  return stream;
}
