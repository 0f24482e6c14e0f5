// The play messages of a session: what each side sends when the game reports a change, and what the
// other side does with it. Every receiver checks the message before it changes anything.

#include <algorithm>
#include <cmath>

#include "combat/objFireball.h"
#include "combat/objIceBolt.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/transition.h"
#include "inventory/inventory.h"
#include "inventory/stores/objVault.h"
#include "menus/land_offer.h"
#include "net/session/avatar_sync.h"
#include "net/session/enemy_sync.h"
#include "net/session/kill_credit.h"
#include "net/session/objNetManager.h"
#include "net/session/player_state.h"
#include "net/session/roles.h"
#include "net/session/room_change.h"
#include "net/session/room_snapshot.h"
#include "net/session/session_globals.h"
#include "net/session/session_world.h"
#include "net/session/shared_chest.h"
#include "net/transport/net_buffer.h"
#include "net/transport/room_api.h"
#include "objects/creatures/parNPC.h"
#include "objects/game_object.h"
#include "objects/parZOZavObject.h"
#include "objects/player_find.h"
#include "platform/account.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/load/game_save.h"
#include "ui/draw_message.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"
#include "world/landfill.h"
#include "world/time_control.h"
#include "world/world_control.h"

namespace {

// Half open on both axes: 0 passes, kRoomSize itself does not. Positions read from a message go
// through this before a chest or a skeleton is made there.
bool FiniteInRoom(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x < kRoomSize && y < kRoomSize;
}

// Without a manager or a connection the message is dropped, so callers need not test for a
// session. The kind alone picks the send list. The direction is not checked here; callers ask
// MaySend or the role first.
void Queue(NetKind kind, NetMessage message) {
  objNetManager* manager = NetManager();
  if (!manager || isNotConnect()) return;
  manager->setSendBuffer(MessageKindInfo(kind).queue, std::move(message));
}

template <class Body>
void Send(NetKind kind, const Body& body) {
  Queue(kind, GameMessage(kind, body));
}

// Whether this side may write the kind at all.
bool MaySend(NetKind kind) {
  // The kind's table entry names the side that may write it. A machine that is neither host nor
  // client may send nothing, not even a kind open to either side.
  switch (MessageKindInfo(kind).sentBy) {
    case Sender::Host: return isHost();
    case Sender::Client: return isClient();
    case Sender::Either: return isHost() || isClient();
    case Sender::None: return false;
  }
  return false;
}

ChestClosedBody SharedChestBody() {
  // Slot i of the contents and entry i of the look become one wire item. The values go in by
  // position, so their order must match the fields of ChestSlotWire; two swapped ints would still
  // compile and reach the partner in the wrong fields.
  ChestClosedBody body;
  const SessionGlobals& session = TheSession();
  for (std::size_t i = 0; i < 9; ++i) {
    const SharedChestSlot& slot = session.SharedRepository_Slot[i];
    const SharedChestLook& look = session.SharedRepository_StorageSlot[i];
    body.slots.items[i] = {slot.item,         slot.count,        slot.lockedItem, look.animation,
                           Half{look.scaleA}, Half{look.scaleB}, look.tint};
  }
  return body;
}

void ApplySharedChest(const ChestClosedBody& body) {
  // All nine slots are overwritten, not merged, so the sender's chest replaces whatever this
  // machine held.
  SessionGlobals& session = TheSession();
  for (std::size_t i = 0; i < 9; ++i) {
    const ChestSlotWire& wire = body.slots.items[i];
    // Items and counts as the bag knows them; anything else leaves the slot empty.
    const bool valid = wire.count >= 0 && wire.count <= 999999 && wire.item >= -4 && wire.item < 100000;
    // A count of -1 or an item of 100000 gives a default slot: item -4, count 0, lockedItem -4. A
    // bad slot does not stop the others from being taken.
    session.SharedRepository_Slot[i] =
        valid ? SharedChestSlot{wire.item, wire.count, wire.lockedItem} : SharedChestSlot{};
    session.SharedRepository_StorageSlot[i] = {wire.animation, wire.scaleA.value, wire.scaleB.value,
                                               wire.tint};
  }
}

}  // namespace

int AvatarConnectId(Instance* avatar) {
  if (!avatar) return 0;
  // The field is looked up by name at run time, so any instance type that exposes a connectID will
  // do. The result 0 covers a null avatar, a missing field and a value that is not a number;
  // callers cannot tell these apart.
  const FieldSlot field = FindField(*avatar, "connectID");
  if (!field) return 0;
  const auto value = field.GetNumber();
  return value ? static_cast<int>(*value) : 0;
}

