/*
 * Runs a shared session as a state machine on zoZavStatus, advanced by OnStep. A host connects (4,
 * 5), creates its room (9) and hosts (10), with 11 and 12 covering its moves between rooms. A
 * client connects, joins (13), loads the host's snapshot (15, 17, 19), rebuilds it (16, 18) and
 * plays (14). Outgoing messages wait in sendQueues, while snapshot pieces leave one at a time;
 * incoming ones pass recvEventsHandle, which applies, holds or drops them by status. A session
 * ends through 6, 7 and 8 back to 0.
 */
#include "net/session/objNetManager.h"

#include <algorithm>
#include <cmath>

#include "core/game_state.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/lobby_look.h"
#include "frontend/transition.h"
#include "inventory/item_pop_up.h"
#include "inventory/stores/objVault.h"
#include "inventory/toolbar.h"
#include "net/session/kill_credit.h"
#include "net/session/relay_driver.h"
#include "net/session/roles.h"
#include "net/session/room_change.h"
#include "net/session/room_snapshot.h"
#include "net/session/session_globals.h"
#include "net/session/session_world.h"
#include "net/transport/room_api.h"
#include "objects/game_object.h"
#include "objects/parZOZavObject.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/skills.h"
#include "resources/void/void_mode.h"
#include "save/load/game_save.h"
#include "save/load/save_state.h"
#include "ui/common_dialog.h"
#include "ui/draw_message.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objNetManager, {.depth = -9998, .persistent = true});

namespace {

// Every host names its relay room the same.
constexpr const char* kRoomName = "Tillwick";
constexpr std::size_t kMaxHeldMessages = 16384;
// 16 MiB, counted over whole payloads with their headers, as Hold and ReleaseHeld add them up.
constexpr std::size_t kMaxHeldBytes = 16u << 20;
constexpr const char* kConnectErrorRoom = "rmConnectError";
constexpr const char* kClientLoadingRoom = "rmZOZavClientLoading";

Ref<objNetManager>& Current() {
  static Ref<objNetManager> manager;
  return manager;
}

// An unknown room name leaves the player in the current room without an error; callers set the
// next status regardless.
void GotoRoom(std::string_view name) {
  if (TheRooms().Find(name) >= 0) RoomGoto(name);
}

bool InRoomNamed(std::string_view name) { return CurrentRoomName() == name; }

int RoomIndex(std::string_view name) { return TheRooms().Find(name); }

// 10 and 12 belong to the host, the rest to the client. A client in 13, 16 or 18 is refused here,
// yet recvEventsHandle still lets its messages in as early ones to be held.
bool StatusTakesInput(int status) {
  switch (status) {
    case 10:
    case 12:
    case 14:
    case 15:
    case 17:
    case 19: return true;
    default: return false;
  }
}

// The client statuses that wait for a snapshot to be complete. 16 and 18 are left out because by
// then the snapshot is in and only the rebuild remains.
bool LoadingStatus(int status) { return status == 15 || status == 17 || status == 19; }

// The play messages that only make sense while both worlds stand: a client that is still loading keeps
// them until its rebuild is done; the passing streams (player and enemy states, hits, shots) are not
// worth keeping, and the session's own messages act at once.
enum class LoadingUse { Apply, Hold, Drop };
// A kind not listed here falls to Hold, so a new message kind is delayed during loading rather
// than lost. List it only if it can be dropped or must act before the rebuild.
LoadingUse WhileLoading(NetKind kind) {
  switch (kind) {
    case NetKind::PlayerFull:
    case NetKind::PlayerShort:
    case NetKind::EnemyState:
    case NetKind::HostHit:
    case NetKind::ClientHit:
    case NetKind::Projectile: return LoadingUse::Drop;
    case NetKind::HostRoom:
    case NetKind::AllDead:
    case NetKind::ForceLeave:
    case NetKind::Permissions:
    case NetKind::Skills:
    case NetKind::Feats:
    case NetKind::TeamChat:
    case NetKind::ChestOpened:
    case NetKind::ChestClosed: return LoadingUse::Apply;
    default: return LoadingUse::Hold;
  }
}

}  // namespace

objNetManager* NetManager() { return Current().Get(); }

objNetManager& EnsureNetManager() {
  if (objNetManager* manager = Current().Get()) return *manager;
  Ref<objNetManager> made = Create<objNetManager>(0, 0);
  Current() = made;
  return *made;
}

// Direction 0 maps "A" to "10" up to "Z" to "35", and direction 1 maps the digits back to the
// letter. Starting at 10 gives each letter exactly two digits, which lets getServerIDFromRoomID
// cut a code into pairs. Another direction gives an empty map.
std::map<std::string, std::string> initNetRoomIDMap(int direction) {
  std::map<std::string, std::string> map;
  if (direction != 0 && direction != 1) return map;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string key(1, letter);
    const std::string digits = std::to_string(10 + (letter - 'A'));
    if (direction == 0) {
      map[key] = digits;
    } else {
      map[digits] = key;
    }
  }
  return map;
}

void objNetManager::OnCreate() {
  // The first manager keeps the place, however it was created; a second one does not displace it
  // here.
  if (!Current()) Current() = Ref<objNetManager>(*this);
  TheGameEntry().doNotSave = false;
  SessionGlobals& session = TheSession();
  session.SharedRepositoryLocked = false;
  session.SharedRepositoryHave = false;
  session.ClientCanBuilding = false;
  session.ClientCanBuyIsland = false;
  session.ClientCanUseRepository = false;
  session.SharedRepository_Slot.fill(SharedChestSlot{});
  session.SharedRepository_StorageSlot.fill(SharedChestLook{});
  roomIdMappingMap_0 = initNetRoomIDMap(0);
  roomIdMappingMap_1 = initNetRoomIDMap(1);
  // The leave dialogs of the game reach the session through these.
  CommonDialogExits& exits = TheCommonDialogExits();
  // The exits look the manager up when they are called instead of capturing this, so they do
  // nothing once it is gone.
  exits.forceToLeave = [] {
    if (objNetManager* manager = NetManager()) manager->syncForceToLeave();
  };
  exits.exitRoom = [] { ExitRoom(); };
  EnsureRelayDriver();
}

