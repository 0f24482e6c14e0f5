#include "net/session/roles.h"

namespace {

struct SessionRoleState {
  NetRole role = NetRole::NotConnected;
  std::int32_t ownRelayId = 0;
};

SessionRoleState& State() {
  static SessionRoleState state;
  return state;
}

}  // namespace

NetRole CurrentNetRole() { return State().role; }
void SetNetRole(NetRole role) { State().role = role; }
bool isHost() { return State().role == NetRole::Host; }
bool isClient() { return State().role == NetRole::Client; }
bool isNotConnect() { return State().role == NetRole::NotConnected; }
std::int32_t OwnRelayId() { return State().ownRelayId; }
void SetOwnRelayId(std::int32_t id) { State().ownRelayId = id; }
