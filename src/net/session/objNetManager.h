#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "net/session/net_messages.h"
#include "net/transport/relay_transport.h"

class GameObject;
class parZOZavObject;

// The session manager of the two-player game: one persistent instance for the whole run, made by the
// world controller when missing. Outside a session it idles in status 0; its status machine connects
// to the relay, creates or joins a room, sends the host's room to a joining partner, keeps both worlds
// in step through the send queues, and ends the session. Every other part of the game reports its
// changes through the methods below; offline each of them does nothing.
//
// Status numbers: 0 idle; 1 failure; 2 host lost the relay; 3 client lost the relay; 4 start; 5
// connecting; 6 leaving; 7 disconnecting; 8 waiting for the link to drop; 9 creating the room; 10
// hosting; 11 host changed room; 12 host after every player died; 13 joining; 14 playing as client; 15
// loading the first snapshot; 16 rebuilding after joining; 17 loading a room change; 18 rebuilding
// after a room change; 19 loading after every player died.
class objNetManager : public Instance {
 public:
  static constexpr int kMaxMembers = 2;
  static constexpr int kConnectSteps = 3600;
  // Snapshot pieces a client holds before the rebuild; beyond it the snapshot is refused.
  static constexpr std::size_t kMaxSnapshotPieces = 4096;

  int zoZavStatus = 0;
  int zoZavType = 0;
  std::optional<std::string> zoZavRoomName;
  std::optional<std::string> currentRoomServerId;
  std::optional<std::int32_t> zoZavConnectId;
  std::string zoZavConnectName;
  std::vector<std::int32_t> playersConnectIDList;
  std::vector<Ref<Instance>> otherPlayerInsList;
  std::vector<Ref<Instance>> alwaysSyncInsList;
  int zoZavRoomSize = kMaxMembers;
  bool bAutoStartConnectWithHost = false;
  bool bRoomLeft = false;
  std::string errorMsg;
  int zozavClientConnectTimer = kConnectSteps;
  bool zoZavClientGetInitEnd = false;
  int clientStartRoom = -1;
  int zoZavRoomInitBufferSize = 0;
  int zoZavRoomInitTotalSize = 0;
  double preDrawRate = 0;

  // Host: the snapshot pieces still to send, summary first, and their pacing counter.
  std::deque<NetMessage> zozavRoomInitList;
  int zozavRoomInitSendTimer = -1;
  // Client: the summary and the received pieces of kinds 0 to 9.
  std::string zozavRoomInitSizeStr;
  std::array<std::vector<NetMessage>, kSnapshotListCount> zozavRoomInitLists;

  // The send queues and their counters (reload values 1, 4, 3 and 1).
  std::array<std::vector<NetMessage>, kQueueCount> sendQueues;
  int zozavSyncTimer_0_1 = 0;
  int zozavSyncTimer_1 = 0;
  int zozavSyncTimer_3 = 0;
  int zozavSyncReliableTimer = 0;
  struct PendingCreate {
    KindId objIndex;
    std::uint32_t netUuid = 0;
    int timer = 3;
  };
  std::vector<PendingCreate> zozavUpdateSpecialList;

  bool zoZavAllPlayerDungeonDeath = false;
  bool zoZavAllPlayerDungeonDeathInit = false;
  bool isCanSyncSkill = false;
  bool isCanSyncFeats = false;
  // The experience target of the kill being processed (none: the host) and the drop record are kept
  // by net/session/kill_credit.h, which DropItem and GainXp read.

  int enterDungeonState = 0;
  bool enterDungeonExecuteFlg = false;
  bool enterDungeonCancelFlg = false;
  KindId enterDungeonObjIndex;
  int enterDungeonTmpRoomID = -1;
  Ref<Instance> netDialogIns;

  std::map<std::string, std::string> roomIdMappingMap_0;
  std::map<std::string, std::string> roomIdMappingMap_1;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnUserEvent(int number) override;
  void OnGui() override;
  void OnRoomStart() override;

  void ZOZavInit();
  void ZOzavEnterDungeonInit();