// Clears what one session leaves behind, for a new start as well as after an end. It sets
// zoZavType to 0 and empties the room name, so callers fill those in afterwards. zoZavStatus is
// not touched: each caller chooses the next status itself.
void objNetManager::ZOZavInit() {
  resetZOZavUUIDIndexer();
  zoZavType = 0;
  zoZavRoomName.reset();
  currentRoomServerId.reset();
  zoZavConnectId.reset();
  bAutoStartConnectWithHost = false;
  bRoomLeft = false;
  zoZavClientGetInitEnd = false;
  zoZavAllPlayerDungeonDeath = false;
  zoZavAllPlayerDungeonDeathInit = false;
  errorMsg.clear();
  clientStartRoom = -1;
  zoZavRoomInitBufferSize = 0;
  zoZavRoomInitTotalSize = 0;
  SetDropItemRecord(std::nullopt);
  SetGainXpTarget(std::nullopt);
  zozavClientConnectTimer = kConnectSteps;
  playersConnectIDList.clear();
  ForgetRoom();
  zozavUpdateSpecialList.clear();
  for (auto& queue : sendQueues) queue.clear();
  zozavSyncTimer_0_1 = 0;
  zozavSyncTimer_1 = 0;
  zozavSyncTimer_3 = 0;
  held_.clear();
  heldBytes_ = 0;
  TheSession().SharedRepositoryHave = false;
  TheSession().SharedRepositoryLocked = false;
  NormalRepositoryUsedUUID().clear();
  KeptPartnerCharacter().reset();
}

// Drops the partner avatars and both sides of a snapshot: pieces still to be sent and pieces
// received. clientStartRoom is deliberately outside this reset, since IsRoomInitInfoRevEnd accepts
// no snapshot while it is -1 and SendRoomNum sends it when a member joins.
void objNetManager::ForgetRoom() {
  for (Ref<Instance>& avatar : otherPlayerInsList) {
    if (Instance* instance = avatar.Get()) DestroyInstance(*instance);
  }
  otherPlayerInsList.clear();
  zozavRoomInitList.clear();
  zozavRoomInitSizeStr.clear();
  for (auto& list : zozavRoomInitLists) list.clear();
  snapshotLandsArrived_ = false;
}

// The lighter reset for a move between rooms: the connection, the member list, the send queues and
// the held messages stay, unlike in ZOZavInit.
void objNetManager::ZOzavEnterDungeonInit() {
  ForgetRoom();
  zoZavAllPlayerDungeonDeath = false;
  zoZavAllPlayerDungeonDeathInit = false;
}

// Mode 1 hosts and mode 2 joins by room code; another mode, or a join without a code, changes
// nothing. ZOZavInit has to come first because it would wipe the type and room name set after it.
// Status 4 makes the next step open the connection.
void beginMutiPlay(int mode, std::optional<std::string> roomCode) {
  objNetManager* manager = NetManager();
  if (!manager) return;
  if (mode == 2) {
    if (!roomCode) return;
    manager->ZOZavInit();
    manager->zoZavType = 2;
    manager->zoZavStatus = 4;
    manager->zoZavRoomName = std::move(roomCode);
    // A client stands in the host's world, so that world must not go into the client's own save.
    TheGameEntry().doNotSave = true;
  } else if (mode == 1) {
    manager->ZOZavInit();
    manager->zoZavType = 1;
    manager->zoZavStatus = 4;
    TheGameEntry().doNotSave = false;
  }
}

// Only requests the end: the following steps leave the relay room (6), disconnect (7) and wait for
// the link to close (8) before the status is 0.
void ExitRoom() {
  if (objNetManager* manager = NetManager()) manager->zoZavStatus = 6;
}

bool isStatusHostIdle() {
  const objNetManager* manager = NetManager();
  return manager && manager->zoZavType == 1 && manager->zoZavStatus == 10;
}

bool objNetManager::Owner() const { return relay_am_i_owner(); }

// The room code: each letter of the relay's room id as its two digits.
std::string objNetManager::getCurrRoomID() const {
  std::string code;
  if (!currentRoomServerId) return code;
  for (const char letter : *currentRoomServerId) {
    const auto found = roomIdMappingMap_0.find(std::string(1, letter));
    // Characters without an entry in the map are skipped, so only the letters A to Z show up in
    // the code: "ABC" becomes "101112".
    if (found != roomIdMappingMap_0.end()) code += found->second;
  }
  return code;
}

// Reverses getCurrRoomID: "101112" is read as 10, 11, 12 and gives "ABC". An empty code, an odd
// length or a pair outside 10 to 35 gives "00000", so the caller always has a string to pass to
// the relay.
std::string objNetManager::getServerIDFromRoomID(const std::string& code) const {
  if (code.size() % 2 != 0 || code.empty()) return "00000";
  std::string id;
  for (std::size_t i = 0; i < code.size(); i += 2) {
    const auto found = roomIdMappingMap_1.find(code.substr(i, 2));
    if (found == roomIdMappingMap_1.end()) return "00000";
    id += found->second;
  }
  return id;
}

