/*
 * Speaks the relay's protocol for a host or a joined client. Outgoing calls build one message at a
 * time in a shared send buffer, between StartMessage and Send; incoming slices pass through
 * fn_on_data to Handle, which updates the room state and fires the global hooks. The link has to
 * be up first: the relay's authentication request is answered with the key, and its acceptance
 * triggers the first room-list request. Hosting and joining set the role at once, before the relay
 * confirms, and the role decides how later messages are understood.
 */
#include "net/transport/relay_transport.h"

#include <cstring>
#include <utility>

#include "engine/base/log.h"
#include "engine/net/http.h"

// Defined here, where relay_transport is complete; the unique_ptr to it could not be destroyed in
// a file that sees just the forward declaration.
relay_globals::relay_globals() = default;
relay_globals::~relay_globals() = default;

relay_globals& relay_global() {
  static relay_globals globals;
  return globals;
}

void relay_reset_globals() {
  relay_globals& globals = relay_global();
  globals.relay_active_transport.reset();
  globals.relay_logic_buffer = NetBuffer(relay_globals::kLogicBufferSize, false);
  // The room-list readers capture the transport that was just destroyed, so they have to go with
  // it.
  globals.relay_current_http_callbacks.clear();
  globals.relay_on_connected_to_server_once = nullptr;
  globals.relay_on_create_room_once = nullptr;
  globals.relay_on_join_room_once = nullptr;
  globals.relay_on_player_joined_room = nullptr;
  globals.relay_on_player_left_room = nullptr;
}

void rudp_log_errors_default(int code, const std::string& text) { LogDebug("RUDP error {}: {}", code, text); }

relay_transport::relay_transport(std::string key, std::string ip, int udp_port, int http_port,
                                 rudp_clock clock)
    : authentication_key(std::move(key)),
      server_ip(std::move(ip)),
      server_port(udp_port),
      endpoint_port(http_port),
      client_to_server_transport(std::move(clock)) {
  // The handlers capture `this`, so the transport must stay at one address for as long as the link
  // can call them.
  rudp_sync_events(
      client_to_server_transport, [this] { connected_to_relay = true; },
      [this](const rudp_buffer_slice& slice, int channel) { fn_on_data(slice, channel); },
      [this] {
        // Only the link's own state is dropped here. The role and the room tables stay until
        // fn_connect starts the next link.
        connected_to_relay = false;
        is_authenticated = false;
        my_connection_id = 0;
      },
      rudp_log_errors_default);
}

void relay_transport::fn_connect_to_relay() {
  if (!connected_to_relay) fn_connect(server_ip, server_port);
}

void relay_transport::fn_connect(const std::string& address, int udp_port) {
  client_to_server_transport.port = udp_port;
  server_ip = address;
  // Growable, so the message builders do not check their writes for room.
  relay_client_send_buffer = NetBuffer(0);
  // The relay forgets the rooms of a link that ended, so a new link starts without any role. Keeping a
  // pending create or join here would refuse every later request.
  if (!client_to_server_transport.client.connected) {
    is_server = false;
    is_client = false;
    cached_host_id.reset();
    server_id = std::string();
    connected_relay_clients.clear();
    connected_relay_clients_reverse.clear();
  }
  client_to_server_transport.fn_client_connect(address);
}

void relay_transport::fn_disconnect_from_relay() { client_to_server_transport.fn_client_disconnect(); }

// Rewinds without clearing. Bytes of a longer earlier message may remain behind the position, but
// Send passes on a slice that ends at the position: a heartbeat after a 100-byte message is still
// one byte.
void relay_transport::StartMessage(relay_opcode opcode) {
  relay_client_send_buffer.Seek(0);
  relay_client_send_buffer.WriteU8(opcode);
}

void relay_transport::Send(int channel) {
  client_to_server_transport.fn_client_send(rudp_buffer_slice(relay_client_send_buffer), channel);
}

void relay_transport::fn_send_heart_beat() {
  if (!connected_to_relay) return;
  StartMessage(relay_opcode_heat_beat);
  Send(transport_channel_reliable);
}

