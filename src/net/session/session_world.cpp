// What the session does in the world for the messages of play: the enemies' movement, the shared
// chest, creatures, chat, shots and the invitation to change room together.

#include <algorithm>
#include <cmath>

#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "menus/info_panel.h"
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

}  // namespace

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
  // The first in the registry, asleep or awake, that is not already going.
  const int count = TrueInstanceNumber(chest);
  for (int i = 0; i < count; ++i) {
    Instance* found = TrueInstanceFind(chest, i);
    if (!found || !found->Exists()) continue;
    SetField(*found, "timer", 0);
    return;
  }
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
  if (TeamChatReceiver()) {
    TeamChatReceiver()(line, 65280);
    return;
  }
  InfoPanelAddTeamDialog(line, 65280);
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