std::string getLoginUserName() {
  const AccountStatus& account = AccountGet();
  // A signed-in account with an empty name also gets the localized default, so the partner is not
  // shown a blank.
  return account.signedIn && !account.userName.empty() ? account.userName : Localize("uiNetDefaultName");
}

// Leaving the game takes one scroll from the bag and every chest from the room, asleep or awake.
void RemoveSharedResipotory() {
  const int scroll = 320;
  // The count is asked first, so a bag without the scroll is left alone; a bag with several loses
  // just one.
  if (ItemCount(scroll, false) > 0) RemoveItem(scroll, 1);
  DestroyAllNamed("objTrader2");
}

// The partner left: a chest it held open is free again, unless this player holds it.
void ReleaseSharedChestOf(std::int32_t) {
  // The id of the leaving player is not used. This machine's own open chest screen decides: while
  // it is open the flag keeps its value, otherwise the lock is taken to be the partner's and
  // cleared.
  if (!SharedChestScreenOpen()) TheSession().SharedRepositoryLocked = false;
}

// --- Writers --------------------------------------------------------------------------------------

void syncPlaceLandfill(double x, double y) {
  // Game code can report a landfill without knowing whether a session exists; with no manager the
  // call does nothing.
  if (objNetManager* manager = NetManager()) manager->syncPlaceLandfill(x, y);
}

void syncBuyIsLand(double x, double y, int biome) {
  if (objNetManager* manager = NetManager()) manager->syncBuyIsLand(x, y, biome);
}

void objNetManager::syncPlaceLandfill(double x, double y) {
  if (!MaySend(NetKind::Landfill)) return;
  Send(NetKind::Landfill, PointBody{static_cast<float>(x), static_cast<float>(y)});
}

void objNetManager::syncBuyIsLand(double x, double y, int biome) {
  if (isHost()) {
    // The message is built without x, y or biome, so it describes the land as it stands now: on
    // the host, call this after the purchase has been carried out, not before.
    Queue(NetKind::LandTerrain, LandTerrainMessage());
  } else if (isClient()) {
    // The client changes nothing here, it only asks. The host's LandRequest case buys the land and
    // then calls this same method on its side, which sends the terrain back.
    Send(NetKind::LandRequest, LandRequestBody{static_cast<float>(x), static_cast<float>(y), biome});
  }
}

void objNetManager::syncSharedRepository() {
  // Closing carries the full contents while opening carries an empty body: the partner is locked
  // out in between and needs the new contents only when the lock ends.
  if (MaySend(NetKind::ChestClosed)) Send(NetKind::ChestClosed, SharedChestBody());
}
void objNetManager::syncSharedRepositoryLocked() {
  if (MaySend(NetKind::ChestOpened)) Send(NetKind::ChestOpened, EmptyBody{});
}
void objNetManager::syncCreateSharedRepository() {
  if (!MaySend(NetKind::ChestPlace)) return;
  // The chest is placed at the player's position at the time of the call, so without a player
  // there is no position and nothing is sent.
  const parEntity* player = PlayerFind(0);
  if (!player) return;
  // The receiver compares this owner id with the id of the sender and ignores the message when
  // they differ, so it must be this machine's own connection id.
  Send(NetKind::ChestPlace, ChestPlaceBody{zoZavConnectId.value_or(0), static_cast<float>(player->x.Get()),
                                           static_cast<float>(player->y.Get())});
}
void objNetManager::syncDestroySharedRepository() {
  if (MaySend(NetKind::ChestRemove)) Send(NetKind::ChestRemove, EmptyBody{});
}
void objNetManager::syncNPCState(NetMessage message) {
  // The message is queued exactly as given. Unlike the writers that pass a body to Send, nothing
  // is put in front, so the caller must hand over a complete NpcState message.
  if (MaySend(NetKind::NpcState)) Queue(NetKind::NpcState, std::move(message));
}
void objNetManager::syncNPCEvent(std::uint32_t uuid, const std::string& callback) {
  if (MaySend(NetKind::NpcEvent)) Send(NetKind::NpcEvent, NpcEventBody{uuid, callback});
}
void objNetManager::syncRoomInfo() {
  if (!MaySend(NetKind::Permissions)) return;
  const SessionGlobals& session = TheSession();
  // All three permissions go out together, even if one changed, because the receiver overwrites
  // its three values from this body.
  Send(NetKind::Permissions, PermissionsBody{session.ClientCanBuilding, session.ClientCanBuyIsland,
                                             session.ClientCanUseRepository});
}
void objNetManager::syncForceToLeave() {
  if (MaySend(NetKind::ForceLeave)) Send(NetKind::ForceLeave, EmptyBody{});
}