// --- The step -------------------------------------------------------------------------------------

void objNetManager::OnStep() {
  setObjectActiveAll();
  // Timers are counted down before updateAllBuffer and reset after it by checkTimer. The order
  // matters: sending sees a timer at -1 in the one step before it is set back.
  countTimer();
  StepStatus();
  // Comes after StepStatus so that a status reached in this step, such as 15 or 14, already lets
  // waiting messages through.
  ReleaseHeld();
  updateAllBuffer();
  checkTimer();
  if (isNotConnect() && !playersConnectIDList.empty()) playersConnectIDList.clear();
}

// Avatars that no longer exist are removed first; those that remain but were deactivated are woken
// again, so a partner does not freeze when its avatar is switched off.
void objNetManager::setObjectActiveAll() {
  std::erase_if(otherPlayerInsList, [](const Ref<Instance>& avatar) { return !avatar.Get(); });
  for (Ref<Instance>& avatar : otherPlayerInsList) {
    if (auto* object = dynamic_cast<GameObject*>(avatar.Get()); object && IsDeactivated(*object)) {
      TemporaryActivate(*object);
    }
  }
}

void objNetManager::StepStatus() {
  switch (zoZavStatus) {
    case 0: break;
    // The error is logged and cleared before the shutdown, since ZOZavInit at the end of it would
    // erase the text unseen.
    case 1:
      if (!errorMsg.empty()) LogDebug("session: {}", errorMsg);
      errorMsg.clear();
      zoZavStatus = 6;
      break;
    // The link was lost: 2 is the host's case, 3 the client's. Only the client sets alarm 0, which
    // leads through OnUserEvent to the start; a host stays in its own world.
    case 2:
    case 3: {
      const bool client = zoZavStatus == 3;
      ZOZavInit();
      DrawMessage(Localize("disconnect_server"));
      if (client) SetAlarm(0, 120);
      zoZavStatus = 6;
      break;
    }
    case 4:
      relay_connect_to_server();
      zozavClientConnectTimer = kConnectSteps;
      zoZavStatus = 5;
      break;
    case 5: Connecting(); break;
    // Leaving the room, disconnecting and waiting for the link to close each take their own step.
    case 6:
      relay_quit_current_room();
      zoZavStatus = 7;
      break;
    case 7:
      relay_disconnect_from_server();
      zoZavStatus = 8;
      break;
    // Stays here until the relay reports the link closed. Only then does the status become 0,
    // which is what objNetConnectRoomControl waits for before it leaves the error room.
    case 8:
      if (!relay_is_connected_to_server()) {
        ZOZavInit();
        zoZavStatus = 0;
      }
      break;
    // The relay's room state and the id from OnCreateRoom are both needed. Hosting starts only
    // when the relay is in a room, has its record, and the host knows its own id.
    case 9:
      if (const relay_room* room = relay_get_current_room()) currentRoomServerId = room->server_id;
      if (relay_is_in_room() && relay_get_current_room() && zoZavConnectId) zoZavStatus = 10;
      break;
    case 10: Hosting(); break;
    case 11: {
      // The island room starting again in another zone counts as a new room; a void level is sent once
      // it has been laid out.
      const bool started = CurrentRoom() != enterDungeonTmpRoomID || roomStarts_ != hostRoomStarts_;
      if (enterDungeonTmpRoomID != -1 && started && PlayerFind(0) && !VoidLevelPending()) {
        // The partner is told the new room, then the snapshot is prepared. Its pieces go out from
        // Hosting, which runs again once the status is 10.
        setSendBuffer(kQueueReliable,
                      GameMessage(NetKind::HostRoom, RoomBody{static_cast<std::uint32_t>(CurrentRoom())}));
        setUpRoomInitInfo(*this, 0);
        zoZavStatus = 10;
      }
      break;
    }
    case 12: {
      // A host whose partner has gone has nobody to wait for.
      const bool alone = playersConnectIDList.size() <= 1;
      // The list begins with the host's own id, so a size of 1 means no partner. With a partner,
      // the host waits for zoZavAllPlayerDungeonDeathInit; either way it must be back in rmGame
      // with a player before hosting resumes.
      if ((zoZavAllPlayerDungeonDeathInit || alone) && InRoomNamed("rmGame") && PlayerFind(0)) {
        zoZavAllPlayerDungeonDeathInit = false;
        if (!alone) setUpRoomInitInfo(*this, 0);
        zoZavStatus = 10;
      }
      break;
    }
    case 13: Joining(); break;
    case 14: Playing(); break;
    // The first load after joining. The zone check runs before the room change, because it may end
    // the session instead, and the rebuild in 16 follows in a later step than RoomGotoIndex.
    case 15:
      if (zoZavClientGetInitEnd && LeftForMissingZone()) break;
      if (zoZavClientGetInitEnd) {
        zoZavClientGetInitEnd = false;
        zoZavStatus = 16;
        if (clientStartRoom >= 0) RoomGotoIndex(clientStartRoom);
      }
      break;
    case 16:
      clientJoinedRoomInit(*this);
      ToolbarRefresh(true);
      zoZavStatus = 14;
      break;
    // Loading after the host changed rooms. The snapshot alone is not enough: the target room must
    // also be known, and -1 means it is not.
    case 17:
      if (zoZavClientGetInitEnd && enterDungeonTmpRoomID != -1 && LeftForMissingZone()) break;
      if (zoZavClientGetInitEnd && enterDungeonTmpRoomID != -1) {
        zoZavClientGetInitEnd = false;
        zoZavStatus = 18;
        RoomGotoIndex(enterDungeonTmpRoomID);
      }
      break;
    case 18: RebuildAfterRoomChange(); break;
    // Loading after the whole party died. The target is rmGame whatever room was recorded before,
    // so 18 takes its island branch.
    case 19:
      if (zoZavClientGetInitEnd && LeftForMissingZone()) break;
      if (zoZavClientGetInitEnd) {
        zoZavClientGetInitEnd = false;
        enterDungeonTmpRoomID = RoomIndex("rmGame");
        zoZavStatus = 18;
        RoomGotoIndex(enterDungeonTmpRoomID);
      }
      break;
    default: break;
  }
}

