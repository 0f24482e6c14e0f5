// The host's room as a joining partner receives it: the snapshot pieces, the client's rebuild from
// them, and the terrain message of a land purchase, which carries the same cells.

#include "net/session/room_snapshot.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "combat/objBomb.h"
#include "content/save_id.h"
#include "core/game_state.h"
#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/toolbar.h"
#include "menus/land_offer.h"
#include "net/session/avatar_sync.h"
#include "net/session/objNetManager.h"
#include "net/session/placed_standins.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/creatures/parEntity.h"
#include "objects/parZOZavObject.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/player_find.h"
#include "objects/solid_grid.h"
#include "player/objPlayer.h"
#include "quests/npcs/objVelkin.h"
#include "resources/void/VoidControl.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"
#include "save/load/save_state.h"
#include "save/load/zone_chunk.h"
#include "world/dirt.h"
#include "world/floors.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"
#include "world/land_purchase.h"
#include "world/world_control.h"
#include "world/zone_travel.h"

namespace {

constexpr std::size_t kPieceClose = 950;
constexpr int kTerrainCellsPerPiece = 480;
constexpr const char* kSeparator = "#@#@";

// One category's pieces as they are written: each closed once it passes the size, with its count.
class PieceWriter {
 public:
  PieceWriter(std::int32_t target, SnapshotKind kind) : target_(target), kind_(kind) { Open(); }

  MessageWriter Writer() { return MessageWriter(pieces_.back()); }
  // After each record (or each visited instance, written or not).
  void Visited(bool written) {
    if (written) ++count_;
    if (pieces_.back().size() > kPieceClose) {
      counts_.push_back(count_);
      CloseTail();
      Open();
    }
  }
  // A byte that follows the current piece's records, after all of them.
  void Tail(std::uint8_t byte) { tail_.push_back(byte); }
  void Finish(std::vector<NetMessage>& into, std::vector<int>* counts) {
    counts_.push_back(count_);
    CloseTail();
    for (NetMessage& piece : pieces_) into.push_back(std::move(piece));
    if (counts) *counts = counts_;
  }

 private:
  void Open() {
    pieces_.push_back(BeginMessage(target_, MessageClass::Snapshot, static_cast<std::uint8_t>(kind_)));
    count_ = 0;
  }
  void CloseTail() {
    pieces_.back().insert(pieces_.back().end(), tail_.begin(), tail_.end());
    tail_.clear();
  }
  std::int32_t target_;
  SnapshotKind kind_;
  std::vector<NetMessage> pieces_;
  std::vector<std::uint8_t> tail_;
  std::vector<int> counts_;
  int count_ = 0;
};

std::string CountsEntry(const char* tag, const std::vector<int>& counts) {
  std::string entry = std::string(kSeparator) + tag;
  for (const int count : counts) entry += "," + std::to_string(count);
  return entry;
}

// Every listed instance of the kind, culled ones included.
template <class Each>
void ForListed(KindId kind, Each&& each) {
  if (!kind) return;
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    if (GameObject* found = TrueInstanceFind(kind, i)) each(*found);
  }
}

template <class Each>
void ForAll(KindId kind, Each&& each) {
  if (!kind) return;
  std::vector<Instance*> found;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (instance.IsKind(kind)) found.push_back(&instance);
  });
  for (Instance* instance : found) each(*instance);
}

bool IsGameRoom() { return CurrentRoomName() == "rmGame"; }

// The host's lands as the last snapshot gave them: they stand over what the client's own slot says.
std::optional<OwnedLandsWire>& SnapshotLands() {
  static std::optional<OwnedLandsWire> lands;
  return lands;
}

void SetOwnedLands(const OwnedLandsWire& lands) {
  LandGrid& grid = TheGameWorld().terrain.lands;
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column)
      grid.owned.Set(column, row, lands.cells.items[row * kLandsAcross + column] != 0);
  }
}

