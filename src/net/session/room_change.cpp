// Both players change between the world map, dungeons and towers together: the one who uses an
// entrance asks the other first. The handshake's screens belong to the lobby; until they stand, an
// entrance used in a session with a partner tells the player that the partner must come along.

#include "core/localization.h"
#include "net/session/objNetManager.h"
#include "net/session/room_snapshot.h"
#include "ui/draw_message.h"

void objNetManager::startDungeonInvite(KindId entrance) {
  enterDungeonObjIndex = entrance;
  DrawMessage(Localize("uiNetInviteEnterDungeon"));
}

bool enterDungeonHandle(objNetManager& manager) {
  (void)manager;
  return false;
}

void startDungeonBeInvite(objNetManager& manager) { manager.enterDungeonState = 6; }

void ReceiveEntrance(objNetManager& manager, std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const std::uint16_t object = reader.Number<std::uint16_t>();
  if (reader.Failed() || object >= Kinds().size()) return;
  manager.enterDungeonObjIndex = KindId{object};
}

void DrawInviteDialog(objNetManager& manager) { (void)manager; }