// The host stands in a zone of a mod that this machine does not have: the partner cannot stand there
// too. It is told so in a notice that stays until it is read, and leaves the session; a partner that
// already played keeps its character.
bool objNetManager::LeftForMissingZone() {
  const std::optional<SnapshotZone> zone = SnapshotOtherZone(*this);
  // No zone entry in the snapshot, or one that resolves to a zone on this machine, lets loading go
  // on.
  if (!zone || zone->zone) return false;
  LogWarning("session: the host is in the zone {} ({}), which no active mod has", zone->name, zone->saveId);
  zoZavClientGetInitEnd = false;
  if (auto* notice = Create<objCommonDialog>(0, 0, LobbyFrontDepth()).Get()) {
    notice->btnType = 0;
    notice->dialogText = Localize("net_zone_missing") + "\n\"" + zone->name + "\"";
    notice->persistent = true;
  }
  // With a player present, OnUserEvent saves the character on the way out; without one there is
  // nothing to save, so only the transition runs. The caller must stop on true, or it would
  // overwrite the status set below.
  if (PlayerFind(0)) {
    OnUserEvent(0);
  } else {
    TransitionToRoom("rmInputSelect");
  }
  zoZavStatus = 6;
  return true;
}

void objNetManager::Connecting() {
  if (relay_is_connected_to_server()) {
    if (zoZavType == 1) {
      // The callbacks are set before the room is created or joined, so an event that follows the
      // request at once still finds its handler.
      relay_set_player_joined_room_callback([](std::int32_t id) {
        if (objNetManager* manager = NetManager()) manager->OnPlayerJoined(id);
      });
      relay_set_player_left_room_callback([](std::optional<std::int32_t> id) {
        if (objNetManager* manager = NetManager(); manager && id) manager->OnPlayerLeft(*id);
      });
      relay_create_room(true, kRoomName, [](bool success, std::int32_t id) {
        if (objNetManager* manager = NetManager()) manager->OnCreateRoom(success, id);
      });
      zoZavStatus = 9;
    } else {
      // The id is ignored: for a client, somebody leaving counts as the end of the room.
      // OnRoomLeft only raises a flag, which Joining reads as a room not found and Playing as a
      // lost host.
      relay_set_player_left_room_callback([](std::optional<std::int32_t>) {
        if (objNetManager* manager = NetManager()) manager->OnRoomLeft();
      });
      relay_join_room(getServerIDFromRoomID(zoZavRoomName.value_or("")), [](bool success, std::int32_t id) {
        if (objNetManager* manager = NetManager()) manager->OnJoinRoom(success, id);
      });
      // The join wait has its own minute.
      zozavClientConnectTimer = kConnectSteps;
      zoZavStatus = 13;
    }
    return;
  }
  // Counts the steps without a connection; the error path below runs once the count is used up.
  if (zozavClientConnectTimer > 0) {
    --zozavClientConnectTimer;
    return;
  }
  errorMsg = "the relay did not answer in time";
  // A host plays its own world: what it did so far is kept before it is shown the error.
  if (zoZavType == 1) {
    SettleRewardQueue();
    SaveGame();
  }
  GotoRoom(kConnectErrorRoom);
  zoZavStatus = 1;
}

// Lets status 11 notice that the same room started again, when the room index alone would look
// unchanged.
void objNetManager::OnRoomStart() { ++roomStarts_; }

// For a host leaving a zone outside enterDungeonHandle. The current room and start count are
// recorded before the move, so status 11 can tell when the new room has begun. Ignored unless the
// host is at 10.
void objNetManager::hostLeavesZone() {
  if (zoZavType != 1 || zoZavStatus != 10) return;
  hostRoomStarts_ = roomStarts_;
  enterDungeonTmpRoomID = CurrentRoom();
  zoZavStatus = 11;
  ZOzavEnterDungeonInit();
}

void objNetManager::Hosting() {
  // Recorded in each hosting step, ahead of enterDungeonHandle, so that status 11 compares against
  // the state before the move.
  hostRoomStarts_ = roomStarts_;
  enterDungeonTmpRoomID = CurrentRoom();
  if (enterDungeonHandle(*this)) {
    zoZavStatus = 11;
    ZOzavEnterDungeonInit();
    return;
  }
  // All players are dead: the old room's avatars and pieces go, and 12 waits for the return to
  // rmGame.
  if (zoZavAllPlayerDungeonDeath) {
    zoZavAllPlayerDungeonDeath = false;
    zoZavStatus = 12;
    ZOzavEnterDungeonInit();
    return;
  }
  if (isNotConnect()) {
    zoZavStatus = 2;
    return;
  }
  // The flag is raised by alarm 1, and the one for feats by alarm 2. SendRoomInitInfo sets both
  // alarms with the last piece, so these syncs follow the snapshot.
  if (isCanSyncSkill) {
    skillSync();
    isCanSyncSkill = false;
  }
  if (isCanSyncFeats) {
    featsSync();
    isCanSyncFeats = false;
  }
  SendRoomInitInfo();
  hostHandle();
}

