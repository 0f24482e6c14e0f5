// What the session does in the world for the messages of play: the players' states, the enemies'
// movement, the shared chest, creatures, chat, shots and the invitation to change room together.

#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/session/record_tails.h"
#include "net/session/roles.h"
#include "net/session/room_snapshot.h"
#include "net/session/session_globals.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parNPC.h"
#include "objects/game_object.h"
#include "objects/parZOZavObject.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "world/instance_registry.h"
#include "world/time_control.h"

namespace {

enum class Wire { Bool, S8, S16, S32, Half };
struct LookField {
  const char* name;
  Wire type;
};

// The look of the full player state, in wire order.
constexpr LookField kLook[] = {
    {"syncIsDrawFairyAuraGlow", Wire::Bool},
    {"syncIsDrawLuckyOrVenomousGlow", Wire::Bool},
    {"syncIsDrawWiseGlow", Wire::Bool},
    {"syncIsDrawGlitteryGlow", Wire::Bool},
    {"syncIsDrawGreedyGlow", Wire::Bool},
    {"syncIsDrawEnragedOrDragonHeartGlow", Wire::Bool},
    {"syncIsDrawThunderBound", Wire::Bool},
    {"syncToolSelected", Wire::S16},
    {"syncToolSelectedOtherItem", Wire::S32},
    {"syncOtherItemRotate", Wire::Bool},
    {"syncOtherItemOffset", Wire::Half},
    {"syncOtherItemXOffset", Wire::Half},
    {"syncWeaponDrawXScale", Wire::Half},
    {"syncWeaponDrawYScale", Wire::Half},
    {"syncWeaponDrawRot", Wire::Half},
    {"shootingThunder", Wire::Bool},
    {"syncDrawLaserIsItemStormRod", Wire::Bool},
    {"syncDrawLaserX", Wire::Half},
    {"syncDrawLaserY", Wire::Half},
    {"syncDrawLaserTDX1", Wire::Half},
    {"syncDrawLaserTDY1", Wire::Half},
    {"syncDrawLaserTDX2", Wire::Half},
    {"syncDrawLaserTDY2", Wire::Half},
    {"syncDrawLaserTDX3", Wire::Half},
    {"syncDrawLaserTDY3", Wire::Half},
    {"syncDrawBuffRot", Wire::Half},
    {"syncDrawBuffColor", Wire::S32},
    {"syncDrawBuffAlpha", Wire::Half},
    {"facing", Wire::S8},
    {"toolSwing", Wire::S16},
    {"dodgeY", Wire::S16},
    {"floatY", Wire::Half},
    {"xscale", Wire::Half},
    {"yscale", Wire::Half},
    {"angle", Wire::Half},
    {"freeze", Wire::Half},
    {"syncCosmeticBodyIsRainbow", Wire::Bool},
    {"syncCosmeticHeadIsFireHead", Wire::Bool},
    {"visible", Wire::Bool},
    {"sprIdle", Wire::S16},
    {"sprWalk", Wire::S16},
    {"sprHatIdle", Wire::S16},
    {"sprHatWalk", Wire::S16},
    {"sprBackIdle", Wire::S16},
    {"sprBackWalk", Wire::S16},
    {"sprWingsIdle", Wire::S16},
    {"sprWingsWalk", Wire::S16},
};
constexpr std::size_t kLookCount = std::size(kLook);

double FieldNumber(const Instance& instance, std::string_view name) {
  if (name == "visible") return instance.visible ? 1 : 0;
  const FieldSlot field = FindField(const_cast<Instance&>(instance), name);
  return field ? field.GetNumber().value_or(0) : 0;
}

void SetField(Instance& instance, std::string_view name, double value) {
  if (name == "visible") {
    instance.visible = value != 0;
    return;
  }
  if (const FieldSlot field = FindField(instance, name)) field.SetNumber(value);
}

Instance* AvatarOf(objNetManager& manager, std::int32_t id) {
  for (Ref<Instance>& avatar : manager.otherPlayerInsList) {
    if (Instance* found = avatar.Get(); found && AvatarConnectId(found) == id) return found;
  }
  return nullptr;
}

bool InSkillOrFeatRoom() {
  const std::string_view room = CurrentRoomName();
  return room == "rmSkillGrid" || room == "rmFeats";
}

}  // namespace

