#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "net/session/net_codec.h"

// Every game message travels as an envelope (s32 target, u8 class, u8 kind) and a body. Class 0 are
// the pieces of the host's room snapshot, class 1 the messages of play. The table below is the one
// description of each class-1 kind: who may send it, the queue it leaves on, and the machine that acts
// on it. The writers pick their queue from it and the dispatcher drops whatever comes from a machine
// that may not send it.

enum class MessageClass : std::uint8_t { Snapshot = 0, Game = 1 };

enum class SnapshotKind : std::uint8_t {
  Herbs = 0,
  Instances = 1,
  Bridges = 2,
  Bombs = 3,
  AntiSave = 4,
  Dirt = 5,
  DigSpots = 6,
  Terrain = 7,
  Tilemaps = 8,
  Entities = 9,
  Members = 10,
  Summary = 11,
  OwnedLands = 12,
  StartRoom = 13,
};
inline constexpr int kSnapshotListCount = 10;

enum class NetKind : std::uint8_t {
  PlayerFull = 0,
  EnemyState = 1,
  ClientHit = 2,
  HostHit = 3,
  Destroyed = 4,
  CreateShort = 5,
  CreateRecord = 6,
  ChestClosed = 7,
  ChestOpened = 8,
  ChestPlace = 9,
  ChestRemove = 10,
  LandTerrain = 11,
  LandRequest = 12,
  Landfill = 16,
  NpcState = 17,
  NpcEvent = 18,
  Invite = 19,
  InviteAnswer = 20,
  HostRoom = 21,
  Entrance = 22,
  AllDead = 23,
  ClientBack = 24,
  Permissions = 25,
  ForceLeave = 26,
  Projectile = 27,
  Skeleton = 28,
  TeamChat = 29,
  Skills = 30,
  Feats = 31,
  CreatureRemoved = 32,
  Mirror = 33,
  Minecart = 34,
  PlayerShort = 35,
  DungeonObject = 36,
};
inline constexpr int kNetKindCount = 37;

enum class Sender : std::uint8_t { None, Host, Client, Either };

// The four send queues: 0 every step unreliable, 1 enemies, 2 the full-record clock, 3 reliable.
inline constexpr int kQueuePlay = 0;
inline constexpr int kQueueEnemies = 1;
inline constexpr int kQueueFullRecord = 2;
inline constexpr int kQueueReliable = 3;
inline constexpr int kQueueCount = 4;

struct NetKindInfo {
  Sender sentBy = Sender::None;
  int queue = kQueueReliable;
};

// None for the numbers that name no kind (13 to 15, and beyond 36).
const NetKindInfo& MessageKindInfo(NetKind kind);
bool IsKnownKind(std::uint8_t kind);

// The envelope of a message addressed to `target` (0: every receiver).
NetMessage BeginMessage(std::int32_t target, MessageClass messageClass, std::uint8_t kind);
inline NetMessage BeginGame(NetKind kind) {
  return BeginMessage(0, MessageClass::Game, static_cast<std::uint8_t>(kind));
}

template <class Body>
NetMessage GameMessage(NetKind kind, const Body& body) {
  NetMessage message = BeginGame(kind);
  MessageWriter writer(message);
  writer(body);
  return message;
}

// Reads a whole body; nothing when it is short, long or holds a field out of bounds.
template <class Body>
std::optional<Body> ReadBody(std::span<const std::uint8_t> bytes) {
  Body body{};
  MessageReader reader(bytes);
  reader(body);
  if (!reader.Complete()) return std::nullopt;
  return body;
}

// Largest unreliable message the relay carries (it drops frames of 1199 bytes and more).
inline constexpr std::size_t kUnreliableMessageLimit = 1184;

// Bodies of fixed layout.

struct ClientHitBody {
  std::int32_t sender = 0;
  std::uint16_t object = 0;
  std::uint32_t uuid = 0;
  Half hp;
  Half damage;
  std::uint16_t burn = 0;
  template <class V>
  void Visit(V& v) {
    v(sender), v(object), v(uuid), v(hp), v(damage), v(burn);
  }
};