void relay_transport::fn_server_start() {
  if (!connected_to_relay) {
    LogDebug("Not connected to relay! Server failed to start.");
    return;
  }
  if (is_server || is_client) {
    LogDebug("Cannot host while already hosting or connected!");
    return;
  }
  // Set before the answer arrives, because Handle ignores a created room when this flag is off,
  // and because it refuses a second request in the meantime.
  is_server = true;
  connected_relay_clients.clear();
  connected_relay_clients_reverse.clear();
  // Member numbers start at 1 for each room and are not reused within it, even after a member
  // leaves.
  current_member_id = 1;
  // The fields carry no names on the wire, so their order and widths are the format and must not
  // change on this side alone.
  StartMessage(relay_opcode_create_room);
  relay_client_send_buffer.WriteS32(max_server_players);
  buffer_write_string(relay_client_send_buffer, server_name);
  relay_client_send_buffer.WriteBool(is_public_server);
  buffer_write_string(relay_client_send_buffer, server_data);
  relay_client_send_buffer.WriteBool(false);
  buffer_write_string(relay_client_send_buffer, "0.0.0.0");
  relay_client_send_buffer.WriteBool(false);
  relay_client_send_buffer.WriteS32(1);
  Send(transport_channel_reliable);
}

// Clearing the flag first also covers a create still under way: its late answer finds no host role
// and is dropped.
void relay_transport::fn_server_stop() {
  if (!is_server) return;
  is_server = false;
  StartMessage(relay_opcode_leave_room);
  Send(transport_channel_reliable);
  server_id.reset();
  connected_relay_clients.clear();
  connected_relay_clients_reverse.clear();
}

// Without a link the caller hears of the failure through the disconnect callback; with a role
// already taken the call does nothing.
void relay_transport::fn_client_connect(const std::string& room_id) {
  if (!connected_to_relay) {
    if (on_client_disconnected_callback) on_client_disconnected_callback();
    return;
  }
  if (is_server || is_client) return;
  // Held here until the relay confirms the join; only then does it become server_id.
  cached_host_id = room_id;
  StartMessage(relay_opcode_join_server);
  buffer_write_string(relay_client_send_buffer, room_id);
  relay_client_send_buffer.WriteBool(false);
  buffer_write_string(relay_client_send_buffer, "0.0.0.0");
  Send(transport_channel_reliable);
  is_client = true;
}

// Does not ask for a role first, so it also calls off a join that has not been confirmed. The
// leave message goes out only over a live link.
void relay_transport::fn_client_disconnect() {
  is_client = false;
  cached_host_id.reset();
  if (connected_to_relay) {
    StartMessage(relay_opcode_leave_room);
    Send(transport_channel_reliable);
  }
  server_id.reset();
}

// Callers name members by local number, the relay by its own id. If the first to join has relay id
// 57, sending to member 1 writes 57 behind the block. An unknown number is dropped silently.
void relay_transport::fn_server_send(int member, const rudp_buffer_slice& slice, int channel) {
  const auto found = connected_relay_clients_reverse.find(member);
  if (found == connected_relay_clients_reverse.end()) return;
  StartMessage(relay_opcode_send_data);
  buffer_write_bytes(relay_client_send_buffer, slice.Bytes());
  relay_client_send_buffer.WriteS32(found->second);
  Send(channel);
}

void relay_transport::fn_client_send(const rudp_buffer_slice& slice, int channel) {
  StartMessage(relay_opcode_send_data);
  buffer_write_bytes(relay_client_send_buffer, slice.Bytes());
  // Same layout as the host's message, with 0 in the place of the target's id.
  relay_client_send_buffer.WriteS32(0);
  Send(channel);
}

const relay_room* relay_transport::fn_get_server_from_id(const std::string& room_id) const {
  const auto found = relay_server_list.find(room_id);
  return found == relay_server_list.end() ? nullptr : &found->second;
}