namespace {

// The common start of every projectile message. Visit fixes the order on the wire, so a field
// added or moved here changes the format for arrows, bolts and fireballs alike.
struct ProjectileHead {
  std::uint16_t object = 0;
  float x = 0;
  float y = 0;
  Half direction;
  template <class V>
  void Visit(V& v) {
    v(object), v(x), v(y), v(direction);
  }
};

// The direction is a parameter because bolts and fireballs keep their heading in a field of their
// own, while an arrow uses Direction().
NetMessage ProjectileMessage(const Instance& shot, double direction) {
  return GameMessage(NetKind::Projectile, ProjectileHead{static_cast<std::uint16_t>(shot.Kind().index),
                                                         static_cast<float>(shot.x.Get()),
                                                         static_cast<float>(shot.y.Get()), Half{direction}});
}

}  // namespace

void objNetManager::addSyncArrows(const Instance& arrow) {
  if (MaySend(NetKind::Projectile)) Queue(NetKind::Projectile, ProjectileMessage(arrow, arrow.Direction()));
}
void objNetManager::addSyncArrows_IceBolt(const Instance& bolt, double speed, double maxScale) {
  if (!MaySend(NetKind::Projectile)) return;
  // The cast gives null for an instance that is not an objIceBolt, and the general Direction() is
  // sent instead.
  const auto* flying = dynamic_cast<const objIceBolt*>(&bolt);
  NetMessage message = ProjectileMessage(bolt, flying ? flying->boltDirection : bolt.Direction());
  MessageWriter writer(message);
  // These follow the shared head, speed before maxScale. The fireball writer below does the same
  // and adds a third value, tiny.
  writer(Half{speed}), writer(Half{maxScale});
  Queue(NetKind::Projectile, std::move(message));
}
void objNetManager::addSyncArrows_FireBall(const Instance& fireball, double maxSpd, double maxScale,
                                           bool tiny) {
  if (!MaySend(NetKind::Projectile)) return;
  const auto* flying = dynamic_cast<const objFireball*>(&fireball);
  NetMessage message = ProjectileMessage(fireball, flying ? flying->fireDirection : fireball.Direction());
  MessageWriter writer(message);
  writer(Half{maxSpd}), writer(Half{maxScale}), writer(tiny);
  Queue(NetKind::Projectile, std::move(message));
}
void objNetManager::clientUseDeathRodCreateSkeleton(double x, double y) {
  if (MaySend(NetKind::Skeleton))
    Send(NetKind::Skeleton, PointBody{static_cast<float>(x), static_cast<float>(y)});
}
void objNetManager::TeamSendMessage(const std::string& text) {
  if (MaySend(NetKind::TeamChat)) Send(NetKind::TeamChat, TextBody{text});
}
void objNetManager::skillSync() {
  if (!MaySend(NetKind::Skills)) return;
  SkillsBody body;
  const SkillTree& tree = Skills();
  // The whole tree is sent each time, not the one skill that changed. One signed byte per skill is
  // enough, and the sign is needed for the hidden state.
  for (int i = 0; i < kSkillCount; ++i) body.states.items[i] = static_cast<std::int8_t>(tree.unlocked[i]);
  Send(NetKind::Skills, body);
}
void objNetManager::featsSync() {
  if (!MaySend(NetKind::Feats)) return;
  FeatsBody body;
  const FeatTable& feats = Feats();
  for (int i = 0; i < kFeatCount; ++i) {
    // Index i means the same feat on both sides, since no id is sent with it. The flag travels as
    // 1 or 0 and the progress in a single byte.
    body.feats.items[i] = {static_cast<std::uint8_t>(feats.unlocked[i] ? 1 : 0),
                           WireInt<std::uint8_t>(feats.progress[i])};
  }
  body.completed = WireInt<std::uint8_t>(feats.completedFeats);
  Send(NetKind::Feats, body);
}
void objNetManager::syncNPCsDestroyToHost(KindId object, std::uint32_t uuid) {
  if (MaySend(NetKind::CreatureRemoved))
    Send(NetKind::CreatureRemoved, InstanceRefBody{static_cast<std::uint16_t>(object.index), uuid});
}

