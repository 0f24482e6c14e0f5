/*
 * Sends and receives UDP datagrams singly or in batches, and keeps track of which local address
 * each one uses. Open asks the system to report every datagram's destination, ReadDestination
 * takes it from the control data, and SetSource can put it into an answer. UdpSendQueue copies
 * datagrams into fixed slots and hands them to the system together in Flush.
 */
#include "engine/net/udp_socket.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/net/socket_address.h"

using namespace net_detail;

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
  // Without this option a socket bound to every address could not tell which one a datagram was
  // sent to, and ReadDestination would find nothing.
  const int on = 1;
  if (local->v6) {
    setsockopt(handle, IPPROTO_IPV6, IPV6_RECVPKTINFO, &on, sizeof on);
  } else {
    setsockopt(handle, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
  }
  UdpSocket socket;
  socket.handle_ = SocketHandle(handle);
  socket.local_ = LocalEndpoint(handle);
  return socket;
}

std::optional<UdpSocket> UdpSocket::OpenFor(const NetEndpoint& peer, std::string* error) {
  // Port 0 lets the system choose. The family follows the peer, since SendTo refuses an endpoint
  // of the other family.
  return Open(peer.v6 ? "::" : "0.0.0.0", 0, error);
}

namespace {

// Sized for the IPv6 record, the larger of the two, so the same buffer serves both families: on
// 64-bit Linux 40 bytes against 32 for IPv4.
constexpr std::size_t kControlSize = CMSG_SPACE(sizeof(in6_pktinfo));

// Names the local address a datagram leaves from, for a socket bound to every address.
void SetSource(msghdr& message, char* control, const NetEndpoint& local, const NetEndpoint* from) {
  message.msg_control = nullptr;
  message.msg_controllen = 0;
  // Needed only when the socket is bound to every address, where routing would pick the source and
  // an answer could leave from another address than the peer wrote to. A socket bound to one
  // address already has its source.
  if (from && local.IsAny() && !from->IsAny()) {
    std::memset(control, 0, kControlSize);
    message.msg_control = control;
    if (local.v6) {
      // Must be set before CMSG_FIRSTHDR, which gives null when the length has no room for a
      // header.
      message.msg_controllen = CMSG_SPACE(sizeof(in6_pktinfo));
      cmsghdr* header = CMSG_FIRSTHDR(&message);
      header->cmsg_level = IPPROTO_IPV6;
      header->cmsg_type = IPV6_PKTINFO;
      header->cmsg_len = CMSG_LEN(sizeof(in6_pktinfo));
      // The interface index stays 0, which leaves the choice of interface to the system.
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
      // When sending, ipi_spec_dst is the source address; when receiving, ReadDestination uses
      // ipi_addr, the destination in the packet's header.
      std::memcpy(&info.ipi_spec_dst, from->address.data(), 4);
      std::memcpy(CMSG_DATA(header), &info, sizeof info);
    }
  }
}

// The local address a datagram was sent to, from its control data.
void ReadDestination(msghdr& message, NetEndpoint& to) {
  // Replaces only the address. The control data has no port, so `to` must come in filled with the
  // socket's own endpoint, which also stands when no record is found.
  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
      in_pktinfo info;
      // Copied out, as the data in the control buffer need not be aligned for the struct.
      std::memcpy(&info, CMSG_DATA(header), sizeof info);
      std::memcpy(to.address.data(), &info.ipi_addr, 4);
    } else if (header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO) {
      in6_pktinfo info;
      std::memcpy(&info, CMSG_DATA(header), sizeof info);
      std::memcpy(to.address.data(), &info.ipi6_addr, 16);
    }
  }
}

}  // namespace

bool UdpSocket::SendTo(std::span<const std::uint8_t> bytes, const NetEndpoint& to, const NetEndpoint* from) {
  if (!handle_ || to.v6 != local_.v6) return false;
  sockaddr_storage storage;
  msghdr message{};
  message.msg_name = &storage;
  message.msg_namelen = ToSockaddr(to, storage);
  // iovec has no const form; sendmsg only reads the bytes.
  iovec part{const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  alignas(cmsghdr) char control[kControlSize];
  SetSource(message, control, local_, from);
  const ssize_t sent = sendmsg(handle_.Get(), &message, MSG_NOSIGNAL);
  // A datagram goes whole or not at all, so false also covers a full send buffer, with nothing
  // kept for later.
  return sent == static_cast<ssize_t>(bytes.size());
}

std::optional<UdpSocket::Datagram> UdpSocket::Receive(std::span<std::uint8_t> into) {
  if (!handle_) return std::nullopt;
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
    const ssize_t received = recvmsg(handle_.Get(), &message, 0);
    if (received < 0) {
      if (errno == EINTR) continue;
      // ECONNREFUSED and the like come from an earlier send; they say nothing about this read.
      if (errno != ECONNREFUSED && errno != EHOSTUNREACH && errno != ENETUNREACH) return std::nullopt;
      // Both lengths are in-out fields of recvmsg, so they get their full sizes back before the
      // next try.
      message.msg_namelen = sizeof storage;
      message.msg_controllen = sizeof control;
      continue;
    }
    Datagram datagram;
    // A datagram longer than `into` is cut, and this is the size of what was kept.
    datagram.size = static_cast<std::size_t>(received);
    datagram.from = FromSockaddr(storage);
    datagram.to = local_;
    ReadDestination(message, datagram.to);
    return datagram;
  }
}

