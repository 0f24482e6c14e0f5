#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http.h"
#include "net/transport/room_api.h"

class UdpSocket;

// The driver that gives the relay client its life in the frame loop. It holds the relay settings,
// makes the one relay client, registers the game-message dispatcher as its data hook, ticks the link
// at the start and end of every frame, sends the heartbeat on a timer, hands received datagrams to the
// link and routes room-list replies to the function that asked for them. The session manager makes one
// and keeps it for the rest of the run; the game's object kind forwards its events to the on_ methods.
class relay_system {
 public:
  struct settings {
    std::string ServerIP;
    int ServerPortUDP = 7777;
    int ServerPortHTTP = 8080;
    // A setting of the edition, never written into the program.
    std::string ServerAuthKey;
    bool ConnectWhenCreate = false;
  };
  using data_hook = std::function<void(int sender, const rudp_buffer_slice& payload, int channel)>;

  // `http` serves the room list; without one the driver keeps a client of its own.
  relay_system(settings values, data_hook dispatcher, HttpClient* http = nullptr,
               rudp_clock clock = rudp_system_clock());

  void on_create();
  // Reads the link's socket, then feeds the link: every relay event of the frame fires here.
  void on_begin_step();
  // Counts the heartbeat timer down, once a frame.
  void on_alarms();
  void on_end_step();
  // One datagram from the networking step.
  void relay_receive_data_from_socket(const UdpSocket* socket, const std::string& address, int port,
                                      NetBuffer& datagram, std::size_t size);
  void relay_receive_data_from_http(const HttpEvent& event);

  settings values;
  data_hook dispatcher;
  int alarm0 = -1;

 private:
  void HeartBeat();
  void PollSocket();
  void PollHttp();

  rudp_clock clock_;
  HttpClient* http_ = nullptr;
  std::unique_ptr<HttpClient> ownHttp_;
  NetBuffer datagram_{2048, false};
};
