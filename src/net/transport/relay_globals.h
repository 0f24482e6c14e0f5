#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "net/transport/net_buffer.h"

class relay_transport;

// The process-wide state of the relay layers: the one relay client, the work buffer that holds the
// last payload received and the next one sent, the pending room-list requests, and the hooks through
// which the room functions hear back. A hook whose name ends in _once is cleared when it fires.
struct relay_globals {
  static constexpr std::size_t kLogicBufferSize = 65535;

  std::unique_ptr<relay_transport> relay_active_transport;
  NetBuffer relay_logic_buffer{kLogicBufferSize, false};
  // Request id to the function that takes the reply text.
  std::map<int, std::function<void(const std::string&)>> relay_current_http_callbacks;
  std::function<void(bool success)> relay_on_connected_to_server_once;
  std::function<void(bool success, std::int32_t own_id)> relay_on_create_room_once;
  std::function<void(bool success, std::int32_t own_id)> relay_on_join_room_once;
  std::function<void(std::int32_t member_id)> relay_on_player_joined_room;
  // The member's id on the host; nothing on a client, whose host has left.
  std::function<void(std::optional<std::int32_t> member_id)> relay_on_player_left_room;

  relay_globals();
  ~relay_globals();
};

relay_globals& relay_global();
// Back to the state at start-up, dropping the relay client. For tests and for leaving the game.
void relay_reset_globals();

// Payload types: the first byte of every payload inside relay data.
inline constexpr std::uint8_t relay_type_buffer = 0;
inline constexpr std::uint8_t relay_type_bytes = 1;
inline constexpr std::uint8_t relay_type_str = 2;