  // Relay callbacks.
  void OnCreateRoom(bool success, std::int32_t id);
  void OnJoinRoom(bool success, std::int32_t id);
  void OnRoomLeft();
  void OnPlayerJoined(std::int32_t id);
  void OnPlayerLeft(std::int32_t id);

  // The room code players see and type.
  std::string getCurrRoomID() const;
  std::string getServerIDFromRoomID(const std::string& code) const;

  // Snapshot pacing and completion.
  void SendRoomNum(std::int32_t id);
  bool SendRoomInitInfo();
  bool IsRoomInitInfoRevEnd();

  // Send queues.
  void setSendBuffer(int queue, NetMessage message);
  void updateAllBuffer();
  void sendListInfo(int queue, bool reliable);
  void countTimer();
  void checkTimer();
  bool isTimer_0_1_OK() const { return zozavSyncTimer_0_1 <= 0; }
  bool isTimer_1_OK() const { return zozavSyncTimer_1 <= 0; }
  bool isTimer_3_OK() const { return zozavSyncTimer_3 <= 0; }
  bool isReliableTimeOK() const { return zozavSyncReliableTimer <= 0; }

  // The dispatcher: one payload from the relay. `sender` is the relay id the relay names.
  void recvEventsHandle(std::int32_t sender, std::span<const std::uint8_t> payload);

  // Instance creation, damage and destruction.
  void regiestNewCreateInstance(KindId object, std::uint32_t uuid, double x, double y);
  void setObjectActiveAll();
  void addAlwaysSyncIns(Instance&) {}
  void removeAlwaysSyncIns(Instance&) {}

  // What the other subsystems report. Offline, and for a peer that may not send the kind, nothing.
  void syncBuyIsLand(double x, double y, int biome);
  void syncPlaceLandfill(double x, double y);
  void syncSharedRepository();
  void syncSharedRepositoryLocked();
  void syncCreateSharedRepository();
  void syncDestroySharedRepository();
  void syncNormalRepositoryUsed() {}
  void syncNormalRepositoryClosed() {}
  // A finished NPC state message (kind 17).
  void syncNPCState(NetMessage message);
  void syncNPCEvent(std::uint32_t uuid, const std::string& callback);
  void syncRoomInfo();
  void syncForceToLeave();
  void addSyncArrows(const Instance& arrow);
  void addSyncArrows_IceBolt(const Instance& bolt, double speed, double maxScale);
  void addSyncArrows_FireBall(const Instance& fireball, double maxSpd, double maxScale, bool tiny);
  void clientUseDeathRodCreateSkeleton(double x, double y);
  void TeamSendMessage(const std::string& text);
  void skillSync();
  void featsSync();
  void syncNPCsDestroyToHost(KindId object, std::uint32_t uuid);
  // The puzzle objects' state blocks follow the id (kinds 33, 34, 36).
  void addSyncDungeonObject_MirrorDirection(const parZOZavObject& object, const NetMessage& state);
  void addSyncDungeonObject_MinecartBegin(const parZOZavObject& object, const NetMessage& state);
  void addSyncDungeonObject_DoFullSync(const parZOZavObject& object, const NetMessage& state);
  void startDungeonInvite(KindId entrance);
  // The host sets out for another zone of the island room (the void, its next level, the island): from
  // now until the new zone stands, nothing of the old one or of its loading goes to the partner, and
  // then the partner is sent the new room as after any change of room. Nothing on a client.
  void hostLeavesZone();
  void playerInfoSync();
  void npcInfoSync();
  void hostHandle();
  void clientHandle();

  // The partner's hits, deaths and creations (also reached through the dispatcher).
  void syncInsDmgFormClient(std::int32_t sender, MessageReader& body);
  void syncInsDmgFormHost(MessageReader& body);
  void syncInsDestroyFormHost(MessageReader& body);
  void syncInsNewCreate_1FormHost(MessageReader& body);
  void syncInsNewCreate_2FormHost(MessageReader& body);

