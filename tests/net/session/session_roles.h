#pragma once

#include <vector>

#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "net/transport/relay_transport.h"

// A host's or a client's session standing on `manager`, the relay link faked by the role override: the
// host is relay id 1 with its partner 7 in the room, the client is 7.
inline void StandAsHost(objNetManager& manager) {
  relay_global().relay_active_transport->is_server = true;
  SetNetRole(NetRole::Host);
  SetOwnRelayId(1);
  manager.zoZavType = 1;
  manager.zoZavStatus = 10;
  manager.zoZavConnectId = 1;
  manager.playersConnectIDList = {1, 7};
}

inline void StandAsClient(objNetManager& manager, int status = 14) {
  relay_global().relay_active_transport->is_server = false;
  SetNetRole(NetRole::Client);
  SetOwnRelayId(7);
  manager.zoZavType = 2;
  manager.zoZavStatus = status;
  manager.zoZavConnectId = 7;
}

// Ends the standing session, so that the tests after this one find none.
inline void EndSession() {
  SetNetRole(NetRole::NotConnected);
  TheSession() = {};
  relay_reset_globals();
}

// The kinds of the messages queued on `manager` since the last look; the queues are emptied.
inline std::vector<int> TakeSentKinds(objNetManager& manager) {
  std::vector<int> kinds;
  for (auto& queue : manager.sendQueues) {
    for (const NetMessage& message : queue) kinds.push_back(message.size() > 5 ? message[5] : -1);
    queue.clear();
  }
  return kinds;
}