void objNetManager::Joining() {
  if (const relay_room* room = relay_get_current_room()) currentRoomServerId = room->server_id;
  const bool inRoom = relay_is_in_room();
  const bool record = relay_get_current_room() != nullptr;
  // All three facts must hold, since the relay reports the room and OnJoinRoom delivers the id
  // separately.
  if (inRoom && record && zoZavConnectId) {
    zoZavClientGetInitEnd = false;
    // ReleaseHeld runs later in this same step and, at 15, hands over the pieces that were held
    // while joining.
    zoZavStatus = 15;
    // The loading wait has its own minute.
    zozavClientConnectTimer = kConnectSteps;
    GotoRoom(kClientLoadingRoom);
    return;
  }
  // A room left before it was entered is shown as not found, through a notice if that kind exists.
  // Status 1 then winds the connection down.
  if (bRoomLeft) {
    bRoomLeft = false;
    if (const KindId notFound = FindKind("objNetRoomNotFound")) TheWorld().Create(notFound, 0, 0, depth - 1);
    zoZavStatus = 1;
    return;
  }
  if (zozavClientConnectTimer > 0) {
    --zozavClientConnectTimer;
    return;
  }
  // Records which of the three conditions was still missing when the wait ran out.
  errorMsg = std::string("no room to join: in room ") + (inRoom ? "yes" : "no") + ", room record " +
             (record ? "yes" : "no") + ", own id " + (zoZavConnectId ? "yes" : "no");
  GotoRoom(kConnectErrorRoom);
  zoZavStatus = 1;
}

void objNetManager::Playing() {
  // The host moved on without an invitation; the new room is on its way.
  if (followHost_) {
    // Nothing received is reset here, unlike in the two moves below: pieces of the new room may
    // already be in, and ForgetRoom would discard them. If the snapshot is already complete,
    // zoZavClientGetInitEnd stays set and 17 need not wait for it again.
    followHost_ = false;
    SaveGameOptions();
    GotoRoom(kClientLoadingRoom);
    zozavClientConnectTimer = kConnectSteps;
    zoZavStatus = 17;
    return;
  }
  if (enterDungeonHandle(*this)) {
    // The character goes along to the next room; the host's world is not the client's to keep.
    SaveGameOptions();
    GotoRoom(kClientLoadingRoom);
    // The flag and the lists belong to the old room. Left standing, they could let 17 go on before
    // the new snapshot has arrived.
    zoZavClientGetInitEnd = false;
    ZOzavEnterDungeonInit();
    playersConnectIDList.clear();
    zozavClientConnectTimer = kConnectSteps;
    zoZavStatus = 17;
    return;
  }
  if (zoZavAllPlayerDungeonDeath) {
    // Tells the host, in the reliable queue, that this client is going back, before its own status
    // moves on.
    setSendBuffer(kQueueReliable, GameMessage(NetKind::ClientBack, RelayIdBody{zoZavConnectId.value_or(0)}));
    zoZavStatus = 19;
    zoZavClientGetInitEnd = false;
    zoZavAllPlayerDungeonDeath = false;
    SaveGameOptions();
    GotoRoom(kClientLoadingRoom);
    ZOzavEnterDungeonInit();
    playersConnectIDList.clear();
    zozavClientConnectTimer = kConnectSteps;
    DestroyAllNamed("objPlayerDeath");
    return;
  }
  if (isNotConnect()) {
    zoZavStatus = 3;
    return;
  }
  // The host gone from a running session: told and taken home as on a lost link.
  if (bRoomLeft) {
    bRoomLeft = false;
    zoZavStatus = 3;
    return;
  }
  clientHandle();
}

// Builds the received room after the room change. For rmGame currentDungeon becomes -4 and the
// toolbar is refreshed; the four named dungeon rooms get 0 to 3. Another room leaves
// currentDungeon as it was.
void objNetManager::RebuildAfterRoomChange() {
  WorldControl* world = TheWorldControl();
  if (enterDungeonTmpRoomID == RoomIndex("rmGame")) {
    if (world) world->currentDungeon = -4;
    clientJoinedRoomInit(*this);
    ToolbarRefresh(true);
  } else {
    const std::string_view room = CurrentRoomName();
    if (world) {
      if (room == "rmAncientTomb") world->currentDungeon = 0;
      if (room == "rmSkullMaze") world->currentDungeon = 1;
      if (room == "rmCrystalCave") world->currentDungeon = 2;
      if (room == "rmFireTemple") world->currentDungeon = 3;
    }
    clientEnterDungeonInit(*this);
  }
  // At 14, ReleaseHeld delivers the play messages kept during loading, in this same step and after
  // the rebuild they depend on.
  zoZavStatus = 14;
}

void objNetManager::OnAlarm(int index) {
  if (index == 0) OnUserEvent(0);
  if (index == 1) isCanSyncSkill = true;
  if (index == 2) isCanSyncFeats = true;
}

// The client's way home after its link was lost.
void objNetManager::OnUserEvent(int number) {
  // Reached from alarm 0 after a lost link and directly from LeftForMissingZone; other event
  // numbers are ignored.
  if (number != 0) return;
  RemoveSharedResipotory();
  SaveGameOptions();
  TheGame().asyncExit = true;
  DestroyAllNamed("objMobileGameOptionBtnContrl");
  TransitionToRoom("rmInputSelect");
}

void objNetManager::OnGui() {
  DrawInviteDialog(*this);
  // The loading wait is counted from the drawing event, and only while the loading room is really
  // the current one.
  if (LoadingStatus(zoZavStatus) && InRoomNamed(kClientLoadingRoom)) LoadingWait();
}