namespace {

NetMessage DungeonObjectMessage(NetKind kind, const parZOZavObject& object, const NetMessage& state) {
  NetMessage message = BeginGame(kind);
  MessageWriter writer(message);
  // The uuid has to come before the state bytes, because it tells the receiver which object they
  // belong to. The state is appended unread, so its layout is a matter for the object alone.
  writer(object.zozav_uuid);
  message.insert(message.end(), state.begin(), state.end());
  return message;
}

}  // namespace

void objNetManager::addSyncDungeonObject_MirrorDirection(const parZOZavObject& object,
                                                         const NetMessage& state) {
  if (MaySend(NetKind::Mirror)) Queue(NetKind::Mirror, DungeonObjectMessage(NetKind::Mirror, object, state));
}
void objNetManager::addSyncDungeonObject_MinecartBegin(const parZOZavObject& object,
                                                       const NetMessage& state) {
  if (MaySend(NetKind::Minecart))
    Queue(NetKind::Minecart, DungeonObjectMessage(NetKind::Minecart, object, state));
}
void objNetManager::addSyncDungeonObject_DoFullSync(const parZOZavObject& object, const NetMessage& state) {
  if (MaySend(NetKind::DungeonObject))
    Queue(NetKind::DungeonObject, DungeonObjectMessage(NetKind::DungeonObject, object, state));
}

void objNetManager::hostHandle() {
  // A list of one id or none means there is no partner yet, so the host skips the work of building
  // states that nobody would receive.
  if (playersConnectIDList.size() <= 1) return;
  playerInfoSync();
  npcInfoSync();
}

// The client reports only its own player; enemy states travel from the host alone.
void objNetManager::clientHandle() { playerInfoSync(); }

void objNetManager::playerInfoSync() {
  const objPlayer* player = LocalPlayer();
  if (!player) return;
  // The timer chooses the form and does not hold the message back: each call with a local player
  // sends one state. The answer is kept in a variable because the kind, the day time and the body
  // must agree; the receiver decides from the kind how to read the body.
  const bool full = isTimer_3_OK();
  NetMessage message = BeginGame(full ? NetKind::PlayerFull : NetKind::PlayerShort);
  PlayerState state = PlayerStateOf(*player);
  state.sender = zoZavConnectId.value_or(0);
  state.name = zoZavConnectName;
  // The host's full state carries its time of day, the client's none.
  if (full && isHost()) {
    // Without a time control the defaults of SyncedDayTime are sent. The timer is cut to an
    // integer and then limited: 70000.6 becomes 70000 and goes out as 65535, while -3 goes out as
    // 0.
    SyncedDayTime day;
    if (const TimeControl* time = TheTimeControl()) {
      day.lightState = std::clamp(time->lightState, 0, 3);
      day.timer = std::clamp(static_cast<int>(time->timer), 0, 65535);
      day.timeChanged = time->syncClientTimeChange;
      day.resourceSpawn = time->syncClientResourceSpawn;
    }
    state.dayTime = day;
  }
  NetBuffer body;
  WritePlayerState(body, state, full);
  // Only the bytes up to the write position are copied, since the buffer may be larger than what
  // was written.
  message.insert(message.end(), body.Data(), body.Data() + body.Position());
  setSendBuffer(kQueuePlay, std::move(message));
}

void objNetManager::npcInfoSync() {
  // Here the timer does hold the messages back: between two ticks no enemy state is built at all.
  // One tick may give several messages, each moved into the enemies' own queue.
  if (!isTimer_1_OK()) return;
  for (NetMessage& message : EnemyStateMessages()) setSendBuffer(kQueueEnemies, std::move(message));
}

// --- The receivers --------------------------------------------------------------------------------