std::size_t UdpSocket::ReceiveMany(std::span<std::uint8_t> storage, std::size_t slotSize,
                                   std::span<Datagram> into) {
  constexpr std::size_t kMost = 64;
  // The smallest limit wins: 6000 bytes of storage in slots of 1500 give 4, even if `into` has
  // room for 8. The test for 0 keeps the division valid.
  const std::size_t count = std::min({into.size(), kMost, slotSize == 0 ? 0 : storage.size() / slotSize});
  if (!handle_ || count == 0) return 0;
  mmsghdr messages[kMost] = {};
  iovec parts[kMost];
  sockaddr_storage senders[kMost];
  alignas(cmsghdr) char controls[kMost][256];
  for (std::size_t i = 0; i < count; ++i) {
    // Datagram i lies at i * slotSize whatever its length, so the third one starts at 3000 with
    // slots of 1500; the caller finds it there by its index in `into`.
    parts[i] = {storage.data() + i * slotSize, slotSize};
    messages[i].msg_hdr.msg_name = &senders[i];
    messages[i].msg_hdr.msg_namelen = sizeof senders[i];
    messages[i].msg_hdr.msg_iov = &parts[i];
    messages[i].msg_hdr.msg_iovlen = 1;
    messages[i].msg_hdr.msg_control = controls[i];
    messages[i].msg_hdr.msg_controllen = sizeof controls[i];
  }
  int received;
  do {
    // Returns with what is waiting, up to `count`, and does not wait for more.
    received = recvmmsg(handle_.Get(), messages, static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
  } while (received < 0 && (errno == EINTR || errno == ECONNREFUSED));
  if (received <= 0) return 0;
  for (int i = 0; i < received; ++i) {
    Datagram& datagram = into[i];
    datagram.size = std::min<std::size_t>(messages[i].msg_len, slotSize);
    datagram.from = FromSockaddr(senders[i]);
    datagram.to = local_;
    ReadDestination(messages[i].msg_hdr, datagram.to);
  }
  return static_cast<std::size_t>(received);
}

// Entry i of each array belongs to datagram i, and its message points into the other arrays. The
// slots must therefore stay where they are while anything is queued.
struct UdpSendQueue::Slots {
  static constexpr std::size_t kSlotSize = 1500;
  std::uint8_t bytes[kCapacity][kSlotSize];
  sockaddr_storage targets[kCapacity];
  alignas(cmsghdr) char controls[kCapacity][kControlSize];
  iovec parts[kCapacity];
  mmsghdr messages[kCapacity];
};

UdpSendQueue::UdpSendQueue() : slots_(std::make_unique<Slots>()) {}

UdpSendQueue::~UdpSendQueue() = default;

void UdpSendQueue::Add(UdpSocket& socket, std::span<const std::uint8_t> bytes, const NetEndpoint& to,
                       const NetEndpoint* from) {
  // Datagrams over 1500 bytes or of the other address family are dropped without a report.
  if (bytes.size() > Slots::kSlotSize || to.v6 != socket.local_.v6) return;
  // The queue does not record its socket: whatever is queued goes out through the one given here
  // or to Flush. Use the same socket until the queue is empty.
  if (count_ == kCapacity) Flush(socket);
  Slots& slots = *slots_;
  // The bytes are copied, so the caller may reuse its buffer at once.
  std::memcpy(slots.bytes[count_], bytes.data(), bytes.size());
  slots.parts[count_] = {slots.bytes[count_], bytes.size()};
  msghdr& message = slots.messages[count_].msg_hdr;
  // Clears what the slot's previous datagram left in the header.
  message = {};
  message.msg_name = &slots.targets[count_];
  message.msg_namelen = ToSockaddr(to, slots.targets[count_]);
  message.msg_iov = &slots.parts[count_];
  message.msg_iovlen = 1;
  SetSource(message, slots.controls[count_], socket.local_, from);
  ++count_;
}

std::size_t UdpSendQueue::Flush(UdpSocket& socket) {
  std::size_t sent = 0;
  while (sent < count_ && socket.handle_) {
    // The system may take only some, and an error concerns the first one left. With 5 queued, a
    // call that sends 2 and then one that fails move `sent` to 2 and 3, and the last two are tried
    // next.
    const int result = sendmmsg(socket.handle_.Get(), slots_->messages + sent,
                                static_cast<unsigned>(count_ - sent), MSG_NOSIGNAL);
    if (result < 0) {
      if (errno == EINTR) continue;
      ++sent;  // this one cannot go; the rest still may
      continue;
    }
    sent += static_cast<std::size_t>(result);
  }
  // Empties the queue and returns how many were in it, including those that could not go.
  return std::exchange(count_, 0);
}

bool UdpSocket::Wait(int milliseconds) const {
  if (!handle_) return false;
  pollfd entry{handle_.Get(), POLLIN, 0};
  // A timeout or an interrupting signal gives false; a negative time waits without limit.
  return poll(&entry, 1, milliseconds) > 0 && (entry.revents & POLLIN);
}

void UdpSocket::SetBufferSizes(int bytes) {
  if (!handle_) return;
  // The size is a request: Linux caps it at a system-wide limit, and the result is not checked.
  setsockopt(handle_.Get(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  setsockopt(handle_.Get(), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}