// The client's own character: as it left the last room of the session, or at the first join from its
// slot. The world of that slot stays untouched.
void LoadCharacterForClient() {
  if (const auto& kept = KeptPartnerCharacter()) {
    ApplyCharacterState(*kept, IsGameRoom());
    ToolbarRefresh(true);
  } else {
    LoadPlayer(IsGameRoom());
  }
  // Kept as it fell in a dungeon, it wakes as every load wakes it: never dead.
  if (objPlayer* player = LocalPlayer(); player && player->hp <= 0) {
    player->hp = 1;
    player->visible = true;
  }
  if (SnapshotLands()) SetOwnedLands(*SnapshotLands());
}

struct TerrainWire {
  std::vector<std::uint16_t> cells;
  std::array<std::vector<std::uint32_t>, kFloorKinds> floors;
  OwnedLandsWire lands;
};

std::vector<std::uint16_t> TerrainCells() {
  std::vector<std::uint16_t> cells;
  if (!IsGameRoom()) return cells;
  for (const double cell : GetAllTileMapData()) cells.push_back(static_cast<std::uint16_t>(cell));
  return cells;
}

std::vector<std::uint32_t> FloorEntries(int kind) {
  std::vector<std::uint32_t> entries;
  for (const double entry : TheFloors().Saved(kind)) entries.push_back(static_cast<std::uint32_t>(entry));
  return entries;
}

OwnedLandsWire OwnedLands() {
  OwnedLandsWire wire;
  const LandGrid& lands = TheGameWorld().terrain.lands;
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column)
      wire.cells.items[row * kLandsAcross + column] = lands.owned.Get(column, row) ? 1 : 0;
  }
  return wire;
}

// Sets every cell of the island room from the host's packed cells: floor in the low byte, detail in
// the high one. Lands first, since the biome of a cell follows them.
void ApplyTerrainCells(const std::vector<std::uint16_t>& cells) {
  if (cells.size() != static_cast<std::size_t>(kRoomCells) * kRoomCells || !IsGameRoom()) return;
  GameWorld& world = TheGameWorld();
  Terrain& terrain = world.terrain;
  for (int column = 0; column < kRoomCells; ++column) {
    for (int row = 0; row < kRoomCells; ++row) {
      const int packed = cells[static_cast<std::size_t>(column) * kRoomCells + static_cast<std::size_t>(row)];
      const double x = column * kCellSize + kCellSize / 2.0, y = row * kCellSize + kCellSize / 2.0;
      const Biome biome = terrain.lands.GetBiome(x, y);
      const int floor = std::min(packed & 0xFF, 47);
      const int current =
          terrain.ZoneFloorTilemapFetch(x - kCellSize / 2.0, y - kCellSize / 2.0).Get(column, row);
      if (floor != 0 && current == 0) terrain.AddTile(x, y, floor, biome);
      if (floor == 0 && current != 0) terrain.ClearLand(x, y);
      terrain.SetDetail(x, y, std::min((packed >> 8) & 0xFF, kDetailKinds), biome);
    }
  }
  world.waterEdges = terrain.RefreshTiles();
}

void ApplyFloors(int kind, const std::vector<std::uint32_t>& entries) {
  std::vector<double> saved(entries.begin(), entries.end());
  TheFloors().Restore(kind, saved);
}

void ReSolidify() {
  for (const char* name : {"objBridge", "parHerb", "parSolid", "objDummy"}) {
    ForAll(FindKind(name), [](Instance& instance) {
      if (auto* object = dynamic_cast<GameObject*>(&instance)) SolidInit(*object);
    });
  }
}

// The fields of one tag's entry in the summary, or nothing when it is missing.
std::optional<std::vector<std::string>> SummaryFields(const std::string& summary, std::string_view tag) {
  std::size_t at = summary.find(kSeparator);
  while (at != std::string::npos) {
    const std::size_t begin = at + 4;
    const std::size_t end = summary.find(kSeparator, begin);
    const std::string entry =
        summary.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::stringstream fields(entry);
    std::string field;
    std::getline(fields, field, ',');
    if (field == tag) {
      std::vector<std::string> values;
      while (std::getline(fields, field, ',')) values.push_back(field);
      return values;
    }
    at = end;
  }
  return std::nullopt;
}