// --- Player state ---------------------------------------------------------------------------------

void PlayerStateWire::Write(MessageWriter& w) const {
  w(sender), w(h), w(v), w(Half{x}), w(Half{y});
  if (!full) return;
  w(name);
  for (std::size_t i = 0; i < kLookCount; ++i) {
    const double value = i < look.size() ? look[i] : 0;
    switch (kLook[i].type) {
      case Wire::Bool: w(value != 0); break;
      case Wire::S8: w(WireInt<std::int8_t>(value)); break;
      case Wire::S16: w(WireInt<std::int16_t>(value)); break;
      case Wire::S32: w(WireInt<std::int32_t>(value)); break;
      case Wire::Half: w(Half{value}); break;
    }
  }
  if (withTime) w(lightState), w(timer), w(timeChange), w(spawnEvent);
}

void PlayerStateWire::Read(MessageReader& r, bool fullForm, bool timeBlock) {
  full = fullForm;
  withTime = timeBlock;
  sender = r.Number<std::int32_t>();
  h = r.Number<std::int8_t>();
  v = r.Number<std::int8_t>();
  x = r.HalfNumber();
  y = r.HalfNumber();
  if (!full) return;
  name = r.Text(64);
  look.assign(kLookCount, 0);
  for (std::size_t i = 0; i < kLookCount && !r.Failed(); ++i) {
    switch (kLook[i].type) {
      case Wire::Bool: {
        bool value = false;
        r(value);
        look[i] = value ? 1 : 0;
        break;
      }
      case Wire::S8: look[i] = r.Number<std::int8_t>(); break;
      case Wire::S16: look[i] = r.Number<std::int16_t>(); break;
      case Wire::S32: look[i] = r.Number<std::int32_t>(); break;
      case Wire::Half: look[i] = r.HalfNumber(); break;
    }
  }
  if (withTime) {
    lightState = r.Number<std::uint8_t>();
    timer = r.Number<std::uint16_t>();
    r(timeChange);
    r(spawnEvent);
  }
}

PlayerStateWire ReadPlayerState(const objPlayer& player, std::int32_t id, const std::string& name, bool full,
                                bool host) {
  PlayerStateWire state;
  state.sender = id;
  state.h = WireInt<std::int8_t>(FieldNumber(player, "h"));
  state.v = WireInt<std::int8_t>(FieldNumber(player, "v"));
  state.x = player.x;
  state.y = player.y;
  state.full = full;
  if (!full) return state;
  state.name = name;
  for (const LookField& field : kLook) state.look.push_back(FieldNumber(player, field.name));
  state.withTime = host;
  if (host) {
    if (const TimeControl* time = TheTimeControl()) {
      state.lightState = static_cast<std::uint8_t>(std::clamp(time->lightState, 0, 3));
      state.timer = WireInt<std::uint16_t>(time->timer);
      state.timeChange = time->syncClientTimeChange;
      state.spawnEvent = time->syncClientResourceSpawn;
    }
  }
  return state;
}

