#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "net/transport/relay_globals.h"
#include "net/transport/rudp_transport.h"

class HttpClient;
class UdpSocket;

// The relay protocol's message numbers.
enum relay_opcode : std::uint8_t {
  relay_opcode_default = 0,
  relay_opcode_request_id = 1,
  relay_opcode_join_server = 2,
  relay_opcode_send_data = 3,
  relay_opcode_get_id = 4,
  relay_opcode_server_joined = 5,
  relay_opcode_get_data = 6,
  relay_opcode_create_room = 7,
  relay_opcode_server_left = 8,
  relay_opcode_player_disconnected = 9,
  relay_opcode_room_created = 10,
  relay_opcode_leave_room = 11,
  relay_opcode_kick_player = 12,
  relay_opcode_authentication_request = 13,
  relay_opcode_authentication_response = 14,
  relay_opcode_authenticated = 17,
  relay_opcode_update_room_data = 18,
  relay_opcode_server_connection_data = 19,
  relay_opcode_request_nat_connection = 20,
  relay_opcode_direct_connect_ip = 21,
  relay_opcode_heat_beat = 200,
};

// A room as the relay lists it.
struct relay_room {
  std::string server_id;
  std::int32_t host_id = 0;
  std::string server_name;
  std::string server_data;
  bool is_public = false;
  int max_player_count = 0;
  int current_player_count = 0;
};

// Empties `rooms`, then fills it from the relay's JSON room list. Reading stops at the first element
// that lacks one of the seven keys; an answer that is not a JSON array leaves the list empty.
void relay_read_room_list_from_json(std::map<std::string, relay_room>& rooms, std::string_view text);

// The game's end of the relay. Both players hold one reliable link to the relay, which forwards data
// between a room's host and its members. This client authenticates with the key, creates, joins and
// leaves rooms, wraps outgoing data with the relay header that names the target, unwraps incoming data
// with its sender, keeps the members of the room it hosts and the list of rooms fetched over HTTP.
class relay_transport : public transport_base {
 public:
  relay_transport(std::string key, std::string ip, int udp_port, int http_port,
                  rudp_clock clock = rudp_system_clock());

  void fn_connect_to_relay();
  // Starts a fresh link; the roles of an earlier link are dropped, since the relay forgot them.
  void fn_connect(const std::string& address, int udp_port);
  // Ends the link, also one that is not authenticated yet.
  void fn_disconnect_from_relay();
  bool fn_available() const { return connected_to_relay; }
  void fn_send_heart_beat();
  void fn_server_start();
  void fn_server_stop();
  void fn_client_connect(const std::string& room_id);
  void fn_client_disconnect();
  void fn_server_send(int member, const rudp_buffer_slice& slice, int channel);
  void fn_client_send(const rudp_buffer_slice& slice, int channel);
  const relay_room* fn_get_server_from_id(const std::string& room_id) const;
  void fn_request_server_list();
  void fn_client_early_update();
  void fn_client_late_update();
  // One relay message from the link: the slice's bytes, from the opcode on. A message cut short or
  // with impossible lengths is dropped whole.
  void fn_on_data(const rudp_buffer_slice& slice, int channel);
  // True when the datagram came from the relay to the socket of the current link.
  bool fn_is_message_from_relay_server(const UdpSocket* socket, const std::string& address, int port) const;

  std::string authentication_key;
  std::string server_ip;
  int server_port = 7777;
  int endpoint_port = 8080;
  int heart_beat_interval = 3;
  bool connected_to_relay = false;
  bool is_authenticated = false;
  std::int32_t my_connection_id = 0;
  std::string server_name;
  std::string server_data = "map 1";
  int max_server_players = 4;
  bool is_public_server = true;
  std::optional<std::string> server_id = std::string();
  bool is_server = false;
  bool is_client = false;
  std::optional<std::string> cached_host_id;
  int current_member_id = 1;
  std::map<std::int32_t, int> connected_relay_clients;
  std::map<int, std::int32_t> connected_relay_clients_reverse;
  std::map<std::string, relay_room> relay_server_list;
  NetBuffer relay_client_send_buffer{0};
  rudp_transport client_to_server_transport;
  // Where the room list is asked for; the driver sets it. Without one no list is fetched.
  HttpClient* http = nullptr;
  // Microseconds of the process clock at the last heartbeat check that found 3 s passed.
  std::uint64_t last_hb_time = 0;

 private:
  void Send(int channel);
  void StartMessage(relay_opcode opcode);
  void Handle(NetBuffer& message, int channel);
  void ReadRoomList(const std::string& text);
};

void rudp_log_errors_default(int code, const std::string& text);
// True only when the relay client exists and the datagram came from its relay to its link's socket.
bool rudp_is_message_from_relay_server(const UdpSocket* socket, const std::string& address, int port);
