#include "net/session/objNetManager.h"
#include "objects/creatures/parNPC.h"

namespace {

// The NPCs' two messages go out through the session's manager, when there is one.
const bool kNpcMessagesConnected = [] {
  NpcNetwork& network = TheNpcNetwork();
  network.syncNPCState = [](parNPC& npc) {
    if (objNetManager* manager = NetManager()) {
      const ByteBuffer message = NpcStateMessage(npc);
      manager->syncNPCState(NetMessage(message.Bytes().begin(), message.Bytes().end()));
    }
  };
  network.syncNPCEvent = [](parNPC& npc, const std::string& callback) {
    if (objNetManager* manager = NetManager()) manager->syncNPCEvent(npc.zozav_uuid, callback);
  };
  return true;
}();

}  // namespace
