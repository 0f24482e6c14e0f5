#include "engine/net/udp_socket.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/net/socket_address.h"

using namespace net_detail;

UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)), local_(other.local_) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    if (handle_ >= 0) close(handle_);
    handle_ = std::exchange(other.handle_, -1);
    local_ = other.local_;
  }
  return *this;
}

UdpSocket::~UdpSocket() {
  if (handle_ >= 0) close(handle_);
}

std::optional<UdpSocket> UdpSocket::Open(std::string_view host, int port, std::string* error) {
  std::string message;
  const std::optional<NetEndpoint> local = NetEndpoint::Parse(host, port);
  if (!local) {
    if (error) *error = "\"" + std::string(host) + "\" is not a numeric address with a port from 0 to 65535";
    return std::nullopt;
  }
  const int handle = OpenBound(SOCK_DGRAM, *local, message);
  if (handle < 0) {
    if (error) *error = message;
    return std::nullopt;
  }
  const int on = 1;
  if (local->v6) {
    setsockopt(handle, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
  } else {
    setsockopt(handle, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  }
  UdpSocket socket;
  socket.handle_ = handle;
  sockaddr_storage storage;
  socklen_t length = sizeof storage;
  getsockname(handle, reinterpret_cast<sockaddr*>(&storage), &length);
  socket.local_ = FromSockaddr(storage);
  return socket;
}

std::optional<UdpSocket> UdpSocket::OpenFor(const NetEndpoint& peer, std::string* error) {
  return Open(peer.v6 ? "::" : "0.0.0.0", 0, error);
}

bool UdpSocket::SendTo(std::span<const std::uint8_t> bytes, const NetEndpoint& to, const NetEndpoint* from) {
  if (handle_ < 0 || to.v6 != local_.v6) return false;
  sockaddr_storage storage;
  msghdr message{};
  message.msg_name = &storage;
  message.msg_namelen = ToSockaddr(to, storage);
  iovec part{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in6_pktinfo))] = {};
  if (from && local_.IsAny() && !from->IsAny()) {
    message.msg_control = control;
    if (local_.v6) {
      message.msg_controllen = CMSG_SPACE(sizeof(in6_pktinfo));
      cmsghdr* header = CMSG_FIRSTHDR(&message);
      header->cmsg_level = IPPROTO_IPV6;
      header->cmsg_type = IPV6_PKTINFO;
      header->cmsg_len = CMSG_LEN(sizeof(in6_pktinfo));
      in6_pktinfo info{};
      std::memcpy(&info.ipi6_addr, from->address.data(), 16);
      std::memcpy(CMSG_DATA(header), &info, sizeof info);
    } else {
      message.msg_controllen = CMSG_SPACE(sizeof(in_pktinfo));
      cmsghdr* header = CMSG_FIRSTHDR(&message);
      header->cmsg_level = IPPROTO_IP;
      header->cmsg_type = IP_PKTINFO;
      header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
      in_pktinfo info{};
      std::memcpy(&info.ipi_spec_dst, from->address.data(), 4);
      std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
  }
  const ssize_t sent = sendmsg(handle_, &message, MSG_NOSIGNAL);
  return sent == static_cast<ssize_t>(bytes.size());
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive(std::span<std::uint8_t> into) {
  if (handle_ < 0) return std::nullopt;
  sockaddr_storage storage;
  msghdr message{};
  message.msg_name = &storage;
  message.msg_namelen = sizeof storage;
  iovec part{into.data(), into.size()};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[256];
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  for (;;) {
    const ssize_t received = recvmsg(handle_, &message, 0);
    if (received < 0) {
      if (errno == EINTR) continue;
      // ECONNREFUSED and the like come from an earlier send; they say nothing about this read.
      if (errno != ECONNREFUSED && errno != EHOSTUNREACH && errno != ENETUNREACH) return std::nullopt;
      message.msg_namelen = sizeof storage;
      message.msg_controllen = sizeof control;
      continue;
    }
    Datagram datagram;
    datagram.size = static_cast<std::size_t>(received);
    datagram.from = FromSockaddr(storage);
    datagram.to = local_;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
      if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(header), sizeof info);
        std::memcpy(datagram.to.address.data(), &info.ipi_addr, 4);
      } else if (header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO) {
        in6_pktinfo info;
        std::memcpy(&info, CMSG_DATA(header), sizeof info);
        std::memcpy(datagram.to.address.data(), &info.ipi6_addr, 16);
      }
    }
    return datagram;
  }
}

bool UdpSocket::Wait(int milliseconds) const {
  if (handle_ < 0) return false;
  pollfd entry{handle_, POLLIN, 0};
  return poll(&entry, 1, milliseconds) > 0 && (entry.revents & POLLIN);
}

void UdpSocket::SetBufferSizes(int bytes) {
  if (handle_ < 0) return;
  setsockopt(handle_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  setsockopt(handle_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}
