/*
 * Runs TCP servers, TCP clients and UDP sockets behind plain numbers, with Poll turning their
 * activity into events. TCP sends only add a framed packet to the link's queue; Poll writes the
 * queues out, reads what came and cuts it back into packets. UDP sends go straight to the system.
 * Poll walks the socket map, so it puts off adding accepted clients and removing closed ones until
 * the walk is over.
 */
#include "engine/net/socket_pool.h"

#include <sys/socket.h>

#include <algorithm>

#include "engine/net/tcp_socket.h"
#include "engine/net/udp_socket.h"

namespace {

using Clock = std::chrono::steady_clock;

// One TCP stream with what it has read but not yet cut into packets, and what waits to go out.
struct Link {
  TcpStream stream;
  // Starts at a packet's length field, since Pump removes whole packets from the front.
  std::vector<std::uint8_t> in;
  std::vector<std::uint8_t> out;
  // Set after a broken stream, a failed connection or an oversized packet. Poll then passes the
  // link over and Send refuses it.
  bool failed = false;
};

// Appends the length, lowest byte first, then the bytes: a packet of 300 bytes starts with 44, 1,
// 0, 0, as 300 = 1 * 256 + 44.
void Frame(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  const auto size = static_cast<std::uint32_t>(bytes.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Moves the link's bytes; whole packets go to `packets`. False once the stream is closed or broken.
bool Pump(Link& link, std::vector<std::vector<std::uint8_t>>& packets) {
  // Send may take only a part, so the sent front is cut off and the rest tried again until the
  // system takes no more. What is left waits for the next Poll.
  while (!link.out.empty()) {
    const std::size_t sent = link.stream.Send(link.out);
    if (sent == 0) break;
    link.out.erase(link.out.begin(), link.out.begin() + static_cast<std::ptrdiff_t>(sent));
  }
  std::uint8_t chunk[16384];
  // At most 64 reads of 16384 bytes, 1 MiB, per call, so that a fast peer cannot hold up the
  // frame.
  for (int round = 0; round < 64; ++round) {
    const std::size_t got = link.stream.Receive(chunk);
    if (got == 0) break;
    link.in.insert(link.in.end(), chunk, chunk + got);
  }
  while (link.in.size() >= 4) {
    // The top byte is widened to unsigned before its shift, because a byte of 128 or more shifted
    // by 24 does not fit a signed int.
    const std::uint32_t size =
        link.in[0] | link.in[1] << 8 | link.in[2] << 16 | std::uint32_t{link.in[3]} << 24;
    // Tested before waiting for the packet's bytes, so a huge length ends the link instead of
    // letting `in` grow towards it.
    if (size > SocketPool::kMaxPacket) {
      link.failed = true;
      return false;
    }
    // With a length of 5 the packet needs 9 bytes; if only 7 are here, they stay for a later call.
    if (link.in.size() < 4 + size) break;
    packets.emplace_back(link.in.begin() + 4, link.in.begin() + 4 + size);
    link.in.erase(link.in.begin(), link.in.begin() + 4 + size);
  }
  return !link.stream.Closed() && !link.failed;
}

}  // namespace

// One record for each role, told apart by which optional is filled. A TCP client has neither
// listener nor link until Connect; a server's client has a link and `server` set.
struct SocketPool::Entry {
  // Accepted clients keep this default, which is what leads Send to their link.
  SocketKind kind = SocketKind::Tcp;
  // A server and its clients' socket numbers.
  std::optional<TcpListener> listener;
  std::vector<int> clients;
  int maxClients = 0;
  int server = -1;  // for a server's client: its server
  // A TCP client or a server's client.
  std::optional<Link> link;
  bool connecting = false;
  Clock::time_point connectStarted;
  // UDP.
  std::optional<UdpSocket> udp;
  std::optional<NetEndpoint> peer;
};

SocketPool::SocketPool() = default;
SocketPool::~SocketPool() = default;

// Numbers count upwards and are not handed out again after Destroy, so an old number does not
// reach a newer socket. When the pool is full the entry is dropped here, and its descriptor closes
// with it.
int SocketPool::Add(std::unique_ptr<Entry> entry) {
  if (sockets_.size() >= kMaxSockets) return -1;
  const int id = next_++;
  sockets_.emplace(id, std::move(entry));
  return id;
}

SocketPool::Entry* SocketPool::Find(int socket) const {
  const auto found = sockets_.find(socket);
  return found == sockets_.end() ? nullptr : found->second.get();
}

bool SocketPool::Exists(int socket) const { return Find(socket) != nullptr; }

int SocketPool::CreateServer(SocketKind kind, int port, int maxClients) {
  if (port < 0 || port > 65535) return -1;
  auto entry = std::make_unique<Entry>();
  entry->kind = kind;
  if (kind == SocketKind::Tcp) {
    entry->listener = TcpListener::Open("0.0.0.0", port);
    if (!entry->listener) return -1;
    // A request for 0 clients becomes 1 and one for 500 becomes 64. UDP servers have no client
    // list and ignore the number.
    entry->maxClients = std::clamp(maxClients, 1, 64);
  } else {
    entry->udp = UdpSocket::Open("0.0.0.0", port);
    if (!entry->udp) return -1;
  }
  return Add(std::move(entry));
}

int SocketPool::CreateSocket(SocketKind kind) { return CreateSocketOnPort(kind, 0); }

int SocketPool::CreateSocketOnPort(SocketKind kind, int port) {
  if (port < 0 || port > 65535) return -1;
  auto entry = std::make_unique<Entry>();
  entry->kind = kind;
  if (kind == SocketKind::Udp) {
    entry->udp = UdpSocket::Open("0.0.0.0", port);
    if (!entry->udp) return -1;
  }
  return Add(std::move(entry));
}

int SocketPool::Connect(int socket, std::string_view host, int port) {
  Entry* entry = Find(socket);
  // Servers and the clients they accepted cannot connect elsewhere.
  if (!entry || entry->listener || entry->server >= 0 || port <= 0 || port > 65535) return -1;
  const auto endpoint = NetEndpoint::Parse(host, port);
  if (!endpoint) return -1;
  if (entry->kind == SocketKind::Udp) {
    // Only remembers where Send will go; nothing is sent, and no ConnectFinished event follows.
    entry->peer = endpoint;
    return 0;
  }
  auto stream = TcpStream::Connect(endpoint->HostText(), port);
  if (!stream) return -1;
  // Replaces an earlier link, which closes its stream and drops its unsent bytes, so a socket can
  // connect again after a failure.
  entry->link = Link{std::move(*stream), {}, {}, false};
  entry->connecting = true;
  entry->connectStarted = Clock::now();
  return 0;
}

int SocketPool::Send(int socket, std::span<const std::uint8_t> bytes) {
  Entry* entry = Find(socket);
  if (!entry || bytes.size() > kMaxPacket) return -1;
  if (entry->kind == SocketKind::Udp) {
    if (!entry->udp || !entry->peer) return -1;
    return entry->udp->SendTo(bytes, *entry->peer) ? static_cast<int>(bytes.size()) : -1;
  }
  if (!entry->link || entry->link->failed) return -1;
  // Far more unsent than a peer would read in a while: the peer is gone or stuck.
  if (entry->link->out.size() > 16 * kMaxPacket) return -1;
  // Works while the connection is still being made, too; the queue goes out once it is up. The
  // result counts the caller's bytes without the four of the length.
  Frame(entry->link->out, bytes);
  return static_cast<int>(bytes.size());
}

int SocketPool::SendTo(int socket, std::string_view host, int port, std::span<const std::uint8_t> bytes) {
  Entry* entry = Find(socket);
  if (!entry || !entry->udp || bytes.size() > kMaxPacket) return -1;
  const auto endpoint = NetEndpoint::Parse(host, port);
  if (!endpoint) return -1;
  return entry->udp->SendTo(bytes, *endpoint) ? static_cast<int>(bytes.size()) : -1;
}

int SocketPool::Broadcast(int socket, int port, std::span<const std::uint8_t> bytes) {
  Entry* entry = Find(socket);
  if (!entry || !entry->udp || bytes.size() > kMaxPacket || port <= 0 || port > 65535) return -1;
  const int on = 1;
  // The system refuses to send to the broadcast address without this option.
  setsockopt(entry->udp->Handle(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  const auto endpoint = NetEndpoint::Parse("255.255.255.255", port);
  return endpoint && entry->udp->SendTo(bytes, *endpoint) ? static_cast<int>(bytes.size()) : -1;
}

void SocketPool::Destroy(int socket) {
  Entry* entry = Find(socket);
  if (!entry) return;
  // Copied because erasing the socket frees the entry that holds the list.
  const std::vector<int> clients = entry->clients;
  if (entry->server >= 0) {
    // Takes the client off its server's list, which counts against maxClients.
    if (Entry* server = Find(entry->server)) std::erase(server->clients, socket);
  }
  sockets_.erase(socket);
  for (int client : clients) sockets_.erase(client);
}

void SocketPool::Clear() { sockets_.clear(); }

std::vector<SocketEvent> SocketPool::Poll() {
  std::vector<SocketEvent> events;
  std::vector<int> closed;
  std::vector<std::pair<int, std::unique_ptr<Entry>>> accepted;
  for (auto& [id, entry] : sockets_) {
    if (entry->listener) {
      // Empties the whole backlog. A stream that is not moved into an entry closes when it goes
      // out of scope at the end of its round.
      while (auto stream = entry->listener->Accept()) {
        if (static_cast<int>(entry->clients.size() + accepted.size()) >= entry->maxClients) continue;
        auto client = std::make_unique<Entry>();
        client->server = id;
        // Built before the stream is moved away, as the peer's address is read from it. The
        // client's own number is filled in after the walk.
        SocketEvent event{.type = SocketEvent::Type::Connected,
                          .id = id,
                          .ip = stream->Peer().HostText(),
                          .port = stream->Peer().port};
        client->link = Link{std::move(*stream), {}, {}, false};
        accepted.emplace_back(0, std::move(client));
        events.push_back(std::move(event));
      }
      continue;
    }
    if (entry->udp) {
      // Larger than any UDP payload, so no datagram is cut short.
      std::uint8_t datagram[65536];
      for (int round = 0; round < 256; ++round) {
        const auto got = entry->udp->Receive(datagram);
        if (!got) break;
        events.push_back({.type = SocketEvent::Type::Data,
                          .id = id,
                          .ip = got->from.HostText(),
                          .port = got->from.port,
                          .data = {datagram, datagram + got->size}});
      }
      continue;
    }
    if (!entry->link) continue;
    Link& link = *entry->link;
    if (entry->connecting) {
      // Asked before Closed, because Connected is what notices a refused connection and marks the
      // stream closed. On success the code goes on to Pump in the same call.
      if (link.stream.Connected()) {
        entry->connecting = false;
        events.push_back({.type = SocketEvent::Type::ConnectFinished, .id = id, .succeeded = true});
      } else if (link.stream.Closed() ||
                 Clock::now() - entry->connectStarted > std::chrono::milliseconds(timeoutMs_)) {
        entry->connecting = false;
        link.failed = true;
        events.push_back({.type = SocketEvent::Type::ConnectFinished, .id = id, .succeeded = false});
        continue;
      } else {
        continue;
      }
    }
    if (link.failed) continue;
    std::vector<std::vector<std::uint8_t>> packets;
    const bool open = Pump(link, packets);
    // Packets come before the Disconnected event, so what a peer sent just before closing still
    // arrives.
    for (auto& packet : packets) {
      events.push_back({.type = SocketEvent::Type::Data,
                        .id = id,
                        .ip = link.stream.Peer().HostText(),
                        .port = link.stream.Peer().port,
                        .data = std::move(packet)});
    }
    if (!open) {
      if (entry->server >= 0) {
        events.push_back({.type = SocketEvent::Type::Disconnected, .id = entry->server, .socket = id});
        closed.push_back(id);
      } else {
        // Keeps the number valid until Destroy and makes the disconnection be reported once.
        link.failed = true;
        events.push_back({.type = SocketEvent::Type::Disconnected, .id = id, .socket = id});
      }
    }
  }
  // Each new client gets its number now, which its connection event names.
  std::size_t next = 0;
  // Connected events and accepted clients were stored in the same order, so they pair up one to
  // one. With the next number at 7, two new clients become 7 and 8 in the order they were
  // accepted.
  for (SocketEvent& event : events) {
    if (event.type != SocketEvent::Type::Connected || next >= accepted.size()) continue;
    const int server = event.id;
    const int client = Add(std::move(accepted[next++].second));
    event.socket = client;
    if (client >= 0) {
      if (Entry* entry = Find(server)) entry->clients.push_back(client);
    }
  }
  // Destroy erases from the map, which would have broken the walk above had it been called there.
  for (int id : closed) Destroy(id);
  return events;
}