// Gives up on a host that sends nothing more. A frame with new progress does not count against the
// wait; a frame at zero or at the same progress does. With 10 of 40 pieces in, the first frame at
// 0.25 is free and later ones count until the next piece arrives. Progress pauses the countdown
// but does not refill it.
void objNetManager::LoadingWait() {
  const double progress =
      zoZavRoomInitBufferSize > 0 ? static_cast<double>(zoZavRoomInitTotalSize) / zoZavRoomInitBufferSize : 0;
  if (progress != 0 && progress != preDrawRate) {
    preDrawRate = progress;
    return;
  }
  if (zozavClientConnectTimer > 0) {
    --zozavClientConnectTimer;
    return;
  }
  zozavClientConnectTimer = kConnectSteps;
  errorMsg = "the host's room did not arrive in time";
  zoZavStatus = 1;
  GotoRoom(kConnectErrorRoom);
}

// --- Relay callbacks ------------------------------------------------------------------------------

void objNetManager::OnCreateRoom(bool success, std::int32_t id) {
  if (!success) return;
  zoZavConnectId = id;
  zoZavConnectName = getLoginUserName();
  // The host's own id becomes the first entry after the reset in ZOZavInit. recvEventsHandle
  // relies on this when it skips the first member, and status 12 when it tests for a list of one.
  playersConnectIDList.push_back(id);
}

void objNetManager::OnJoinRoom(bool success, std::int32_t id) {
  if (!success) return;
  zoZavConnectId = id;
  zoZavConnectName = getLoginUserName();
}

void objNetManager::OnRoomLeft() { bRoomLeft = true; }

void objNetManager::OnPlayerJoined(std::int32_t id) {
  // The limit includes the host's own entry, so a room size of 2 takes one partner.
  if (static_cast<int>(playersConnectIDList.size()) >= zoZavRoomSize) {
    LogDebug("session: a member beyond the room's {} players was not taken", zoZavRoomSize);
    return;
  }
  // A repeated join event must not list the member twice or prepare a second snapshot.
  if (std::find(playersConnectIDList.begin(), playersConnectIDList.end(), id) != playersConnectIDList.end())
    return;
  playersConnectIDList.push_back(id);
  SendRoomNum(id);
  setUpRoomInitInfo(*this, id);
}

void objNetManager::OnPlayerLeft(std::int32_t id) {
  const auto member = std::find(playersConnectIDList.begin(), playersConnectIDList.end(), id);
  if (member != playersConnectIDList.end()) playersConnectIDList.erase(member);
  for (auto avatar = otherPlayerInsList.begin(); avatar != otherPlayerInsList.end(); ++avatar) {
    if (AvatarConnectId(avatar->Get()) == id) {
      if (Instance* instance = avatar->Get()) DestroyInstance(*instance);
      otherPlayerInsList.erase(avatar);
      // Erasing ends the validity of the iterator, so the loop has to stop here.
      break;
    }
  }
  // A chest the partner held open is free again.
  if (TheSession().SharedRepositoryLocked) ReleaseSharedChestOf(id);
}

// --- Snapshot pacing ------------------------------------------------------------------------------

void objNetManager::SendRoomNum(std::int32_t id) {
  NetMessage message =
      BeginMessage(id, MessageClass::Snapshot, static_cast<std::uint8_t>(SnapshotKind::StartRoom));
  MessageWriter writer(message);
  // The index travels as an unsigned 16-bit number; a negative one would arrive as a large index,
  // so it is raised to 0.
  writer(static_cast<std::uint16_t>(std::max(0, CurrentRoom())));
  setSendBuffer(kQueueReliable, std::move(message));
}

// Sends at most one piece every second call, to spread a large room over time: one call sends and
// sets the timer to 1, the next only counts it down. 40 pieces take 79 calls. True is returned
// only by a call that sent. The pieces go straight to the relay, not through sendQueues.
bool objNetManager::SendRoomInitInfo() {
  if (zozavRoomInitList.empty()) return false;
  if (zozavRoomInitSendTimer > 0) {
    --zozavRoomInitSendTimer;
    return false;
  }
  zozavRoomInitSendTimer = 1;
  relay_send_buffer(true, std::span<const std::uint8_t>(zozavRoomInitList.front()));
  zozavRoomInitList.pop_front();
  if (zozavRoomInitList.empty()) {
    // The last piece is out: skills follow after the shorter alarm and feats after the longer one.
    SetAlarm(1, 10);
    SetAlarm(2, 20);
  }
  return true;
}

// The summary text starts with the number of pieces, up to "#@#@": "42#@#@" means 42 are expected,
// and 41 received is not yet the end. A text without a number gives -1, which no count of pieces
// can equal.
bool objNetManager::IsRoomInitInfoRevEnd() {
  if (zozavRoomInitSizeStr.empty()) return false;
  const std::size_t separator = zozavRoomInitSizeStr.find("#@#@");
  const std::string leading = zozavRoomInitSizeStr.substr(0, separator);
  int expected = -1;
  try {
    expected = std::stoi(leading);
  } catch (...) {
    expected = -1;
  }
  // Besides answering, the check updates the numbers for the loading bar: zoZavRoomInitBufferSize
  // holds the expected pieces and zoZavRoomInitTotalSize the received ones.
  zoZavRoomInitBufferSize = expected;
  int received = 0;
  for (const auto& list : zozavRoomInitLists) received += static_cast<int>(list.size());
  zoZavRoomInitTotalSize = received;
  // The lands close every snapshot: the rebuild waits for them too.
  return expected == received && clientStartRoom != -1 && snapshotLandsArrived_;
}