void objNetManager::ReceiveGame(std::int32_t sender, NetKind kind, std::span<const std::uint8_t> body) {
  SessionGlobals& session = TheSession();
  // For the receivers that read field by field. The other cases decode the whole body with
  // ReadBody, which yields nothing when that fails, and the game state then stays as it was.
  MessageReader reader(body);
  // Each case returns and nothing follows the switch, so a kind without a case is ignored.
  switch (kind) {
    case NetKind::PlayerFull:
    case NetKind::PlayerShort: {
      // The two kinds share one receiver; the flag tells it which of the two layouts to read. An
      // id of -1 stands for a machine that has no connection id yet.
      syncOtherPlayerInfo(body, kind == NetKind::PlayerFull,
                          {otherPlayerInsList, playersConnectIDList, Owner()}, sender,
                          zoZavConnectId.value_or(-1));
      return;
    }
    case NetKind::EnemyState:
      // The owner runs the enemies itself, so it ignores states sent to it.
      if (!Owner()) recvNPCInfoHandle(body);
      return;
    case NetKind::ClientHit: {
      // A second reader over the same bytes: the id is checked here while `reader` still stands at
      // the start, so syncInsDmgFormClient can read the id again. A partner may report hits only
      // in its own name; a body that says 3 from sender 2 is dropped.
      MessageReader peek(body);
      const std::int32_t reporter = peek.Number<std::int32_t>();
      if (peek.Failed() || reporter != sender) return;
      syncInsDmgFormClient(sender, reader);
      return;
    }
    case NetKind::HostHit: syncInsDmgFormHost(reader); return;
    case NetKind::Destroyed: syncInsDestroyFormHost(reader); return;
    case NetKind::CreateShort:
      // The permission binds only what the host accepts from its partner. On the client the first
      // half of the test is false, so the host's creations pass whatever the setting is.
      if (Owner() && !session.ClientCanBuilding) return;
      syncInsNewCreate_1FormHost(reader);
      return;
    case NetKind::CreateRecord:
      if (Owner() && !session.ClientCanBuilding) return;
      syncInsNewCreate_2FormHost(reader);
      return;
    case NetKind::ChestClosed:
      // The unlock and the new contents depend on one successful read. If the body cannot be read,
      // the chest stays locked and keeps its old contents.
      if (const auto chest = ReadBody<ChestClosedBody>(body)) {
        DrawMessage(Localize("shared_repository_close"));
        session.SharedRepositoryLocked = false;
        ApplySharedChest(*chest);
      }
      return;
    case NetKind::ChestOpened:
      if (!ReadBody<EmptyBody>(body)) return;
      DrawMessage(Localize("shared_repository_open"));
      session.SharedRepositoryLocked = true;
      return;
    case NetKind::ChestPlace: {
      // All four conditions must hold before anything is placed: a readable body, the permission,
      // an owner equal to the sender, and a position inside the room.
      const auto place = ReadBody<ChestPlaceBody>(body);
      if (!place || !session.ClientCanUseRepository || place->owner != sender ||
          !FiniteInRoom(place->x, place->y))
        return;
      PlaceSharedChest(place->x, place->y, place->owner);
      return;
    }
    case NetKind::ChestRemove:
      if (!ReadBody<EmptyBody>(body) || !session.ClientCanUseRepository) return;
      EndSharedChest();
      return;
    case NetKind::LandTerrain: ApplyLandTerrain(body); return;
    case NetKind::LandRequest: {
      const auto request = ReadBody<LandRequestBody>(body);
      if (!request || !session.ClientCanBuyIsland) return;
      // The order matters: permission, then purchase, then the news. A refused purchase ends here
      // without an answer to the client. After a successful one, syncBuyIsLand takes its host
      // branch and sends the terrain, which already includes the new land.
      if (!HostBuysLandForClient(request->x, request->y)) return;
      syncBuyIsLand(request->x, request->y, request->biome);
      return;
    }
    case NetKind::Landfill: {
      const auto point = ReadBody<PointBody>(body);
      if (point) ReceivePartnerLandfill(point->x, point->y);
      return;
    }
    case NetKind::NpcState: ApplyNpcState(body); return;
    case NetKind::NpcEvent:
      // Only the first NPC of the id, only for the talk it last heard of, and only once.
      if (const auto event = ReadBody<NpcEventBody>(body)) NpcReceiveEvent(event->uuid, event->callback);
      return;
    case NetKind::Invite:
      if (ReadBody<EmptyBody>(body)) startDungeonBeInvite(*this);
      return;
    case NetKind::InviteAnswer:
      // The answer only raises one of two flags; the dungeon is not entered from inside this
      // receiver. A refusal also tells the player.
      if (const auto answer = ReadBody<BoolBody>(body)) {
        if (answer->value) {
          enterDungeonExecuteFlg = true;
        } else {
          DrawMessage(Localize("enter_dungeon_answer_no"));
          enterDungeonCancelFlg = true;
        }
      }
      return;
    case NetKind::HostRoom:
      // Valid room numbers run from 0 to Count() - 1. The test is made before the status is looked
      // at, so a bad number cannot throw away the session's current room data.
      if (const auto room = ReadBody<RoomBody>(body);
          room && room->room < static_cast<std::uint32_t>(TheRooms().Count())) {
        // Playing, the host went on alone (out of the void, to its next level): what was received of
        // the old room goes before the new room's pieces that follow this message arrive.
        if (zoZavStatus == 14) {
          ZOzavEnterDungeonInit();
          playersConnectIDList.clear();
          zoZavClientGetInitEnd = false;
          followHost_ = true;
        }
        // Set whether or not the reset above took place; the status decides only about the reset.
        enterDungeonTmpRoomID = static_cast<int>(room->room);
      }
      return;
    case NetKind::Entrance: ReceiveEntrance(*this, body); return;
    case NetKind::AllDead:
      if (ReadBody<EmptyBody>(body)) zoZavAllPlayerDungeonDeath = true;
      return;
    case NetKind::ClientBack:
      // As with hits, the id in the body must be the sender's own, so one member cannot report the
      // return of another.
      if (const auto back = ReadBody<RelayIdBody>(body); back && back->id == sender)
        zoZavAllPlayerDungeonDeathInit = true;
      return;
    case NetKind::Permissions:
      if (const auto permissions = ReadBody<PermissionsBody>(body)) {
        // These are the same fields that the building, chest and land cases of this switch test.
        session.ClientCanBuilding = permissions->building;
        session.ClientCanBuyIsland = permissions->buyIsland;
        session.ClientCanUseRepository = permissions->repository;
      }
      return;
    case NetKind::ForceLeave:
      if (!ReadBody<EmptyBody>(body)) return;
      // The scroll and the chests go first, while the room that holds them is still the current
      // one; the change of room comes last.
      RemoveSharedResipotory();
      CloseMenusForLeave();
      SaveGameOptions();
      TheGame().asyncExit = true;
      TransitionToRoom("rmInputSelect");
      ExitRoom();
      return;
    case NetKind::Projectile: CreatePartnerProjectile(body); return;
    case NetKind::Skeleton:
      // The position is checked before the call because the skeleton is created at exactly that
      // point.
      if (const auto point = ReadBody<PointBody>(body); point && FiniteInRoom(point->x, point->y))
        SummonPartnerSkeleton(point->x, point->y);
      return;
    case NetKind::TeamChat:
      if (const auto line = ReadBody<TextBody>(body)) ShowTeamChat(line->text);
      return;
    case NetKind::Skills:
      if (const auto skills = ReadBody<SkillsBody>(body)) {
        SkillTree& tree = Skills();
        for (int i = 0; i < kSkillCount; ++i) {
          // A signed byte: the hidden state is -1.
          const std::int8_t sent = skills->states.items[i];
          const int state = sent;
          // The value is tested before the cast, so only these three states can be written. A byte
          // of 255 reads as -1 and is accepted; 3 is not, and that skill keeps its present state
          // while the loop goes on.
          if (state == -1 || state == 1 || state == 2) tree.unlocked[i] = static_cast<SkillState>(state);
        }
      }
      return;
    case NetKind::Feats:
      if (const auto feats = ReadBody<FeatsBody>(body)) {
        FeatTable& table = Feats();
        for (int i = 0; i < kFeatCount; ++i) {
          // Any value but 0 counts as unlocked, so the table holds a plain true or false whatever
          // byte was sent.
          table.unlocked[i] = feats->feats.items[i].unlocked != 0;
          table.progress[i] = feats->feats.items[i].progress;
        }
        // The count is capped so that it cannot exceed the number of feats. The explicit int is
        // there because std::min needs both arguments to have one type.
        table.completedFeats = std::min<int>(feats->completed, kFeatCount);
      }
      return;
    case NetKind::CreatureRemoved:
      if (const auto removed = ReadBody<InstanceRefBody>(body))
        RemoveCaughtCreature(removed->object, removed->uuid);
      return;
    // The three kinds have one layout, the uuid and then the state, so one receiver serves them
    // and is not told which kind arrived.
    case NetKind::Mirror:
    case NetKind::Minecart:
    case NetKind::DungeonObject: ApplyDungeonObjectState(body); return;
  }
}