void syncOtherPlayerInfo(objNetManager& manager, const PlayerStateWire& state, bool full) {
  if (InSkillOrFeatRoom()) return;
  Instance* avatar = AvatarOf(manager, state.sender);
  // The host meets its partner's avatar with the partner's first full state.
  if (!avatar && full && manager.Owner()) {
    const KindId kind = FindKind("objClientPlayer");
    if (kind && PlayerFind(0)) {
      avatar = TheWorld().Create(kind, state.x, state.y, 0);
      if (avatar) {
        SetField(*avatar, "connectID", state.sender);
        manager.otherPlayerInsList.emplace_back(*avatar);
      }
    }
  }
  if (avatar) {
    SetField(*avatar, "syncX", state.x);
    SetField(*avatar, "syncY", state.y);
    SetField(*avatar, "syncH", state.h);
    SetField(*avatar, "syncV", state.v);
    if (full) {
      if (const FieldSlot name = FindField(*avatar, "connectName")) name.SetText(state.name);
      for (std::size_t i = 0; i < kLookCount && i < state.look.size(); ++i)
        SetField(*avatar, kLook[i].name, state.look[i]);
    }
  }
  // The client's day follows the host's; a phase change it did not see in the flag it sees here.
  if (full && state.withTime && !manager.Owner()) {
    if (TimeControl* time = TheTimeControl()) {
      const int phase = std::clamp<int>(state.lightState, 0, 3);
      const bool changed = phase != time->lightState;
      time->lightState = phase;
      time->timer = state.timer;
      time->syncClientResourceSpawn = state.spawnEvent;
      if (changed) time->OnUserEvent(0);
    }
  }
}

// --- Enemy movement -------------------------------------------------------------------------------

namespace {

struct EnemyWire {
  std::uint32_t uuid = 0;
  bool engaged = false;
  Half aimX, aimY;
  Half x, y;
  template <class V>
  void Visit(V& v) {
    v(uuid), v(engaged), v(aimX), v(aimY), v(x), v(y);
  }
};

// The kinds whose movement the host sends, in wire order; a kind this build lacks sends a count of 0.
constexpr const char* kEnemyGroups[] = {
    "objBoar",      "objUndeadBoar",    "objDemonBoss",         "objFloatingSkull", "objHexer",
    "objHexerBoss", "objSkeleton",      "objSkeletonArcher",    "objSkeletonKing",  "objSlime",
    "objSlimeKing", "objThunderSpirit", "objThunderSpiritBoss", "objToxicGuardian"};
constexpr std::size_t kEnemyRecord = 13;

EnemyWire EnemyOf(const Instance& enemy) {
  const auto* networked = dynamic_cast<const parZOZavObject*>(&enemy);
  EnemyWire wire;
  wire.uuid = networked ? networked->zozav_uuid : 0;
  wire.engaged = FieldNumber(enemy, "engaged") != 0;
  wire.aimX = Half{wire.engaged ? FieldNumber(enemy, "targetPosX") : FieldNumber(enemy, "h")};
  wire.aimY = Half{wire.engaged ? FieldNumber(enemy, "targetPosY") : FieldNumber(enemy, "v")};
  wire.x = Half{enemy.x};
  wire.y = Half{enemy.y};
  return wire;
}

}  // namespace

// The enemies travel in messages of the same layout, as many as it takes to keep each within what the
// unreliable channel carries; each message holds all fourteen groups, most of them empty.
std::vector<NetMessage> EnemyStateMessages() {
  std::array<std::vector<EnemyWire>, std::size(kEnemyGroups)> groups;
  std::size_t total = 0;
  for (std::size_t g = 0; g < std::size(kEnemyGroups); ++g) {
    const KindId kind = FindKind(kEnemyGroups[g]);
    if (!kind) continue;
    const int count = TrueInstanceNumber(kind);
    for (int i = 0; i < count; ++i) {
      if (const Instance* enemy = TrueInstanceFind(kind, i); enemy && enemy->Kind() == kind)
        groups[g].push_back(EnemyOf(*enemy));
    }
    total += groups[g].size();
  }
  std::vector<NetMessage> messages;
  if (total == 0) return messages;
  const std::size_t perMessage = (kUnreliableMessageLimit - 6 - std::size(kEnemyGroups)) / kEnemyRecord;
  std::array<std::size_t, std::size(kEnemyGroups)> sent{};
  while (total > 0) {
    NetMessage message = BeginGame(NetKind::EnemyState);
    MessageWriter writer(message);
    std::size_t room = perMessage;
    for (std::size_t g = 0; g < std::size(kEnemyGroups); ++g) {
      const std::size_t left = groups[g].size() - sent[g];
      const std::size_t take = std::min({left, room, std::size_t{255}});
      writer(static_cast<std::uint8_t>(take));
      for (std::size_t i = 0; i < take; ++i) writer(groups[g][sent[g] + i]);
      sent[g] += take;
      room -= take;
      total -= take;
    }
    messages.push_back(std::move(message));
  }
  return messages;
}