// The counts of one tag in the summary, or nothing when it is missing or holds what is no number.
std::optional<std::vector<int>> SummaryCounts(const std::string& summary, std::string_view tag) {
  const auto fields = SummaryFields(summary, tag);
  if (!fields) return std::nullopt;
  std::vector<int> counts;
  for (const std::string& field : *fields) {
    try {
      counts.push_back(std::stoi(field));
    } catch (...) {
      return std::nullopt;
    }
  }
  return counts;
}

void RebuildRecords(objNetManager& manager, SnapshotKind kind, const char* tag) {
  const auto counts = SummaryCounts(manager.zozavRoomInitSizeStr, tag);
  const auto& pieces = manager.zozavRoomInitLists[static_cast<std::size_t>(kind)];
  if (!counts || counts->size() != pieces.size()) return;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    MessageReader reader(pieces[i]);
    std::vector<Ref<objBomb>> bombs;
    for (int n = 0; n < (*counts)[i] && !reader.Failed(); ++n) {
      switch (kind) {
        case SnapshotKind::Bridges:
        case SnapshotKind::Bombs: {
          const float x = reader.Number<float>(), y = reader.Number<float>();
          const std::uint32_t uuid = reader.Number<std::uint32_t>();
          const KindId made = FindKind(kind == SnapshotKind::Bridges ? "objBridge" : "objBomb");
          if (reader.Failed() || !made) break;
          auto* networked = dynamic_cast<parZOZavObject*>(TheWorld().Create(made, x, y, 0));
          if (networked) networked->zozav_uuid = uuid;
          if (auto* laid = dynamic_cast<objBomb*>(networked)) bombs.emplace_back(*laid);
          break;
        }
        case SnapshotKind::AntiSave: {
          const float x = reader.Number<float>(), y = reader.Number<float>();
          if (!reader.Failed()) Create<objDontSaveHere>(x, y);
          break;
        }
        case SnapshotKind::Dirt: {
          const std::uint16_t cell = reader.Number<std::uint16_t>();
          const std::string sprite = reader.Text(64);
          const std::uint8_t frame = reader.Number<std::uint8_t>();
          if (reader.Failed()) break;
          const double x = (cell >> 8) * kCellSize + 8.0, y = (cell & 0xFF) * kCellSize + 8.0;
          if (DirtAt(x, y) != kNoDirt) break;
          if (DirtPatch* patch = DirtPatchOf(CreateDirt(x, y, sprite == "sprDirtIrrigated")))
            patch->frame = frame;
          break;
        }
        default: CreateInstanceFromRecord(reader); break;
      }
    }
    // The bombs' kinds, one byte each, when the piece holds them all; an older piece holds none.
    if (kind != SnapshotKind::Bombs || reader.Failed() ||
        bombs.size() != static_cast<std::size_t>((*counts)[i]) || reader.Remaining() != bombs.size())
      continue;
    for (const Ref<objBomb>& laid : bombs) {
      if (reader.Number<std::uint8_t>() == 1 && laid.Get()) laid->MakeEmp();
    }
  }
}

void RebuildTiles(objNetManager& manager, bool terrain) {
  if (terrain) {
    const auto& pieces = manager.zozavRoomInitLists[static_cast<std::size_t>(SnapshotKind::Terrain)];
    std::vector<std::uint16_t> cells;
    for (const NetMessage& piece : pieces) {
      MessageReader reader(piece);
      while (reader.Remaining() >= 2) cells.push_back(reader.Number<std::uint16_t>());
    }
    ApplyTerrainCells(cells);
  }
  const auto counts = SummaryCounts(manager.zozavRoomInitSizeStr, "Til");
  const auto& pieces = manager.zozavRoomInitLists[static_cast<std::size_t>(SnapshotKind::Tilemaps)];
  if (!counts || counts->size() != pieces.size()) return;
  int floor = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    MessageReader reader(pieces[i]);
    for (int n = 0; n < (*counts)[i] && floor < kFloorKinds; ++n, ++floor) {
      const std::string name = reader.Text(64);
      Counted<std::uint32_t, 84 * 84> entries;
      reader(entries);
      if (reader.Failed() || name != FloorLayerName(floor)) return;
      ApplyFloors(floor, entries.items);
    }
  }
  if (IsGameRoom()) TheGameWorld().waterEdges = TheGameWorld().terrain.RefreshTiles();
  ReSolidify();
}

