#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/endpoint.h"
#include "engine/net/udp_socket.h"
#include "net/transport/net_buffer.h"
#include "net/transport/rudp_connection.h"

// The relay that two players meet at. Each address and port that calls gets one RUDP link; a link must
// give the key before anything else is served. An authenticated link can create a room (its host) or
// join one (a member), and the relay then forwards data between the host and the members of that room
// only, naming the true sender. The public rooms are listed over HTTP. Everything a caller can make the
// relay hold, links, rooms, lengths and queues, has a bound.
class RelayServer {
 public:
  struct Options {
    std::string bind = "127.0.0.1";
    int port = 7777;
    int httpPort = 8080;
    std::string key;
    // Links that have not given the key yet, and how long they may take to.
    std::size_t maxPendingLinks = 256;
    std::uint32_t authenticationMilliseconds = 5000;
    std::size_t maxLinks = 8192;
    std::size_t maxRooms = 4096;
    // Segments a link may hold before it counts as choked and ends.
    std::size_t maxQueuedSegments = 2048;
  };

  RelayServer(Options options, std::function<void(std::string_view)> log,
              rudp_clock clock = rudp_system_clock());
  ~RelayServer();

  // Binds the UDP port; false, with a line that says why, when it cannot.
  bool Open(std::string* error);
  // Reads what arrived (waiting up to `waitMilliseconds` for it) and ticks the links.
  void Poll(int waitMilliseconds);
  // Ends every link, telling each peer.
  void Close();

  // The JSON array of public rooms that "/api/servers" answers, as of the end of the last Poll.
  std::string RoomListJson() const;
  const NetEndpoint& Local() const { return socket_->Local(); }

  // One relay message from an authenticated or pending link; exposed for the parser's fuzz target.
  void HandleMessage(std::int32_t linkId, const rudp_buffer_slice& message, int channel);
  // A link as if its handshake (and, when `withKey`, the key) had arrived; for the fuzz target, which
  // has no peer.
  std::int32_t AddTestLink(const NetEndpoint& peer, bool withKey);

 private:
  class Link;
  struct Room {
    std::string id;
    std::int32_t host = 0;
    std::string name;
    std::string data;
    bool isPublic = true;
    int maxPlayers = 4;
    std::vector<std::int32_t> members;
  };

  Link* OpenLink(const NetEndpoint& peer, const NetEndpoint& local);
  void OnDatagram(const UdpSocket::Datagram& datagram);
  void Authenticate(Link& link, NetBuffer& message);
  void CreateRoom(Link& link, NetBuffer& message);
  void JoinRoom(Link& link, NetBuffer& message);
  void ForwardData(Link& link, NetBuffer& message, int channel);
  void LeaveRoom(Link& link);
  void Closed(Link& link);
  void Send(Link& link, int channel = rudp_channel_reliable);
  void Begin(std::uint8_t opcode);
  // Marks the room list changed; WriteRoomList renders it for the HTTP side.
  void PublishRooms();
  void WriteRoomList();
  std::string NewRoomId();
  std::uint32_t Now() const;

  Options options_;
  std::function<void(std::string_view)> log_;
  rudp_clock clock_;
  std::uint64_t start_ = 0;
  std::optional<UdpSocket> socket_;
  std::unordered_map<NetEndpoint, std::unique_ptr<Link>, NetEndpointHash> byPeer_;
  std::unordered_map<std::int32_t, Link*> links_;
  std::map<std::string, Room> rooms_;
  std::vector<Link*> touched_;
  std::vector<Link*> all_;
  std::uint64_t tickCount_ = 0;
  std::vector<std::int32_t> dead_;
  std::size_t pending_ = 0;
  std::int32_t nextId_ = 1;
  std::uint32_t nextTick_ = 0;
  NetBuffer receive_{2048, false};
  static constexpr std::size_t kBatch = 64;
  static constexpr std::size_t kSlot = 1500;
  std::vector<std::uint8_t> batch_ = std::vector<std::uint8_t>(kBatch * kSlot);
  std::vector<UdpSocket::Datagram> batchInfo_ = std::vector<UdpSocket::Datagram>(kBatch);
  // Datagrams go out from a thread of their own: on loopback, handing a datagram to the system costs as
  // much as everything else the relay does for it, since the system delivers it on the spot. The links
  // stay on the main thread; only full queues cross over, in order.
  void Queue(std::span<const std::uint8_t> datagram, const NetEndpoint& to, const NetEndpoint* from);
  void HandOver();
  void SendLoop();
  std::unique_ptr<UdpSendQueue> sending_ = std::make_unique<UdpSendQueue>();
  std::vector<std::unique_ptr<UdpSendQueue>> spare_;
  std::deque<std::unique_ptr<UdpSendQueue>> handed_;
  std::size_t queues_ = 1;
  std::mutex sendMutex_;
  std::condition_variable sendReady_;
  bool stopSending_ = false;
  std::thread sender_;
  NetBuffer out_{0};
  NetBuffer message_{0};
  std::mt19937_64 random_;
  mutable std::mutex listMutex_;
  std::string roomList_ = "[]";
  bool roomsChanged_ = false;
};