struct HostHitBody {
  std::uint16_t object = 0;
  std::uint32_t uuid = 0;
  Half hp;
  std::uint16_t burn = 0;
  template <class V>
  void Visit(V& v) {
    v(object), v(uuid), v(hp), v(burn);
  }
};

struct DestroyedBody {
  std::uint16_t object = 0;
  std::uint32_t uuid = 0;
  std::int32_t killer = 0;
  template <class V>
  void Visit(V& v) {
    v(object), v(uuid), v(killer);
  }
};

struct CreateShortBody {
  std::uint16_t object = 0;
  std::uint32_t uuid = 0;
  float x = 0;
  float y = 0;
  template <class V>
  void Visit(V& v) {
    v(object), v(uuid), v(x), v(y);
  }
};

// After a bomb's short create notice: which bomb it is, 1 for the EMP grenade, so that the partner's
// copy goes off as the EMP grenade does, in four blasts and a storm of lightning.
struct BombLookBody {
  std::uint8_t emp = 0;
  template <class V>
  void Visit(V& v) {
    v(emp);
  }
};

struct ChestSlotWire {
  std::int32_t item = -4;
  std::int32_t count = 0;
  std::int32_t lockedItem = -4;
  std::int32_t animation = 0;
  Half scaleA;
  Half scaleB;
  std::int32_t tint = 16777215;
  template <class V>
  void Visit(V& v) {
    v(item), v(count), v(lockedItem), v(animation), v(scaleA), v(scaleB), v(tint);
  }
};
struct ChestClosedBody {
  Fixed<ChestSlotWire, 9> slots;
  template <class V>
  void Visit(V& v) {
    v(slots);
  }
};

struct EmptyBody {
  template <class V>
  void Visit(V&) {}
};

struct ChestPlaceBody {
  std::int32_t owner = 0;
  float x = 0;
  float y = 0;
  template <class V>
  void Visit(V& v) {
    v(owner), v(x), v(y);
  }
};

struct LandRequestBody {
  float x = 0;
  float y = 0;
  std::int32_t biome = 0;
  template <class V>
  void Visit(V& v) {
    v(x), v(y), v(biome);
  }
};

struct PointBody {
  float x = 0;
  float y = 0;
  template <class V>
  void Visit(V& v) {
    v(x), v(y);
  }
};

struct NpcEventBody {
  std::uint32_t uuid = 0;
  std::string callback;
  template <class V>
  void Visit(V& v) {
    v(uuid), v(callback);
  }
};

struct BoolBody {
  bool value = false;
  template <class V>
  void Visit(V& v) {
    v(value);
  }
};

struct RoomBody {
  std::uint32_t room = 0;
  template <class V>
  void Visit(V& v) {
    v(room);
  }
};

struct RelayIdBody {
  std::int32_t id = 0;
  template <class V>
  void Visit(V& v) {
    v(id);
  }
};

struct PermissionsBody {
  bool building = false;
  bool buyIsland = false;
  bool repository = false;
  template <class V>
  void Visit(V& v) {
    v(building), v(buyIsland), v(repository);
  }
};

struct TextBody {
  std::string text;
  template <class V>
  void Visit(V& v) {
    v(text);
  }
};

struct SkillsBody {
  Fixed<std::int8_t, 64> states;
  template <class V>
  void Visit(V& v) {
    v(states);
  }
};

struct FeatWire {
  std::uint8_t unlocked = 0;
  std::uint8_t progress = 0;
  template <class V>
  void Visit(V& v) {
    v(unlocked), v(progress);
  }
};
struct FeatsBody {
  Fixed<FeatWire, 103> feats;
  std::uint8_t completed = 0;
  template <class V>
  void Visit(V& v) {
    v(feats), v(completed);
  }
};

struct InstanceRefBody {
  std::uint16_t object = 0;
  std::uint32_t uuid = 0;
  template <class V>
  void Visit(V& v) {
    v(object), v(uuid);
  }
};

// The land ownership grid of a snapshot and of a land purchase: 7 rows of 7.
struct OwnedLandsWire {
  Fixed<std::int8_t, 49> cells;
  template <class V>
  void Visit(V& v) {
    v(cells);
  }
};