void MakeAvatars(objNetManager& manager) {
  const parEntity* local = PlayerFind(0);
  if (!local) return;
  CreateMemberAvatars({manager.otherPlayerInsList, manager.playersConnectIDList, false},
                      manager.zoZavConnectId.value_or(-1), local->x, local->y);
}

// Any room but the island places things of its own, which give way to the host's: a tower or the
// museum would otherwise stand twice. They are put away, not killed: no experience, drops or feats.
void ClearRoomForHost() {
  if (IsGameRoom()) return;
  for (const char* name : {"parObject", "parHerb", "parPathfind", "parNPC", "parFamiliar"}) {
    if (const KindId kind = FindKind(name)) TrueInstanceDestroyAll(kind, false);
  }
}

void RebuildInstances(objNetManager& manager) {
  RebuildRecords(manager, SnapshotKind::Herbs, "Her");
  RebuildRecords(manager, SnapshotKind::Instances, "Ins");
  RebuildRecords(manager, SnapshotKind::Bridges, "Bri");
  RebuildRecords(manager, SnapshotKind::Bombs, "Bom");
  RebuildRecords(manager, SnapshotKind::AntiSave, "Ant");
  RebuildRecords(manager, SnapshotKind::Dirt, "Dir");
  RebuildRecords(manager, SnapshotKind::DigSpots, "Dig");
  RebuildRecords(manager, SnapshotKind::Entities, "Ent");
}

}  // namespace

void RefreshLandViews() {
  KillLandMarkers();
  RunLandOfferOnEveryHost(true);
}

// --- The host's snapshot --------------------------------------------------------------------------