void relay_transport::fn_request_server_list() {
  if (!http) return;
  // A colon marks an IPv6 address, which a URL needs in brackets to tell it from the port.
  const bool v6 = server_ip.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + server_ip + "]" : server_ip;
  const int id =
      http->Get(server_ip.empty() ? std::string()
                                  : "http://" + host + ":" + std::to_string(endpoint_port) + "/api/servers");
  // The driver finds this reader by the request's id and removes it when the reply comes. It
  // captures `this`, so it must not outlive the transport.
  relay_global().relay_current_http_callbacks[id] = [this](const std::string& text) { ReadRoomList(text); };
}

void relay_transport::ReadRoomList(const std::string& text) {
  relay_read_room_list_from_json(relay_server_list, text);
  // A list fetched before our own room existed must not make the host lose its room.
  if (is_server && server_id && !server_id->empty() && !relay_server_list.contains(*server_id)) {
    // The host counts itself: with two members connected the record shows 3 players.
    relay_server_list.emplace(
        *server_id, relay_room{.server_id = *server_id,
                               .host_id = my_connection_id,
                               .server_name = server_name,
                               .server_data = server_data,
                               .is_public = is_public_server,
                               .max_player_count = max_server_players,
                               .current_player_count = 1 + static_cast<int>(connected_relay_clients.size())});
  }
}

void relay_transport::fn_client_early_update() { client_to_server_transport.fn_client_early_update(); }

void relay_transport::fn_client_late_update() { client_to_server_transport.fn_client_late_update(); }

void relay_transport::fn_on_data(const rudp_buffer_slice& slice, int channel) {
  if (!slice.buffer) return;
  const std::span<const std::uint8_t> bytes = slice.Bytes();
  if (bytes.empty()) return;
  // Parsing in place works only if the buffer's end is also the slice's end, since NetBuffer stops
  // reads at its own size. A slice of 20 bytes at offset 4 is parsed in place in a 24-byte buffer,
  // but copied out of a 2048-byte one.
  if (slice.offset + bytes.size() == slice.buffer->Size()) {
    NetBuffer& message = *slice.buffer;
    message.ClearFailed();
    message.Seek(slice.offset);
    Handle(message, channel);
    return;
  }
  // The slice ends before its buffer does; the parser must not read past the slice.
  static NetBuffer copy;
  copy.Resize(bytes.size());
  std::memcpy(copy.Data(), bytes.data(), bytes.size());
  // The copy is kept between calls, so a failure left by the previous message has to be cleared.
  copy.ClearFailed();
  copy.Seek(0);
  Handle(copy, channel);
}

