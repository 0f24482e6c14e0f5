#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/kind.h"
#include "net/session/net_messages.h"

class Instance;
class objNetManager;
class objPlayer;

// The host's room as the joining partner receives it, and the world messages around it. These are the
// session manager's own steps, kept apart from its status machine.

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

// Enemy movement: the host writes as many messages as the enemies need, each within the unreliable
// limit; the client moves its copies.
std::vector<NetMessage> EnemyStateMessages();
void recvNPCInfoHandle(std::span<const std::uint8_t> body);

// The rest of the world's messages.
// Destroys every instance of the kind named, whether the instance registry lists it or not.
void DestroyAllNamed(const char* kind);
int AvatarConnectId(Instance* avatar);
std::string getLoginUserName();
void RemoveSharedResipotory();
void ReleaseSharedChestOf(std::int32_t owner);
void PlaceSharedChest(double x, double y, std::int32_t owner);
void EndSharedChest();
// Message 17 from its network id on: every NPC of the id, culled ones included, takes the quest, the
// spoken flag, the state and the demand. A message cut short, with bytes over, or with a demand that is
// neither empty nor a pair changes nothing.
void ApplyNpcState(std::span<const std::uint8_t> body);
void CloseMenusForLeave();
void CreatePartnerProjectile(std::span<const std::uint8_t> body);
void SummonPartnerSkeleton(double x, double y);
// The side panel's team chat shows the partner's lines in the given colour; it connects itself here.
std::function<void(const std::string&, int)>& TeamChatReceiver();
void ShowTeamChat(const std::string& line);
void RemoveCaughtCreature(std::uint16_t object, std::uint32_t uuid);
void ApplyDungeonObjectState(std::span<const std::uint8_t> body);

// The invitation to change room together.
bool enterDungeonHandle(objNetManager& manager);
// True while the host runs an entrance's enter action for an accepted invitation.
bool EnterActionRunning();
void startDungeonBeInvite(objNetManager& manager);
void ReceiveEntrance(objNetManager& manager, std::span<const std::uint8_t> body);
// Marks the one tower of `kind` that an invitation is for, and clears the mark of every other.
void MarkTower(KindId kind, const std::function<bool(const Instance&)>& chosen);
void DrawInviteDialog(objNetManager& manager);
// The invitation dialogs wait for this player's answer: state 2 (own) and 6 (received).
bool isInviteDialogOn(const objNetManager& manager);
bool isBeInviteDialogOn(const objNetManager& manager);
// Either dialog waits in a session: the player stands still and the touch controls hide meanwhile.
bool InviteDialogWaiting();