void recvNPCInfoHandle(std::span<const std::uint8_t> body) {
  if (!isClient()) return;
  MessageReader reader(body);
  std::vector<std::pair<KindId, EnemyWire>> moves;
  for (const char* name : kEnemyGroups) {
    const std::uint8_t count = reader.Number<std::uint8_t>();
    for (std::uint8_t i = 0; i < count && !reader.Failed(); ++i) {
      EnemyWire wire;
      reader(wire);
      moves.emplace_back(FindKind(name), wire);
    }
  }
  if (!reader.Complete()) return;
  const double snap = CurrentRoomName() == "rmGame" ? 12 : 6;
  for (const auto& [kind, wire] : moves) {
    parZOZavObject* enemy = FindNetInstance(kind, wire.uuid);
    if (!enemy) continue;
    SetField(*enemy, "engaged", wire.engaged ? 1 : 0);
    if (wire.engaged) {
      SetField(*enemy, "targetPosX", wire.aimX.value);
      SetField(*enemy, "targetPosY", wire.aimY.value);
    } else {
      SetField(*enemy, "h", wire.aimX.value);
      SetField(*enemy, "v", wire.aimY.value);
    }
    if (std::hypot(enemy->x - wire.x.value, enemy->y - wire.y.value) > snap) {
      enemy->x = wire.x.value;
      enemy->y = wire.y.value;
    }
  }
}

void DestroyAllNamed(const char* name) {
  const KindId kind = FindKind(name);
  if (!kind) return;
  std::vector<Instance*> found;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (instance.IsKind(kind)) found.push_back(&instance);
  });
  for (Instance* instance : found) DestroyInstance(*instance);
}

// --- The shared chest, creatures, chat and shots ----------------------------------------------------

void PlaceSharedChest(double x, double y, std::int32_t owner) {
  const KindId chest = FindKind("objTrader2");
  if (!chest) return;
  if (Instance* made = TheWorld().Create(chest, x, y, 0)) SetField(*made, "ownerNetId", owner);
}

void EndSharedChest() {
  const KindId chest = FindKind("objTrader2");
  if (!chest) return;
  if (Instance* first = TheWorld().Nth(chest, 0)) SetField(*first, "timer", 0);
}

void ApplyNpcState(std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const std::uint32_t uuid = reader.Number<std::uint32_t>();
  const KindId npcKind = FindKind("parNPC");
  const KindId jester = FindKind("objVelkin");
  if (reader.Failed() || !npcKind) return;
  std::vector<parZOZavObject*> npcs;
  const int count = TrueInstanceNumber(npcKind);
  for (int i = 0; i < count; ++i) {
    auto* npc = dynamic_cast<parZOZavObject*>(TrueInstanceFind(npcKind, i));
    if (npc && npc->zozav_uuid == uuid) npcs.push_back(npc);
  }
  if (npcs.empty()) return;
  const bool byteQuest = jester && npcs.front()->Kind() == jester;
  double questNumber = 0;
  std::string questText;
  if (byteQuest) {
    questNumber = reader.Number<std::uint8_t>();
  } else {
    questText = reader.Text(256);
  }
  bool spoken = false;
  reader(spoken);
  const std::string state = reader.Text(256);
  Counted<std::uint32_t, 64> requirement;
  reader(requirement);
  if (!reader.Complete()) return;
  std::vector<int> demand;
  for (const std::uint32_t entry : requirement.items) demand.push_back(static_cast<int>(entry));
  for (parZOZavObject* npc : npcs) {
    auto* person = dynamic_cast<parNPC*>(npc);
    if (!person) continue;
    if (byteQuest) {
      person->ReceiveQuestNumber(static_cast<int>(questNumber));
      person->hasSpoken = spoken;
    } else {
      // The NPC expects the reward of the talk this reports, and no other.
      person->ReceiveState(questText, spoken, state, demand);
    }
  }
}

