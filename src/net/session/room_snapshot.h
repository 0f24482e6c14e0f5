#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/kind.h"
#include "net/session/net_messages.h"

class Instance;
class objNetManager;
class objPlayer;

// The host's room as the joining partner receives it: the snapshot, the members and the lands. These are
// the session manager's own steps, kept apart from its status machine.

// Builds the snapshot of the current room addressed to `target` (0: every member) into the manager's
// send list, replacing what was left of an earlier one.
void setUpRoomInitInfo(objNetManager& manager, std::int32_t target);
// The client's rebuild of the island room from the received pieces, and of any other room.
void clientJoinedRoomInit(objNetManager& manager);
void clientEnterDungeonInit(objNetManager& manager);
// The host's room is a level of the void: its number, its clock and whether it is cleared, as the
// snapshot's summary gives them; nothing for any other room, or for values that name no level.
struct SnapshotVoidLevel {
  int level = 1;
  double timerCurrent = 0;
  double timerMax = 0;
  bool levelIsComplete = false;
};
std::optional<SnapshotVoidLevel> SnapshotVoid(const objNetManager& manager);
// The host's room is a zone of a mod: its id and name as the host knows them, and the same zone among
// this machine's, when it has the mod. Nothing for the main island, the void and a dungeon.
struct SnapshotZone {
  std::string saveId;
  std::string name;
  std::optional<int> zone;
};
std::optional<SnapshotZone> SnapshotOtherZone(const objNetManager& manager);
// The members piece: the host's permissions and the relay ids of the session.
void ReceiveMembers(objNetManager& manager, std::span<const std::uint8_t> body);
void ApplyOwnedLands(const OwnedLandsWire& lands);
// The purchase markers of every buy-land view follow the lands again.
void RefreshLandViews();

// Land purchases: the terrain message the host sends after one, and its receipt on the client.
NetMessage LandTerrainMessage();
void ApplyLandTerrain(std::span<const std::uint8_t> body);
// The host carries out a land purchase that its partner asked for; false when the land cannot be bought.
bool HostBuysLandForClient(double x, double y);