// --- Send queues ----------------------------------------------------------------------------------

void objNetManager::setSendBuffer(int queue, NetMessage message) {
  // A queue number outside the array drops the message instead of indexing past its end.
  if (queue < 0 || queue >= kQueueCount) return;
  // The relay drops long unreliable frames unseen; a writer that makes one has a fault to mend.
  if (queue != kQueueReliable && message.size() > kUnreliableMessageLimit) {
    LogDebug("session: an unreliable message of {} bytes is too long to send", message.size());
    return;
  }
  sendQueues[static_cast<std::size_t>(queue)].push_back(std::move(message));
}

void objNetManager::countTimer() {
  --zozavSyncTimer_0_1;
  --zozavSyncTimer_1;
  --zozavSyncTimer_3;
  --zozavSyncReliableTimer;
  for (PendingCreate& record : zozavUpdateSpecialList) {
    if (record.timer > 0) --record.timer;
  }
}

// A timer is reset one step after it reaches 0, so the period is one more than its value: set to
// 4, it reads 3, 2, 1, 0, -1 and starts over, five steps in all.
void objNetManager::checkTimer() {
  if (zozavSyncTimer_0_1 < 0) zozavSyncTimer_0_1 = 1;
  if (zozavSyncTimer_1 < 0) zozavSyncTimer_1 = 4;
  if (zozavSyncTimer_3 < 0) zozavSyncTimer_3 = 3;
  if (zozavSyncReliableTimer < 0) zozavSyncReliableTimer = 1;
}

void objNetManager::sendListInfo(int queue, bool reliable) {
  std::vector<NetMessage>& list = sendQueues[static_cast<std::size_t>(queue)];
  if (list.empty()) return;
  // Without a connection the messages are thrown away rather than kept, so a stale backlog cannot
  // build up.
  if (!isNotConnect()) {
    for (const NetMessage& message : list)
      relay_send_buffer(reliable, std::span<const std::uint8_t>(message));
  }
  list.clear();
}

void objNetManager::updateAllBuffer() {
  if (isTimer_0_1_OK()) sendListInfo(0, false);
  if (isTimer_1_OK()) sendListInfo(1, false);
  if (isTimer_3_OK()) sendListInfo(2, false);
  if (isReliableTimeOK()) sendListInfo(3, true);
  // At most one delayed creation is handled per step, and only the front one is looked at, so a
  // later record waits its turn even if its own timer has run out.
  if (!zozavUpdateSpecialList.empty() && zozavUpdateSpecialList.front().timer <= 0) {
    // Copied, because erasing the front would leave a reference dangling.
    const PendingCreate record = zozavUpdateSpecialList.front();
    zozavUpdateSpecialList.erase(zozavUpdateSpecialList.begin());
    // An instance destroyed during the delay is not announced; its record is simply gone.
    if (FindNetInstance(record.objIndex, record.netUuid)) {
      NetMessage message = getNewInsCreateInfoWithUUID(record.objIndex, record.netUuid);
      sendQueues[kQueueReliable].push_back(std::move(message));
    }
  }
}

// --- Receiving ------------------------------------------------------------------------------------

void objNetManager::recvEventsHandle(std::int32_t sender, std::span<const std::uint8_t> payload) {
  // A client still joining or rebuilding takes nothing yet, but keeps what its host already sent.
  const bool client = zoZavType == 2;
  const bool early = client && (zoZavStatus == 13 || zoZavStatus == 16 || zoZavStatus == 18);
  if (!StatusTakesInput(zoZavStatus) && !early) return;
  // Only a member of the session is heard: the host hears the clients it took, a client its host, whose
  // relay id leads the member list.
  if (!Owner()) sender = playersConnectIDList.empty() ? 0 : playersConnectIDList.front();
  if (Owner()) {
    // The search starts after the first entry, the host's own id, so a message claiming to come
    // from the host itself is refused.
    if (std::find(playersConnectIDList.begin() + (playersConnectIDList.empty() ? 0 : 1),
                  playersConnectIDList.end(), sender) == playersConnectIDList.end())
      return;
  }
  // A frame is one byte of payload kind and four of length, then the envelope: four bytes of
  // target, one of class, one of kind. The body therefore starts at byte 11. With a body of 20
  // bytes the length must read 26 and the frame holds 31.
  MessageReader frame(payload);
  const std::uint8_t payloadKind = frame.Number<std::uint8_t>();
  const std::uint32_t length = frame.Number<std::uint32_t>();
  if (frame.Failed() || payloadKind != 0) return;
  if (length != frame.Remaining() || length < 6) return;
  const std::span<const std::uint8_t> message = payload.subspan(5);
  MessageReader envelope(message);
  const std::int32_t target = envelope.Number<std::int32_t>();
  const std::uint8_t messageClass = envelope.Number<std::uint8_t>();
  const std::uint8_t kind = envelope.Number<std::uint8_t>();
  if (envelope.Failed()) return;
  // Target 0 is meant for every member; another target must match this machine's own id, which is
  // unknown until the relay has given it.
  if (target != 0 && (!zoZavConnectId || *zoZavConnectId != target)) return;
  const std::span<const std::uint8_t> body = message.subspan(6);

  if (messageClass == static_cast<std::uint8_t>(MessageClass::Snapshot)) {
    // Pieces of the host's room reach only a client.
    if (Owner() || !client) return;
    // Byte 9 is the message class: 5 bytes of frame header plus 4 of target. While an older piece
    // still waits, a new one must queue behind it, or the pieces would be applied out of order.
    const bool piecesWaiting = std::any_of(held_.begin(), held_.end(), [](const Held& message) {
      return message.payload.size() > 9 &&
             message.payload[9] == static_cast<std::uint8_t>(MessageClass::Snapshot);
    });
    if (early || piecesWaiting) {
      Hold(sender, payload);
      return;
    }
    // Pieces are also taken while playing, because a host that moves on may send its new room
    // before the client has left the old one.
    if (!LoadingStatus(zoZavStatus) && zoZavStatus != 14) return;
    ReceiveSnapshot(kind, body);
    return;
  }
  if (messageClass != static_cast<std::uint8_t>(MessageClass::Game) || !IsKnownKind(kind)) return;
  const auto netKind = static_cast<NetKind>(kind);
  // What only the other side writes is not taken from this side's partner.
  const Sender sentBy = MessageKindInfo(netKind).sentBy;
  if ((sentBy == Sender::Host && Owner()) || (sentBy == Sender::Client && !Owner())) return;
  if (client && (early || LoadingStatus(zoZavStatus) || !held_.empty())) {
    // While something is held, or before loading begins, even kinds that normally act at once are
    // held, so they cannot overtake older messages. Kinds marked Drop are still dropped. Only a
    // loading client with nothing held follows WhileLoading directly.
    const LoadingUse use =
        early || !held_.empty()
            ? (WhileLoading(netKind) == LoadingUse::Drop ? LoadingUse::Drop : LoadingUse::Hold)
            : WhileLoading(netKind);
    if (use == LoadingUse::Drop) return;
    if (use == LoadingUse::Hold) {
      Hold(sender, payload);
      return;
    }
  }
  ReceiveGame(sender, netKind, body);
}

