#include "net/transport/room_api.h"

#include "engine/base/log.h"

namespace {

relay_transport* Relay() { return relay_global().relay_active_transport.get(); }

}  // namespace

void relay_connect_to_server(std::function<void(bool)> callback) {
  relay_transport* relay = Relay();
  if (!relay) {
    LogDebug("找不到RELAY SYSTEM Object，因此无法连接。");
    return;
  }
  if (relay_is_connected_to_server()) {
    LogDebug("已经与服务器连接，不需要再次连接。");
    if (callback) callback(true);
    return;
  }
  relay_global().relay_on_connected_to_server_once = std::move(callback);
  relay->fn_connect_to_relay();
}

bool relay_is_connected_to_server() {
  const relay_transport* relay = Relay();
  return relay && relay->connected_to_relay && relay->is_authenticated;
}

void relay_disconnect_from_server() {
  if (relay_transport* relay = Relay()) relay->fn_disconnect_from_relay();
}

void relay_create_room(bool is_public, const std::string& name,
                       std::function<void(bool, std::int32_t)> callback) {
  relay_transport* relay = Relay();
  if (!relay || relay_is_in_room()) return;
  relay_global().relay_on_create_room_once = std::move(callback);
  relay->server_id = std::string();
  relay->server_name = name;
  relay->is_public_server = is_public;
  relay->fn_server_start();
}

void relay_join_room(const std::string& room_id, std::function<void(bool, std::int32_t)> callback) {
  relay_transport* relay = Relay();
  if (!relay || relay_is_in_room() || relay_is_joining_room()) return;
  relay_global().relay_on_join_room_once = std::move(callback);
  relay->fn_client_connect(room_id);
}

void relay_quit_current_room() {
  relay_transport* relay = Relay();
  if (!relay || (!relay_is_in_room() && !relay_is_joining_room())) return;
  if (relay_am_i_owner()) {
    relay->fn_server_stop();
  } else {
    relay->fn_client_disconnect();
  }
}

bool relay_is_in_room() {
  const relay_transport* relay = Relay();
  return relay && relay->server_id && !relay->server_id->empty();
}

bool relay_is_joining_room() {
  const relay_transport* relay = Relay();
  return relay && relay->server_id && relay->server_id->empty() && (relay->is_server || relay->is_client);
}

const relay_room* relay_get_current_room() {
  const relay_transport* relay = Relay();
  if (!relay || !relay->server_id) return nullptr;
  return relay_find_room_by_id(*relay->server_id);
}

const relay_room* relay_find_room_by_id(const std::string& room_id) {
  const relay_transport* relay = Relay();
  return relay ? relay->fn_get_server_from_id(room_id) : nullptr;
}

bool relay_am_i_owner() {
  const relay_transport* relay = Relay();
  return !relay || relay->is_server;
}

void relay_send_buffer(bool reliable, const rudp_buffer_slice& slice) {
  if (slice.Bytes().size() != slice.count) {
    LogDebug("relay: a slice of {} bytes reaches past its buffer; not sent", slice.count);
    return;
  }
  relay_send_buffer(reliable, slice.Bytes());
}

void relay_send_buffer(bool reliable, std::span<const std::uint8_t> bytes) {
  NetBuffer& logic = relay_global().relay_logic_buffer;
  if (5 + bytes.size() > logic.Size()) {
    LogDebug("relay: a game message of {} bytes does not fit a payload; not sent", bytes.size());
    return;
  }
  // A received payload passed straight back lies in the work buffer itself; framing would overwrite it.
  std::vector<std::uint8_t> copy;
  const std::uint8_t* start = logic.Data();
  if (!bytes.empty() && bytes.data() >= start && bytes.data() < start + logic.Size()) {
    copy.assign(bytes.begin(), bytes.end());
    bytes = copy;
  }
  logic.Seek(0);
  logic.WriteU8(relay_type_buffer);
  logic.WriteU32(static_cast<std::uint32_t>(bytes.size()));
  logic.Write(bytes);
  internal_relay_send_buffer_do_not_use(reliable, rudp_buffer_slice(logic, 0, logic.Position()));
}

void internal_relay_send_buffer_do_not_use(bool reliable, const rudp_buffer_slice& payload) {
  relay_transport* relay = Relay();
  if (!relay) return;
  const int channel = reliable ? transport_channel_reliable : transport_channel_unreliable;
  if (relay_am_i_owner()) {
    // Copied first: a send must not be thrown off by a member leaving during it.
    std::vector<int> members;
    for (const auto& [id, member] : relay->connected_relay_clients) members.push_back(member);
    for (int member : members) relay->fn_server_send(member, payload, channel);
  } else {
    relay->fn_client_send(payload, channel);
  }
}

void relay_register_data_recv_events(std::function<void(int, const rudp_buffer_slice&, int)> callback) {
  relay_transport* relay = Relay();
  if (!relay) return;
  relay->on_server_data_received_callback = callback;
  relay->on_client_data_received_callback = [callback](const rudp_buffer_slice& slice, int channel) {
    if (callback) callback(0, slice, channel);
  };
}

void relay_set_player_joined_room_callback(std::function<void(std::int32_t)> callback) {
  relay_global().relay_on_player_joined_room = std::move(callback);
}

void relay_set_player_left_room_callback(std::function<void(std::optional<std::int32_t>)> callback) {
  relay_global().relay_on_player_left_room = std::move(callback);
}