void setUpRoomInitInfo(objNetManager& manager, std::int32_t target) {
  std::vector<NetMessage> pieces;
  std::string summary;
  if (const parEntity* player = PlayerFind(0)) {
    summary += std::string(kSeparator) + "Pla," + std::to_string(static_cast<int>(player->x.Get())) + "," +
               std::to_string(static_cast<int>(player->y.Get()));
  } else {
    summary += std::string(kSeparator) + "Pla,0,0";
  }

  NetMessage members =
      BeginMessage(target, MessageClass::Snapshot, static_cast<std::uint8_t>(SnapshotKind::Members));
  {
    MessageWriter writer(members);
    const SessionGlobals& session = TheSession();
    writer(session.ClientCanBuilding), writer(session.ClientCanBuyIsland),
        writer(session.ClientCanUseRepository);
    const std::size_t count = std::min<std::size_t>(manager.playersConnectIDList.size(), 255);
    writer(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) writer(manager.playersConnectIDList[i]);
  }

  const auto records = [&](SnapshotKind kind, const char* tag, const char* parent, auto&& skip) {
    PieceWriter pieceWriter(target, kind);
    ForListed(FindKind(parent), [&](GameObject& instance) {
      const bool write = !skip(instance);
      if (write) {
        MessageWriter w = pieceWriter.Writer();
        WriteInstanceRecord(w, instance);
      }
      pieceWriter.Visited(write);
    });
    std::vector<int> counts;
    pieceWriter.Finish(pieces, &counts);
    summary += CountsEntry(tag, counts);
  };
  const auto none = [](const Instance&) { return false; };
  records(SnapshotKind::Herbs, "Her", "parHerb", none);
  records(SnapshotKind::Instances, "Ins", "parObject", none);

  // Bombs carry, behind a piece's records, one byte each that tells the EMP grenade (1) from the bomb,
  // so that a partner joining during a fuse sees the same blast; a reader that knows no such bytes
  // never reaches them.
  const auto points = [&](SnapshotKind kind, const char* tag, const char* name, bool withId) {
    PieceWriter pieceWriter(target, kind);
    ForAll(FindKind(name), [&](Instance& instance) {
      MessageWriter w = pieceWriter.Writer();
      w(static_cast<float>(instance.x.Get())), w(static_cast<float>(instance.y.Get()));
      if (withId) {
        const auto* networked = dynamic_cast<const parZOZavObject*>(&instance);
        w(networked ? networked->zozav_uuid : 0u);
      }
      if (kind == SnapshotKind::Bombs) {
        const auto* laid = dynamic_cast<const objBomb*>(&instance);
        pieceWriter.Tail(laid && laid->IsEmp() ? 1 : 0);
      }
      pieceWriter.Visited(true);
    });
    std::vector<int> counts;
    pieceWriter.Finish(pieces, &counts);
    summary += CountsEntry(tag, counts);
  };
  points(SnapshotKind::Bridges, "Bri", "objBridge", true);
  points(SnapshotKind::Bombs, "Bom", "objBomb", true);
  points(SnapshotKind::AntiSave, "Ant", "objDontSaveHere", false);

  {
    PieceWriter pieceWriter(target, SnapshotKind::Dirt);
    for (const int handle : DirtHandles()) {
      const DirtPatch* patch = DirtPatchOf(handle);
      if (!patch) continue;
      const int column = std::clamp(static_cast<int>(patch->x) / kCellSize, 0, 255);
      const int row = std::clamp(static_cast<int>(patch->y) / kCellSize, 0, 255);
      MessageWriter w = pieceWriter.Writer();
      w(static_cast<std::uint16_t>(column << 8 | row));
      w(GetSprite(patch->sprite).name);
      w(WireInt<std::uint8_t>(patch->frame));
      pieceWriter.Visited(true);
    }
    std::vector<int> counts;
    pieceWriter.Finish(pieces, &counts);
    summary += CountsEntry("Dir", counts);
  }
  {
    PieceWriter pieceWriter(target, SnapshotKind::DigSpots);
    ForAll(FindKind("objDigSpot"), [&](Instance& instance) {
      MessageWriter w = pieceWriter.Writer();
      WriteInstanceRecord(w, instance);
      pieceWriter.Visited(true);
    });
    std::vector<int> counts;
    pieceWriter.Finish(pieces, &counts);
    summary += CountsEntry("Dig", counts);
  }
  // The players come as avatars, droids are each player's own, and a jester whose show is over is on
  // its way out.
  records(SnapshotKind::Entities, "Ent", "parEntity", [](const Instance& instance) {
    for (const char* name : {"objPlayer", "objClientPlayer", "objDroid"}) {
      if (const KindId kind = FindKind(name); kind && instance.IsKind(kind)) return true;
    }
    const auto* jester = dynamic_cast<const objVelkin*>(&instance);
    return jester && jester->kill;
  });

  // The terrain, 480 cells a piece.
  const std::vector<std::uint16_t> cells = TerrainCells();
  {
    std::size_t at = 0;
    do {
      NetMessage piece =
          BeginMessage(target, MessageClass::Snapshot, static_cast<std::uint8_t>(SnapshotKind::Terrain));
      MessageWriter writer(piece);
      for (int n = 0; n < kTerrainCellsPerPiece && at < cells.size(); ++n, ++at) writer(cells[at]);
      pieces.push_back(std::move(piece));
    } while (at < cells.size());
  }
  {
    PieceWriter pieceWriter(target, SnapshotKind::Tilemaps);
    for (int floor = 0; floor < kFloorKinds; ++floor) {
      MessageWriter w = pieceWriter.Writer();
      w(std::string(FloorLayerName(floor)));
      Counted<std::uint32_t, 84 * 84> entries{FloorEntries(floor)};
      w(entries);
      pieceWriter.Visited(true);
    }
    std::vector<int> counts;
    pieceWriter.Finish(pieces, &counts);
    summary += CountsEntry("Til", counts);
  }

  NetMessage lands =
      BeginMessage(target, MessageClass::Snapshot, static_cast<std::uint8_t>(SnapshotKind::OwnedLands));
  {
    MessageWriter writer(lands);
    writer(OwnedLands());
  }

  // A room of the void: its level, its clock and whether it is cleared.
  if (const VoidControl* level = TheVoidControl(); level && IsVoidZone()) {
    summary += CountsEntry("Zon", {1, TheGame().gameModifier, static_cast<int>(level->timerCurrent),
                                   static_cast<int>(level->timerMax), level->levelIsComplete ? 1 : 0});
  }

  // A zone of a mod: its id, which the partner looks up among its own zones, and its name for a partner
  // that lacks it. Ids are letters and dots; the name loses what would break the summary apart.
  if (!IsMainZone() && !IsVoidZone()) {
    if (const ZoneRecord* zone = GameZone(ZoneCurrent())) {
      std::string name = zone->name;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return c == ',' || c == '#'; }, ' ');
      summary += std::string(kSeparator) + "Zid," + zone->saveId + "," + name;
    }
  }

  NetMessage head =
      BeginMessage(target, MessageClass::Snapshot, static_cast<std::uint8_t>(SnapshotKind::Summary));
  {
    MessageWriter writer(head);
    writer.Text(std::to_string(pieces.size()) + summary);
  }
  manager.zozavRoomInitList.clear();
  manager.zozavRoomInitList.push_back(std::move(head));
  manager.zozavRoomInitList.push_back(std::move(members));
  for (NetMessage& piece : pieces) manager.zozavRoomInitList.push_back(std::move(piece));
  manager.zozavRoomInitList.push_back(std::move(lands));
}