void RunNpcEvent(std::uint32_t uuid, const std::string& callback) {
  // Only the first NPC of the id, only for the talk it last heard of, and only once.
  NpcReceiveEvent(uuid, callback);
}

void CloseMenusForLeave() {
  for (const char* name : {"objPlayerMenu", "objConfigMenu"}) {
    const KindId kind = FindKind(name);
    if (!kind) continue;
    if (Instance* menu = TheWorld().Nth(kind, 0)) {
      SetField(*menu, "kill", 1);
      if (std::string_view(name) == "objConfigMenu") SetField(*menu, "gameExit", 1);
    }
  }
  for (const char* name : {"objMobileSettings", "objMobileGameOptionBtnContrl"}) DestroyAllNamed(name);
}

void CreatePartnerProjectile(std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const KindId kind{reader.Number<std::uint16_t>()};
  const float x = reader.Number<float>(), y = reader.Number<float>();
  const double direction = reader.HalfNumber();
  const KindId arrow = FindKind("objArrow");
  if (reader.Failed() || !arrow || kind != arrow || !reader.Complete()) return;
  const parEntity* player = PlayerFind(0);
  if (!player) return;
  Instance* made = TheWorld().Create(kind, x, y, player->depth + 1);
  if (made) made->SetDirection(direction);
}

void SummonPartnerSkeleton(double x, double y) {
  const parEntity* player = PlayerFind(0);
  const KindId summon = FindKind("objSummonSkeleton");
  const KindId skeleton = FindKind("objSkeleton");
  if (!player || !skeleton) return;
  if (summon) TheWorld().Create(summon, x, y, player->depth + 1);
  if (Instance* made = TheWorld().Create(skeleton, x, y, player->depth + 1))
    SetField(*made, "survivesDay", 1);
}

std::function<void(const std::string&, int)>& TeamChatReceiver() {
  static std::function<void(const std::string&, int)> receiver;
  return receiver;
}

void ShowTeamChat(const std::string& line) {
  if (TeamChatReceiver()) TeamChatReceiver()(line, 65280);
}

void RemoveCaughtCreature(std::uint16_t object, std::uint32_t uuid) {
  if (!isHost()) return;
  const KindId fairy = FindKind("objFairy");
  const KindId kind{object};
  // Only what a player catches, and only with leave to.
  if (!fairy || !IsKindOrChild(kind, fairy)) return;
  if (parZOZavObject* found = FindNetInstance(kind, uuid)) DestroyInstance(*found);
}

void ApplyDungeonObjectState(std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const std::uint32_t uuid = reader.Number<std::uint32_t>();
  const KindId special = FindKind("parSpecialObject");
  if (reader.Failed() || !special) return;
  const int count = TrueInstanceNumber(special);
  for (int i = 0; i < count; ++i) {
    auto* object = dynamic_cast<parZOZavObject*>(TrueInstanceFind(special, i));
    if (!object || object->zozav_uuid != uuid) continue;
    if (auto* synced = dynamic_cast<SyncedObjectState*>(object))
      synced->read_from_buffer_of_synced_object(reader, false);
    return;
  }
}

// --- Changing room together -----------------------------------------------------------------------

void enterDungeon(GameObject& entrance) {
  objNetManager* manager = NetManager();
  if (isNotConnect() || !manager || manager->playersConnectIDList.size() <= 1) {
    entrance.OnUserEvent(1);
    return;
  }
  manager->startDungeonInvite(entrance.Kind());
  if (const KindId tower = FindKind("objSpaceTower"); tower && entrance.Kind() == tower)
    SetField(entrance, "enterThisTower", 1);
}
