// The enemies' movement and attacks as the host decides them, sent several times a second to the
// partner, whose copies follow. Each enemy kind sends what its own behaviour needs; one description of
// each layout serves the writer and the reader.

#include "net/session/enemy_sync.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/parZOZavObject.h"
#include "player/objClientPlayer.h"
#include "player/objPlayer.h"
#include "world/instance_registry.h"

namespace {

// What an entry carries after the network id, by the enemy's way of moving.
enum class Layout {
  Charger,     // engaged; the charge target when engaged, else the speed; position
  Ambler,      // speed, position, the dust puff of a step
  Caster,      // speed, position, the aim, the start of an attack
  CasterBoss,  // as Caster with the bolt pattern and the attack count
  Walker,      // speed, position, whether it outlives the day, whether it is fading away
  Spirit,      // the start of an attack, the aim, position
  SpiritBoss,  // the start of an attack, the aim, the drift; no position
  Guardian,    // whom it goes for, speed, position, its stage
};

struct EnemyGroup {
  const char* kind;
  Layout layout;
  // For chargers: the fields that hold the charge target.
  const char* aimX = nullptr;
  const char* aimY = nullptr;
};

// Wire order; a kind this build lacks sends a count of 0.
constexpr EnemyGroup kEnemyGroups[] = {
    {"objBoar", Layout::Charger, "targetPosX", "targetPosY"},
    {"objUndeadBoar", Layout::Charger, "targetPosX", "targetPosY"},
    {"objDemonBoss", Layout::Ambler},
    {"objFloatingSkull", Layout::Caster},
    {"objHexer", Layout::Caster},
    {"objHexerBoss", Layout::CasterBoss},
    {"objSkeleton", Layout::Walker},
    {"objSkeletonArcher", Layout::Walker},
    {"objSkeletonKing", Layout::Ambler},
    {"objSlime", Layout::Charger, "targetX", "targetY"},
    {"objSlimeKing", Layout::Charger, "targetX", "targetY"},
    {"objThunderSpirit", Layout::Spirit},
    {"objThunderSpiritBoss", Layout::SpiritBoss},
    {"objToxicGuardian", Layout::Guardian},
};
constexpr std::size_t kGroups = std::size(kEnemyGroups);

struct EnemyEntry {
  std::uint32_t uuid = 0;
  bool engaged = false;
  bool flag = false;  // doAtk or doAddDust: an event since the last message
  bool survivesDay = false;
  bool disappear = false;
  Half aimX, aimY;  // a charger's target or speed
  Half h, v, x, y;
  Half targetX, targetY;
  Half moveX, moveY;
  std::int16_t boltAngle = 0;
  std::int16_t boltSpeed = 0;
  Half attacks;
  // A guardian's target: the session id of the player it goes for, which both machines know; 0 for none.
  std::uint32_t targetPlayer = 0;
  std::int8_t logicState = 0;
};

// The fields of one entry in wire order, for a MessageWriter or a MessageReader.
template <class IO>
void VisitEntry(IO& io, Layout layout, EnemyEntry& e) {
  io(e.uuid);
  switch (layout) {
    case Layout::Charger: io(e.engaged), io(e.aimX), io(e.aimY), io(e.x), io(e.y); break;
    case Layout::Ambler: io(e.h), io(e.v), io(e.x), io(e.y), io(e.flag); break;
    case Layout::Caster: io(e.h), io(e.v), io(e.x), io(e.y), io(e.targetX), io(e.targetY), io(e.flag); break;
    case Layout::CasterBoss:
      io(e.h), io(e.v), io(e.x), io(e.y), io(e.targetX), io(e.targetY), io(e.boltAngle), io(e.boltSpeed),
          io(e.attacks), io(e.flag);
      break;
    case Layout::Walker: io(e.h), io(e.v), io(e.x), io(e.y), io(e.survivesDay), io(e.disappear); break;
    case Layout::Spirit: io(e.flag), io(e.targetX), io(e.targetY), io(e.x), io(e.y); break;
    case Layout::SpiritBoss: io(e.flag), io(e.targetX), io(e.targetY), io(e.moveX), io(e.moveY); break;
    case Layout::Guardian: io(e.targetPlayer), io(e.h), io(e.v), io(e.x), io(e.y), io(e.logicState); break;
  }
}

double Number(const Instance& instance, std::string_view name) {
  const FieldSlot field = FindField(const_cast<Instance&>(instance), name);
  return field ? field.GetNumber().value_or(0) : 0;
}

void Set(Instance& instance, std::string_view name, double value) {
  if (const FieldSlot field = FindField(instance, name)) field.SetNumber(value);
}

const char* FlagOf(Layout layout) { return layout == Layout::Ambler ? "doAddDust" : "doAtk"; }

bool HasFlag(Layout layout) {
  return layout != Layout::Charger && layout != Layout::Walker && layout != Layout::Guardian;
}

// The session id of a player character: the host's own for its player, the partner's for its avatar.
std::uint32_t PlayerSessionId(const Instance* target) {
  if (!target) return 0;
  if (const auto* avatar = dynamic_cast<const objClientPlayer*>(target))
    return static_cast<std::uint32_t>(avatar->connectID);
  if (dynamic_cast<const objPlayer*>(target)) return static_cast<std::uint32_t>(OwnRelayId());
  return 0;
}

Instance* PlayerOfSessionId(std::uint32_t id) {
  if (id == 0) return nullptr;
  if (id == static_cast<std::uint32_t>(OwnRelayId())) return LocalPlayer();
  Instance* found = nullptr;
  TheWorld().ForEach<objClientPlayer>([&](objClientPlayer& avatar) {
    if (!found && static_cast<std::uint32_t>(avatar.connectID) == id) found = &avatar;
  });
  return found;
}

EnemyEntry EntryOf(const EnemyGroup& group, const Instance& enemy) {
  EnemyEntry e;
  if (const auto* networked = dynamic_cast<const parZOZavObject*>(&enemy)) e.uuid = networked->zozav_uuid;
  e.x = Half{enemy.x};
  e.y = Half{enemy.y};
  e.h = Half{Number(enemy, "h")};
  e.v = Half{Number(enemy, "v")};
  e.targetX = Half{Number(enemy, "targetX")};
  e.targetY = Half{Number(enemy, "targetY")};
  e.flag = HasFlag(group.layout) && Number(enemy, FlagOf(group.layout)) != 0;
  switch (group.layout) {
    case Layout::Charger:
      e.engaged = Number(enemy, "engaged") != 0;
      e.aimX = e.engaged ? Half{Number(enemy, group.aimX)} : e.h;
      e.aimY = e.engaged ? Half{Number(enemy, group.aimY)} : e.v;
      break;
    case Layout::CasterBoss:
      e.boltAngle = WireInt<std::int16_t>(Number(enemy, "atkBoltAngleOffsetIndex"));
      e.boltSpeed = WireInt<std::int16_t>(Number(enemy, "atkBoltSpeedIndex"));
      e.attacks = Half{Number(enemy, "attacks")};
      break;
    case Layout::Walker:
      e.survivesDay = Number(enemy, "survivesDay") != 0;
      e.disappear = Number(enemy, "disappear") != 0;
      break;
    case Layout::SpiritBoss:
      e.moveX = Half{Number(enemy, "moveX")};
      e.moveY = Half{Number(enemy, "moveY")};
      break;
    case Layout::Guardian: {
      const FieldSlot target = FindField(const_cast<Instance&>(enemy), "target");
      const int id = target ? target.GetId().value_or(0) : 0;
      e.targetPlayer = PlayerSessionId(id ? TheWorld().Find(id) : nullptr);
      e.logicState = WireInt<std::int8_t>(Number(enemy, "logicState"));
      break;
    }
    default: break;
  }
  return e;
}

void ApplyEntry(const EnemyGroup& group, const EnemyEntry& e, Instance& enemy, double snap) {
  const auto setSpeed = [&] { Set(enemy, "h", e.h.value), Set(enemy, "v", e.v.value); };
  const auto setAim = [&] { Set(enemy, "targetX", e.targetX.value), Set(enemy, "targetY", e.targetY.value); };
  switch (group.layout) {
    case Layout::Charger:
      Set(enemy, "engaged", e.engaged ? 1 : 0);
      Set(enemy, e.engaged ? group.aimX : "h", e.aimX.value);
      Set(enemy, e.engaged ? group.aimY : "v", e.aimY.value);
      break;
    case Layout::Ambler: setSpeed(); break;
    case Layout::Caster: setSpeed(), setAim(); break;
    case Layout::CasterBoss:
      setSpeed(), setAim();
      Set(enemy, "atkBoltAngleOffsetIndex", e.boltAngle);
      Set(enemy, "atkBoltSpeedIndex", e.boltSpeed);
      Set(enemy, "attacks", e.attacks.value);
      break;
    case Layout::Walker:
      setSpeed();
      Set(enemy, "survivesDay", e.survivesDay ? 1 : 0);
      Set(enemy, "disappear", e.disappear ? 1 : 0);
      break;
    case Layout::Spirit: setAim(); break;
    case Layout::SpiritBoss:
      setAim();
      Set(enemy, "moveX", e.moveX.value);
      Set(enemy, "moveY", e.moveY.value);
      break;
    case Layout::Guardian:
      if (Instance* player = PlayerOfSessionId(e.targetPlayer))
        if (const FieldSlot target = FindField(enemy, "target")) target.SetId(player->Id());
      setSpeed();
      if (Number(enemy, "logicState") == 0) Set(enemy, "logicState", e.logicState);
      break;
  }
  if (HasFlag(group.layout)) Set(enemy, FlagOf(group.layout), e.flag ? 1 : 0);
  if (group.layout == Layout::SpiritBoss) return;
  if (std::hypot(enemy.x - e.x.value, enemy.y - e.y.value) > snap) {
    enemy.x = e.x.value;
    enemy.y = e.y.value;
  }
}

// The instances of exactly this kind, not of the kinds made from it (a hexer boss is no hexer here).
std::vector<Instance*> EnemiesOf(KindId kind) {
  std::vector<Instance*> found;
  if (!kind) return found;
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    if (Instance* enemy = TrueInstanceFind(kind, i); enemy && enemy->Kind() == kind) found.push_back(enemy);
  }
  return found;
}

}  // namespace

