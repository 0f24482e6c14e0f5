// The only file of the transport that reads JSON.
#include <nlohmann/json.hpp>

#include "net/transport/relay_transport.h"

// Replaces the whole map. The first entry that is no object, or lacks a field or has one of the
// wrong type, ends the reading, and the rooms before it stay in the map.
void relay_read_room_list_from_json(std::map<std::string, relay_room>& rooms, std::string_view text) {
  rooms.clear();
  if (text.empty()) return;
  // With exceptions turned off, broken text gives a discarded value, which is no array and so
  // leaves the list empty.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) return;
  // Clamps before the cast, because casting a double outside the range of int32 is undefined. 3.9
  // becomes 3, and 5000000000 becomes 2147483647.
  const auto whole = [](const nlohmann::json& value) {
    const double number = value.get<double>();
    return number != number         ? 0
           : number > 2147483647.0  ? 2147483647
           : number < -2147483648.0 ? INT32_MIN
                                    : static_cast<std::int32_t>(number);
  };
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object()) return;
    const auto id = entry.find("serverId");
    const auto host = entry.find("hostId");
    const auto name = entry.find("serverName");
    const auto data = entry.find("serverData");
    const auto isPublic = entry.find("isPublic");
    const auto maxPlayers = entry.find("maxPlayers");
    const auto players = entry.find("currentPlayers");
    const auto end = entry.end();
    if (id == end || host == end || name == end || data == end || isPublic == end || maxPlayers == end ||
        players == end) {
      return;
    }
    if (!id->is_string() || !host->is_number() || !name->is_string() || !data->is_string() ||
        !isPublic->is_boolean() || !maxPlayers->is_number() || !players->is_number()) {
      return;
    }
    relay_room room{.server_id = id->get<std::string>(),
                    .host_id = whole(*host),
                    .server_name = name->get<std::string>(),
                    .server_data = data->get<std::string>(),
                    .is_public = isPublic->get<bool>(),
                    .max_player_count = whole(*maxPlayers),
                    .current_player_count = whole(*players)};
    // If an id occurs twice, the first entry wins.
    rooms.try_emplace(room.server_id, std::move(room));
  }
}