// Each case checks Failed before it acts on a number it has read, because a truncated message
// yields zeros that would pass for an id.
void relay_transport::Handle(NetBuffer& message, int channel) {
  relay_globals& globals = relay_global();
  const std::uint8_t opcode = message.ReadU8();
  switch (opcode) {
    case relay_opcode_request_id: {
      const std::int32_t id = message.ReadS32();
      if (!message.Failed()) my_connection_id = id;
      break;
    }
    case relay_opcode_get_data: {
      // The payload is copied into the one shared work buffer, so the slice given to a callback
      // holds only until something else is written there.
      NetBuffer& logic = globals.relay_logic_buffer;
      if (!buffer_read_bytes(message, logic)) {
        LogDebug("relay: dropped a data message whose block does not fit the work buffer");
        break;
      }
      // The position after the read is the block's length. The work buffer keeps its full size, so
      // a 12-byte payload needs a slice of explicitly 12 bytes.
      const std::size_t length = logic.Position();
      logic.Seek(0);
      const rudp_buffer_slice payload(logic, 0, length);
      if (is_server) {
        // The sender's id follows the block and is read only on the host. It is turned into the
        // local member number, and data from an id that never joined is dropped.
        const std::int32_t sender = message.ReadS32();
        if (message.Failed()) break;
        const auto member = connected_relay_clients.find(sender);
        if (member != connected_relay_clients.end() && on_server_data_received_callback) {
          on_server_data_received_callback(member->second, payload, channel);
        }
      } else if (is_client) {
        if (on_client_data_received_callback) on_client_data_received_callback(payload, channel);
      }
      break;
    }
    case relay_opcode_server_joined: {
      const std::int32_t id = message.ReadS32();
      if (message.Failed()) break;
      // One opcode with two meanings: to a client it confirms its own join, to a host it announces
      // a new member.
      if (is_client) {
        if (cached_host_id) {
          server_id = std::exchange(cached_host_id, std::nullopt);
          LogDebug("Join room succeed!!, Room id {}", *server_id);
          // The list fetched at authentication may predate the room; the joiner needs its record.
          fn_request_server_list();
        }
        // Exchanged for null before the call, so the hook can set its successor from inside
        // without having it wiped afterwards.
        if (auto once = std::exchange(globals.relay_on_join_room_once, nullptr)) once(true, my_connection_id);
      } else if (is_server) {
        // Both maps must change together: this one serves received data, the reverse one serves
        // sending. The hook gets the relay's id, not the member number, and can already send to
        // the member by number.
        connected_relay_clients[id] = current_member_id;
        connected_relay_clients_reverse[current_member_id] = id;
        if (globals.relay_on_player_joined_room) globals.relay_on_player_joined_room(id);
        ++current_member_id;
      }
      break;
    }
    case relay_opcode_server_left:
      if (is_client) {
        // The role is dropped before the hook runs, so the hook can start a new join straight
        // away.
        is_client = false;
        cached_host_id.reset();
        if (globals.relay_on_player_left_room) globals.relay_on_player_left_room(std::nullopt);
      }
      break;
    case relay_opcode_player_disconnected: {
      const std::int32_t id = message.ReadS32();
      if (message.Failed() || !is_server) break;
      const auto member = connected_relay_clients.find(id);
      if (member == connected_relay_clients.end()) break;
      // The reverse entry goes first, since its key is read from the entry that the next line
      // destroys.
      connected_relay_clients_reverse.erase(member->second);
      connected_relay_clients.erase(member);
      if (globals.relay_on_player_left_room) globals.relay_on_player_left_room(id);
      break;
    }
    case relay_opcode_room_created: {
      std::optional<std::string> id = buffer_read_string(message);
      // An answer to a create that was called off meanwhile names no room of ours.
      if (!id || !is_server) break;
      server_id = *id;
      // A record already fetched under this id is kept. It is entered before the hook fires, so
      // the hook can look the room up.
      relay_server_list.try_emplace(*id, relay_room{.server_id = *id,
                                                    .host_id = my_connection_id,
                                                    .server_name = server_name,
                                                    .server_data = server_data,
                                                    .is_public = is_public_server,
                                                    .max_player_count = max_server_players,
                                                    .current_player_count = 1});
      if (auto once = std::exchange(globals.relay_on_create_room_once, nullptr)) once(true, my_connection_id);
      break;
    }
    case relay_opcode_authentication_request:
      StartMessage(relay_opcode_authentication_response);
      buffer_write_string(relay_client_send_buffer, authentication_key);
      Send(transport_channel_reliable);
      break;
    case relay_opcode_authenticated:
      is_authenticated = true;
      fn_request_server_list();
      break;
    // Unknown opcodes are ignored and change nothing.
    default: break;
  }
}

// Address, port and the socket object itself must all match. The address is compared as text, so
// another spelling of the same one does not count.
bool relay_transport::fn_is_message_from_relay_server(const UdpSocket* socket, const std::string& address,
                                                      int port) const {
  const rudp_client& client = client_to_server_transport.client;
  return server_ip == address && server_port == port && client.connection && client.connection->socket &&
         &*client.connection->socket == socket;
}

// False when there is no relay client, so callers need not check for one first.
bool rudp_is_message_from_relay_server(const UdpSocket* socket, const std::string& address, int port) {
  const auto& transport = relay_global().relay_active_transport;
  return transport && transport->fn_is_message_from_relay_server(socket, address, port);
}
