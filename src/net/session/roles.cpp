/*
 * Each query answers from a forced role when one is set, otherwise from the relay link, room
 * ownership and the session manager's status.
 */
#include "net/session/roles.h"

#include <optional>

#include "net/session/objNetManager.h"
#include "net/transport/room_api.h"

namespace {

struct RoleOverride {
  std::optional<NetRole> role;
  std::int32_t ownRelayId = 0;
};

RoleOverride& Override() {
  static RoleOverride state;
  return state;
}

}  // namespace

void SetNetRole(NetRole role) {
  // NotConnected is stored as an empty role, so any role held here means connected.
  Override().role = role == NetRole::NotConnected ? std::nullopt : std::optional<NetRole>(role);
}

bool isNotConnect() {
  if (Override().role) return false;
  return !relay_is_connected_to_server();
}

bool isHost() {
  if (Override().role) return *Override().role == NetRole::Host;
  const objNetManager* manager = NetManager();
  if (!manager || isNotConnect() || !relay_am_i_owner()) return false;
  return manager->zoZavStatus >= 10 && manager->zoZavStatus <= 12;
}

bool isClient() {
  if (Override().role) return *Override().role == NetRole::Client;
  const objNetManager* manager = NetManager();
  // Ownership and status must agree: an owner at status 14 is neither client nor host.
  if (!manager || isNotConnect() || relay_am_i_owner()) return false;
  return manager->zoZavStatus >= 14 && manager->zoZavStatus <= 19;
}

std::int32_t OwnRelayId() {
  if (Override().role) return Override().ownRelayId;
  const objNetManager* manager = NetManager();
  return manager && manager->zoZavConnectId ? *manager->zoZavConnectId : 0;
}

// Read only while a role is forced; SetNetRole leaves it unchanged, so it carries over to the next
// forced role.
void SetOwnRelayId(std::int32_t id) { Override().ownRelayId = id; }
