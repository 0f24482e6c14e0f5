#pragma once

// Hands the session manager's dispatcher arbitrary game messages, as the host of a room with one
// partner or as that partner in any of its statuses, in a small world of networked things that the
// messages can name: rocks, a tree, a bridge, enemies of every synced kind and a mod's, NPCs, a vault, puzzle
// objects and both players. A client then rebuilds whatever snapshot arrived, so the pieces' readers
// run over hostile bytes too.
//
// Input: byte 0 chooses the client's status (bits 1 to 3) and how the messages come (bit 4); byte 1 the
// client's rebuild (bit 0: after moving into a dungeon or tower, else after joining). The rest is a list of
// messages, each a 16-bit length and its bytes from the target on; the relay's payload kind and length are
// put in front here, unless bit 4 of byte 0 asks for the bytes as the relay would hand them, untouched.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "content/content_registry.h"
#include "core/game_init.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "net/session/kill_credit.h"
#include "net/session/net_messages.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/room_snapshot.h"
#include "net/session/session_globals.h"
#include "net/transport/relay_globals.h"
#include "net/transport/relay_transport.h"
#include "objects/parZOZavObject.h"
#include "objects/solid_grid.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"

namespace {

constexpr const char* kThings[] = {
    "objRock",          "objRock",         "objTree",           "objBridge",
    "objDigSpot",       "objVault",        "objTrader2",        "objVelkin",
    "objChicken",       "objFairy",        "objSpaceTower",     "objMirror",
    "objMinecart",      "objElectricCube", "objReceptorBig",    "objBoar",
    "objUndeadBoar",    "objDemonBoss",    "objFloatingSkull",  "objHexer",
    "objHexerBoss",     "objSkeleton",     "objSkeletonArcher", "objSkeletonKing",
    "objSlime",         "objSlimeKing",    "objThunderSpirit",  "objThunderSpiritBoss",
    "objToxicGuardian", "objModEnemy",
};
constexpr int kClientStatuses[] = {13, 14, 15, 16, 17, 18, 19, 14};

// Network ids from 2001 on, the same for every run, so that a found input names them again.
void MakeWorld() {
  ResetWorld();
  ResetGameState();
  TheWorld().SetRoomSize(kRoomSize, kRoomSize);
  RegistryClear();
  ClearSolidGrid();
  ResetGameWorld();
  std::uint32_t id = 2001;
  double x = 64;
  for (const char* name : kThings) {
    const KindId kind = FindKind(name);
    if (!kind) continue;
    if (auto* made = dynamic_cast<parZOZavObject*>(TheWorld().Create(kind, x, 160, 0))) made->zozav_uuid = id;
    ++id;
    x += 48;
  }
  if (const KindId player = FindKind("objPlayer")) TheWorld().Create(player, 400, 400, 0);
  if (const KindId avatar = FindKind("objClientPlayer")) TheWorld().Create(avatar, 420, 400, 0);
}

// The game's content under its shipped texts: structures and items are named by them in records.
const ContentRegistry& FuzzContent() {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "tillwick-fuzz-messages";
  std::filesystem::create_directories(data);
  FilesOpen(data, std::filesystem::path(TILLWICK_SOURCE_DIR) / "assets");
  LoadLanguages(GameLanguages());
  return RebuildGameContent();
}

// One input on one side: the host (`host`) or its partner.
inline int FuzzGameMessages(bool host, const std::uint8_t* data, std::size_t size) {
  static const ContentRegistry& content = FuzzContent();
  (void)content;
  if (size < 2) return 0;
  const bool raw = data[0] & 16;
  relay_reset_globals();
  TheSession() = {};
  MakeWorld();
  objNetManager& manager = EnsureNetManager();
  relay_transport* relay = relay_global().relay_active_transport.get();
  if (!relay) return 0;
  relay->is_server = host;
  SetNetRole(host ? NetRole::Host : NetRole::Client);
  SetOwnRelayId(host ? 1 : 7);
  manager.zoZavType = host ? 1 : 2;
  manager.zoZavStatus = host ? 10 : kClientStatuses[(data[0] >> 1) & 7];
  manager.zoZavConnectId = host ? 1 : 7;
  manager.playersConnectIDList = {1, 7};
  TheSession().ClientCanBuilding = TheSession().ClientCanBuyIsland = TheSession().ClientCanUseRepository =
      true;

  std::size_t at = 2;
  NetMessage payload;
  while (at + 2 <= size) {
    const std::size_t length = data[at] | data[at + 1] << 8;
    at += 2;
    const std::size_t take = length < size - at ? length : size - at;
    payload.clear();
    if (!raw) {
      payload.push_back(0);
      MessageWriter writer(payload);
      writer(static_cast<std::uint32_t>(take));
    }
    payload.insert(payload.end(), data + at, data + at + take);
    at += take;
    manager.recvEventsHandle(host ? 7 : 0, payload);
  }
  if (!host) {
    if (data[1] & 1) {
      clientEnterDungeonInit(manager);
    } else {
      clientJoinedRoomInit(manager);
    }
  }

  SetNetRole(NetRole::NotConnected);
  SetOwnRelayId(0);
  SetGainXpTarget(std::nullopt);
  SetDropItemRecord(std::nullopt);
  TheSession() = {};
  relay_reset_globals();
  ResetWorld();
  return 0;
}

}  // namespace