  // Whether this machine owns the relay room: the handlers that act on one side only ask this.
  bool Owner() const;

 private:
  // The partner's avatars go, and what arrived of the last room is forgotten.
  void ForgetRoom();
  void StepStatus();
  void Connecting();
  void Hosting();
  void Joining();
  void Playing();
  void RebuildAfterRoomChange();
  void LoadingWait();
  bool LeftForMissingZone();
  void ReceiveSnapshot(std::uint8_t kind, std::span<const std::uint8_t> body);
  void ReceiveGame(std::int32_t sender, NetKind kind, std::span<const std::uint8_t> body);
  // Snapshot pieces and world messages that arrived before this client could take them, in order.
  struct Held {
    std::int32_t sender = 0;
    NetMessage payload;
  };
  std::vector<Held> held_;
  std::size_t heldBytes_ = 0;
  void Hold(std::int32_t sender, std::span<const std::uint8_t> payload);
  void ReleaseHeld();
  bool snapshotLandsArrived_ = false;
  // The island room starting again in another zone (into the void, on to its next level, back to the
  // island) is a change of room as well: the host counts room starts, and its partner follows it there.
  int roomStarts_ = 0;
  int hostRoomStarts_ = 0;
  bool followHost_ = false;

 public:
  TILLWICK_FIELDS(objNetManager, Instance, zoZavStatus, zoZavType, zoZavConnectName, zoZavRoomSize,
                  bAutoStartConnectWithHost, bRoomLeft, zozavClientConnectTimer, zoZavClientGetInitEnd,
                  clientStartRoom, zoZavRoomInitBufferSize, zoZavRoomInitTotalSize, isCanSyncSkill,
                  isCanSyncFeats, enterDungeonState, enterDungeonTmpRoomID)
};

// The manager, or nullptr before the world controller made it.
objNetManager* NetManager();
// Makes the manager when missing; the world controller calls it every begin step.
objNetManager& EnsureNetManager();

// Starting and leaving a session: mode 1 hosts, mode 2 joins the room of the code.
void beginMutiPlay(int mode, std::optional<std::string> roomCode = std::nullopt);
void ExitRoom();

bool isStatusHostIdle();

// The map of room-code letters: direction 0 from "A".."Z" to "10".."35", 1 the reverse.
std::map<std::string, std::string> initNetRoomIDMap(int direction);

// The hooks of networked instances.
void instanceCreateSync(KindId object, std::uint32_t uuid, double x, double y);
void instanceDestroySync(KindId object, std::uint32_t uuid, std::int32_t killer);
// Run as the hit instance right after its hit points fell by the hit.
void checkAndSetInstanceDamage(parZOZavObject& self, double hpAfter, double damage, double burn);
// On a client, a networked copy never dies of its own hit points.
void checkClientInstanceHP(GameObject& self);
bool checkNetAllPlayerStatus();

// Message 6 for the first instance of `object` with that id; with none, the envelope alone.
NetMessage getNewInsCreateInfoWithUUID(KindId object, std::uint32_t uuid);
// Reads one instance record (object kind first) and makes the instance. nullptr for a record it cannot
// read or a kind that may not be made that way.
Instance* CreateInstanceFromRecord(MessageReader& reader);
// The same for a record from the partner: the host takes only what a player can build.
Instance* CreateInstanceFromRecord(MessageReader& reader, bool fromClient);
// The creation hook of networked instances.
void AnnounceNetCreation(parZOZavObject& self);
// Writes the record of one instance (object kind first).
void WriteInstanceRecord(MessageWriter& writer, const Instance& instance);

// Finds the first instance of `object` (culled ones included) with the network id.
parZOZavObject* FindNetInstance(KindId object, std::uint32_t uuid);

// Entrances, puzzle objects and the landfill notice.
void enterDungeon(GameObject& entrance);
// True on a client: the puzzle object's hit or use is the host's to act on.
bool request_event_object_for_p2(const Instance& object);
void syncPlaceLandfill(double x, double y);
void syncBuyIsLand(double x, double y, int biome);