// What a host can make a loading client keep is bounded, in messages and in bytes; past that the
// loading wait ends the join.
void objNetManager::Hold(std::int32_t sender, std::span<const std::uint8_t> payload) {
  if (held_.size() >= kMaxHeldMessages || heldBytes_ + payload.size() > kMaxHeldBytes) return;
  heldBytes_ += payload.size();
  held_.push_back({sender, NetMessage(payload.begin(), payload.end())});
}

// The pieces of the snapshot go as soon as the client loads; the messages of play wait for the rebuild
// and keep their order among themselves. Pieces never wait behind play.
void objNetManager::ReleaseHeld() {
  if (held_.empty() || zoZavType != 2) return;
  // The list is moved out first, since messages that must wait longer are pushed back into held_
  // during the loop; the byte count is rebuilt along with it.
  std::vector<Held> waiting = std::move(held_);
  held_.clear();
  heldBytes_ = 0;
  for (Held& message : waiting) {
    const std::span<const std::uint8_t> payload(message.payload);
    // 11 bytes are the two headers, so the reads at 9 and 10 and the cut at 11 stay within the
    // payload; a body may be empty.
    if (payload.size() < 11) continue;
    const bool snapshot = payload[9] == static_cast<std::uint8_t>(MessageClass::Snapshot);
    // Worked out anew for each message, so a status changed by one delivery already counts for the
    // next.
    const bool deliver = snapshot ? LoadingStatus(zoZavStatus) || zoZavStatus == 14 : zoZavStatus == 14;
    if (!deliver) {
      heldBytes_ += message.payload.size();
      held_.push_back(std::move(message));
      continue;
    }
    if (snapshot) {
      ReceiveSnapshot(payload[10], payload.subspan(11));
    } else {
      ReceiveGame(message.sender, static_cast<NetKind>(payload[10]), payload.subspan(11));
    }
  }
}

void objNetManager::ReceiveSnapshot(std::uint8_t kind, std::span<const std::uint8_t> body) {
  if (kind < kSnapshotListCount) {
    auto& list = zozavRoomInitLists[kind];
    int held = 0;
    // The limit covers the pieces of all lists together, not each list by itself; a piece beyond
    // it is dropped.
    for (const auto& each : zozavRoomInitLists) held += static_cast<int>(each.size());
    if (static_cast<std::size_t>(held) >= kMaxSnapshotPieces) return;
    list.emplace_back(body.begin(), body.end());
  } else if (kind == static_cast<std::uint8_t>(SnapshotKind::Members)) {
    ReceiveMembers(*this, body);
  } else if (kind == static_cast<std::uint8_t>(SnapshotKind::Summary)) {
    MessageReader reader(body);
    std::string summary = reader.Text(65535);
    // A summary that cannot be read in full leaves the earlier text in place.
    if (!reader.Failed()) zozavRoomInitSizeStr = std::move(summary);
  } else if (kind == static_cast<std::uint8_t>(SnapshotKind::OwnedLands)) {
    if (const auto lands = ReadBody<OwnedLandsWire>(body)) {
      ApplyOwnedLands(*lands);
      snapshotLandsArrived_ = true;
      // While playing no rebuild is due, so the views of the lands are refreshed right away.
      if (zoZavStatus == 14) RefreshLandViews();
    }
  } else if (kind == static_cast<std::uint8_t>(SnapshotKind::StartRoom)) {
    MessageReader reader(body);
    const std::uint16_t room = reader.Number<std::uint16_t>();
    // An index that names no room fails where the client goes there.
    if (reader.Complete()) clientStartRoom = room;
  } else {
    // An unknown kind changes nothing, so the check for completeness is skipped.
    return;
  }
  // Checked after each message, so whichever part comes last completes the snapshot. The flag is
  // what statuses 15, 17 and 19 wait for; the counts return to 0 so that the next load starts with
  // an empty bar.
  if (IsRoomInitInfoRevEnd()) {
    zoZavClientGetInitEnd = true;
    zoZavRoomInitBufferSize = 0;
    zoZavRoomInitTotalSize = 0;
  }
}
