/*
 * Translates between NetEndpoint and the system's socket addresses, opens bound non-blocking
 * sockets and words their errors. An endpoint goes through ToSockaddr on its way into a system
 * call, and what the system reports comes back through FromSockaddr. OpenBound returns a raw
 * descriptor that its caller must take over or close.
 */
#include "engine/net/socket_address.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/format.h"
#include "engine/net/socket_handle.h"

namespace net_detail {

socklen_t ToSockaddr(const NetEndpoint& endpoint, sockaddr_storage& storage) {
  // Clears the fields not set below, such as the IPv6 scope and flow label, which the system would
  // otherwise read as stack garbage.
  std::memset(&storage, 0, sizeof storage);
  if (endpoint.v6) {
    auto& address = reinterpret_cast<sockaddr_in6&>(storage);
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(endpoint.port);
    std::memcpy(&address.sin6_addr, endpoint.address.data(), 16);
    return sizeof address;
  }
  auto& address = reinterpret_cast<sockaddr_in&>(storage);
  address.sin_family = AF_INET;
  address.sin_port = htons(endpoint.port);
  std::memcpy(&address.sin_addr, endpoint.address.data(), 4);
  return sizeof address;
}

NetEndpoint FromSockaddr(const sockaddr_storage& storage) {
  NetEndpoint endpoint;
  if (storage.ss_family == AF_INET6) {
    const auto& address = reinterpret_cast<const sockaddr_in6&>(storage);
    endpoint.v6 = true;
    endpoint.port = ntohs(address.sin6_port);
    std::memcpy(endpoint.address.data(), &address.sin6_addr, 16);
  } else {
    const auto& address = reinterpret_cast<const sockaddr_in&>(storage);
    endpoint.port = ntohs(address.sin_port);
    std::memcpy(endpoint.address.data(), &address.sin_addr, 4);
  }
  return endpoint;
}

NetEndpoint LocalEndpoint(int handle) {
  sockaddr_storage storage;
  // Goes in as the room available; getsockname overwrites it. Asked after bind, the answer holds
  // the real port even when port 0 was requested.
  socklen_t length = sizeof storage;
  getsockname(handle, reinterpret_cast<sockaddr*>(&storage), &length);
  return FromSockaddr(storage);
}

std::string SystemError(std::string_view what, const NetEndpoint& endpoint, int error) {
  const char* reason = std::strerror(error);
  if (error == EADDRINUSE) reason = "the port is already in use";
  if (error == EADDRNOTAVAIL) reason = "this machine has no such address";
  if (error == EACCES) reason = "permission denied (ports below 1024 need privileges)";
  return Format("cannot {} {}: {}", what, endpoint.Text(), reason);
}

int OpenBound(int type, const NetEndpoint& local, std::string& error) {
  const int handle = socket(local.v6 ? AF_INET6 : AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (handle < 0) {
    error = SystemError("open a socket for", local, errno);
    return -1;
  }
  // Lets a restarted server bind while old connections of its port linger in TIME_WAIT. On a UDP
  // socket the same option would let two sockets share one port.
  if (type == SOCK_STREAM) {
    const int on = 1;
    setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  }
  if (local.v6) {
    // "::" then means IPv6 only, as the address says; IPv4 callers name an IPv4 address.
    const int on = 1;
    setsockopt(handle, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  }
  sockaddr_storage storage;
  const socklen_t length = ToSockaddr(local, storage);
  if (bind(handle, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
    // The text is made before close, which may change errno.
    error = SystemError("bind", local, errno);
    close(handle);
    return -1;
  }
  return handle;
}

}  // namespace net_detail

void SocketHandle::Close() {
  if (handle_ >= 0) close(std::exchange(handle_, -1));
}