std::optional<SnapshotVoidLevel> SnapshotVoid(const objNetManager& manager) {
  const auto counts = SummaryCounts(manager.zozavRoomInitSizeStr, "Zon");
  if (!counts || counts->size() != 5 || (*counts)[0] != 1) return std::nullopt;
  const std::vector<int>& c = *counts;
  // A level from 1 on and a clock within its length; anything else names no level.
  if (c[1] < 1 || c[3] <= 0 || c[2] < -1 || c[2] > c[3]) return std::nullopt;
  return SnapshotVoidLevel{c[1], static_cast<double>(c[2]), static_cast<double>(c[3]), c[4] != 0};
}

std::optional<SnapshotZone> SnapshotOtherZone(const objNetManager& manager) {
  const auto fields = SummaryFields(manager.zozavRoomInitSizeStr, "Zid");
  if (!fields || fields->size() != 2 || (*fields)[0].empty()) return std::nullopt;
  SnapshotZone zone;
  zone.saveId = (*fields)[0];
  zone.name = (*fields)[1];
  zone.zone = ZoneOfSaveId(zone.saveId);
  // The game's own zones stand on both machines; one that is not known here names nothing to follow.
  if (!zone.zone && zone.saveId.starts_with(std::string(kGameSource) + ".")) return std::nullopt;
  // The main island and the void have rooms of their own in the snapshot.
  if (zone.zone && (*zone.zone == static_cast<int>(Zone::Main) || *zone.zone == static_cast<int>(Zone::Void)))
    return std::nullopt;
  return zone;
}

void ReceiveMembers(objNetManager& manager, std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  PermissionsBody permissions;
  reader(permissions);
  const std::uint8_t count = reader.Number<std::uint8_t>();
  std::vector<std::int32_t> ids;
  for (std::uint8_t i = 0; i < count && !reader.Failed(); ++i) ids.push_back(reader.Number<std::int32_t>());
  if (!reader.Complete() || count > objNetManager::kMaxMembers) return;
  SessionGlobals& session = TheSession();
  session.ClientCanBuilding = permissions.building;
  session.ClientCanBuyIsland = permissions.buyIsland;
  session.ClientCanUseRepository = permissions.repository;
  // The list is the host's, whole: an id held already is not held twice.
  for (const std::int32_t id : ids) {
    if (std::find(manager.playersConnectIDList.begin(), manager.playersConnectIDList.end(), id) ==
        manager.playersConnectIDList.end())
      manager.playersConnectIDList.push_back(id);
  }
}

void ApplyOwnedLands(const OwnedLandsWire& lands) {
  SnapshotLands() = lands;
  SetOwnedLands(lands);
}

// --- The client's rebuild -------------------------------------------------------------------------

