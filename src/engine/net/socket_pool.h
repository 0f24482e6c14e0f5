#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Numbered sockets for code that holds plain numbers (mods): TCP servers with their clients, TCP
// clients and UDP sockets, none of which ever waits. What happens to them (a client came, a stream
// closed, data arrived, a connection was made or timed out) comes out of Poll, once a frame.
//
// On TCP each packet travels with a four-byte little-endian length in front, so that one send arrives
// as one packet whatever the stream does to it. Addresses are numeric ("127.0.0.1", "::1"); host names
// are not looked up.

enum class SocketKind { Tcp = 0, Udp = 1 };

struct SocketEvent {
  enum class Type { Connected = 1, Disconnected = 2, Data = 3, ConnectFinished = 4 };
  Type type = Type::Data;
  int id = -1;      // the socket the event belongs to: the server for connections, else the socket
  int socket = -1;  // the client of a server's connection or disconnection
  std::string ip;
  int port = 0;
  bool succeeded = false;  // for ConnectFinished
  std::vector<std::uint8_t> data;
};

class SocketPool {
 public:
  static constexpr std::size_t kMaxPacket = 1 << 20;
  static constexpr std::size_t kMaxSockets = 256;

  SocketPool();
  ~SocketPool();
  SocketPool(const SocketPool&) = delete;
  SocketPool& operator=(const SocketPool&) = delete;

  // A server on `port` of every address, taking up to `maxClients`; below 0 when it cannot listen.
  int CreateServer(SocketKind kind, int port, int maxClients);
  int CreateSocket(SocketKind kind);
  // A UDP socket bound to `port`; a TCP socket whose connection will come from that port is not offered,
  // so TCP gives a plain client socket.
  int CreateSocketOnPort(SocketKind kind, int port);
  // Starts a TCP connection, or fixes the peer of a UDP socket; 0 when started, below 0 when not. The
  // outcome of a TCP connection comes as ConnectFinished.
  int Connect(int socket, std::string_view host, int port);
  // Bytes queued, or below 0. On a server, `socket` names one of its clients.
  int Send(int socket, std::span<const std::uint8_t> bytes);
  int SendTo(int socket, std::string_view host, int port, std::span<const std::uint8_t> bytes);
  int Broadcast(int socket, int port, std::span<const std::uint8_t> bytes);
  void Destroy(int socket);
  bool Exists(int socket) const;
  void SetConnectTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
  // Everything that happened since the last call.
  std::vector<SocketEvent> Poll();
  // Closes every socket.
  void Clear();

 private:
  struct Entry;
  int Add(std::unique_ptr<Entry> entry);
  Entry* Find(int socket) const;

  std::map<int, std::unique_ptr<Entry>> sockets_;
  int next_ = 1;
  int timeoutMs_ = 5000;
};