// The enemies travel in messages of the same layout, as many as it takes to keep each within what the
// unreliable channel carries and each count within its byte; every message holds all fourteen groups,
// most of them empty. An enemy's one-shot flag is cleared once its entry is written.
std::vector<NetMessage> EnemyStateMessages() {
  std::array<std::vector<NetMessage>, kGroups> entries;
  std::size_t total = 0;
  for (std::size_t g = 0; g < kGroups; ++g) {
    const EnemyGroup& group = kEnemyGroups[g];
    for (Instance* enemy : EnemiesOf(FindKind(group.kind))) {
      EnemyEntry entry = EntryOf(group, *enemy);
      NetMessage& bytes = entries[g].emplace_back();
      MessageWriter writer(bytes);
      VisitEntry(writer, group.layout, entry);
      if (HasFlag(group.layout)) Set(*enemy, FlagOf(group.layout), 0);
    }
    total += entries[g].size();
  }
  std::vector<NetMessage> messages;
  if (total == 0) return messages;
  std::array<std::size_t, kGroups> sent{};
  while (total > 0) {
    NetMessage message = BeginGame(NetKind::EnemyState);
    MessageWriter writer(message);
    for (std::size_t g = 0; g < kGroups; ++g) {
      // Room for this group's count and the counts of the groups after it.
      const std::size_t countsAfter = kGroups - g;
      std::size_t take = 0;
      std::size_t size = message.size() + countsAfter;
      while (sent[g] + take < entries[g].size() && take < 255 &&
             size + entries[g][sent[g] + take].size() <= kUnreliableMessageLimit) {
        size += entries[g][sent[g] + take].size();
        ++take;
      }
      writer(static_cast<std::uint8_t>(take));
      for (std::size_t i = 0; i < take; ++i) {
        const NetMessage& bytes = entries[g][sent[g] + i];
        message.insert(message.end(), bytes.begin(), bytes.end());
      }
      sent[g] += take;
      total -= take;
    }
    messages.push_back(std::move(message));
  }
  return messages;
}

void recvNPCInfoHandle(std::span<const std::uint8_t> body) {
  if (!isClient()) return;
  MessageReader reader(body);
  struct Move {
    std::size_t group;
    EnemyEntry entry;
  };
  std::vector<Move> moves;
  for (std::size_t g = 0; g < kGroups && !reader.Failed(); ++g) {
    const std::uint8_t count = reader.Number<std::uint8_t>();
    for (std::uint8_t i = 0; i < count && !reader.Failed(); ++i) {
      Move& move = moves.emplace_back(Move{g, {}});
      VisitEntry(reader, kEnemyGroups[g].layout, move.entry);
    }
  }
  // A message that does not read whole is dropped whole.
  if (!reader.Complete()) return;
  const double snap = CurrentRoomName() == "rmGame" ? 12 : 6;
  for (const Move& move : moves) {
    const EnemyGroup& group = kEnemyGroups[move.group];
    const KindId kind = FindKind(group.kind);
    parZOZavObject* enemy = FindNetInstance(kind, move.entry.uuid);
    if (!enemy || enemy->Kind() != kind) continue;
    ApplyEntry(group, move.entry, *enemy, snap);
  }
}