void clientJoinedRoomInit(objNetManager& manager) {
  const auto place = SummaryCounts(manager.zozavRoomInitSizeStr, "Pla");
  const double px = place && place->size() == 2 ? (*place)[0] : kRoomSize / 2.0;
  const double py = place && place->size() == 2 ? (*place)[1] : kRoomSize / 2.0;
  if (!PlayerFind(0)) {
    Ref<objPlayer> player = Create<objPlayer>(px, py, -py);
    // A game of the client's own slot brings its character along.
    if (TheGame().loadedGame || KeptPartnerCharacter()) LoadCharacterForClient();
    player->x = px;
    player->y = py;
    if (player->hp <= 0) player->hp = 1;
  } else {
    LoadCharacterForClient();
  }
  if (SnapshotLands()) SetOwnedLands(*SnapshotLands());
  ClearRoomForHost();
  RebuildInstances(manager);
  RebuildTiles(manager, true);
  RefreshLandViews();
  MakeAvatars(manager);
  // The player stands in the host's world only now: the view stands on them, as a room start's would.
  if (WorldControl* control = TheWorldControl()) control->ViewOntoPlayer();
}

void clientEnterDungeonInit(objNetManager& manager) {
  if (!IsGameRoom() && CurrentRoomName() != "rmCredits" && PlayerFind(0)) LoadCharacterForClient();
  RememberPlacedInstances();
  ClearRoomForHost();
  RebuildInstances(manager);
  MatchRebuiltInstances();
  MakeAvatars(manager);
  if (WorldControl* control = TheWorldControl()) control->ViewOntoPlayer();
}

// --- Land purchases -------------------------------------------------------------------------------

NetMessage LandTerrainMessage() {
  NetMessage message = BeginGame(NetKind::LandTerrain);
  MessageWriter writer(message);
  const std::vector<std::uint16_t> cells = TerrainCells();
  for (const std::uint16_t cell : cells) writer(cell);
  for (int floor = 0; floor < kFloorKinds; ++floor) {
    writer(std::string(FloorLayerName(floor)));
    writer(Counted<std::uint32_t, 84 * 84>{FloorEntries(floor)});
  }
  writer(OwnedLands());
  return message;
}

void ApplyLandTerrain(std::span<const std::uint8_t> body) {
  if (isHost() || !IsGameRoom()) return;
  MessageReader reader(body);
  TerrainWire wire;
  wire.cells.resize(static_cast<std::size_t>(kRoomCells) * kRoomCells);
  for (std::uint16_t& cell : wire.cells) cell = reader.Number<std::uint16_t>();
  for (int floor = 0; floor < kFloorKinds && !reader.Failed(); ++floor) {
    const std::string name = reader.Text(64);
    Counted<std::uint32_t, 84 * 84> entries;
    reader(entries);
    if (name != FloorLayerName(floor)) reader.Fail();
    wire.floors[static_cast<std::size_t>(floor)] = std::move(entries.items);
  }
  reader(wire.lands);
  if (!reader.Complete()) return;
  ApplyOwnedLands(wire.lands);
  ApplyTerrainCells(wire.cells);
  for (int floor = 0; floor < kFloorKinds; ++floor)
    ApplyFloors(floor, wire.floors[static_cast<std::size_t>(floor)]);
  RefreshLandViews();
  ReSolidify();
}

bool HostBuysLandForClient(double x, double y) {
  if (!IsGameRoom() || !std::isfinite(x) || !std::isfinite(y)) return false;
  const int column = LandOf(x), row = LandOf(y);
  if (x < 0 || y < 0 || column >= kLandsAcross || row >= kLandsAcross) return false;
  // Only a land that a player could buy now: not owned, beside an owned one. Its biome is the one of its
  // place in the grid, whatever the request says.
  const auto buyable = BuyableLands(TheGameWorld().terrain.lands);
  if (std::find(buyable.begin(), buyable.end(), std::array<int, 2>{column, row}) == buyable.end())
    return false;
  SpawnOwnedLand(LandCentre(column), LandCentre(row), LayoutBiome(column, row));
  SaveGame();
  RefreshLandViews();
  return true;
}
