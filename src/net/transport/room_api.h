#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "net/transport/net_utilities.h"
#include "net/transport/relay_transport.h"

// The functions through which the rest of the game uses the relay: connect, create, join and leave a
// room, ask for the room and the own role, send a game message to the other player, and hear of
// players joining and leaving. All of them work on the one relay client in relay_global(). Every
// payload is framed as a u8 type 0, a u32 count and that many bytes of one game message.

void relay_connect_to_server(std::function<void(bool)> callback = nullptr);
bool relay_is_connected_to_server();
void relay_disconnect_from_server();
void relay_create_room(bool is_public, const std::string& name,
                       std::function<void(bool, std::int32_t)> callback);
void relay_join_room(const std::string& room_id, std::function<void(bool, std::int32_t)> callback);
// Leaves the room, or calls off a create or join that has not been answered yet.
void relay_quit_current_room();
bool relay_is_in_room();
bool relay_is_joining_room();
const relay_room* relay_get_current_room();
const relay_room* relay_find_room_by_id(const std::string& room_id);
// True without a relay client and for the host of a room.
bool relay_am_i_owner();
// Sends one game message to every member (host) or to the host (member). A message that does not fit
// the work buffer with its framing is refused with a line in the debug log.
void relay_send_buffer(bool reliable, const rudp_buffer_slice& slice);
// The same for bytes held anywhere else, such as a game message in one of the engine's byte buffers.
void relay_send_buffer(bool reliable, std::span<const std::uint8_t> message);
void internal_relay_send_buffer_do_not_use(bool reliable, const rudp_buffer_slice& payload);
// The data hook gets the sender (a member number on the host, 0 on a client), the payload, type byte
// first, and the channel (0 reliable, 1 unreliable).
void relay_register_data_recv_events(std::function<void(int, const rudp_buffer_slice&, int)> callback);
void relay_set_player_joined_room_callback(std::function<void(std::int32_t)> callback);
void relay_set_player_left_room_callback(std::function<void(std::optional<std::int32_t>)> callback);
