/*
 * Checks the registries of spawn kinds and zones, the ground of a zone that is one open area, and
 * the groups of island shapes. The registry tests each take their own registry by value from
 * Built, so what one of them creates can't reach another. Zones list their spawn kinds by number,
 * and zoneIDTranslations leads from a save id back to a zone's number. The island groups are
 * shared state reached without a registry, so their test sets them up itself and does so again at
 * its end.
 */
#include "content/zone.h"

#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "engine/runtime/kind.h"
#include "world/terrain.h"
#include "world/zone_travel.h"

namespace {

ContentRegistry Built() {
  ContentRegistry registry;
  BuildSpawns(registry);
  BuildZones(registry);
  return registry;
}

TEST(SpawnKinds, TheGamesKindsMakeTheirObjectsByTheBuiltInRule) {
  const ContentRegistry registry = Built();
  ASSERT_EQ(registry.spawns.size(), static_cast<std::size_t>(Spawn::Count));
  for (int kind = 0; kind < static_cast<int>(Spawn::Count); ++kind) {
    // A kind's number is also its place in the registry, so the record found under a number must
    // carry that same number as its index.
    const SpawnRecord* record = SpawnGet(registry, kind);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->index, kind);
    EXPECT_EQ(record->type, SpawnType::Object);
    EXPECT_TRUE(record->firstParty);
    EXPECT_EQ(record->source, "Tillwick");
  }
  EXPECT_EQ(SpawnGet(registry, static_cast<int>(Spawn::UraniumRock))->id, FindKind("objUraniumRock").index);
  EXPECT_EQ(SpawnGet(registry, static_cast<int>(Spawn::Starfall))->id, FindKind("objStarfallSpawner").index);
  // Count is one past the last kind and -1 one before the first; both give null instead of a
  // neighbouring record.
  EXPECT_EQ(SpawnGet(registry, static_cast<int>(Spawn::Count)), nullptr);
  EXPECT_EQ(SpawnGet(registry, -1), nullptr);
}

TEST(SpawnKinds, CreateAppendsOrReplacesAndKeepsTheGameAsSource) {
  ContentRegistry registry = Built();
  ScriptRef<SpawnWeightFunction> rule{.modOwner = "Moss", .modFunction = "Weight"};
  // Without a number the kind goes to the end: the game fills 0 to 47, so this one gets 48. Its
  // source stays the game's even though its rule belongs to a mod.
  const int added = SpawnCreate(registry, std::nullopt, SpawnType::Enemy, 3, false, rule);
  EXPECT_EQ(added, 48);
  EXPECT_EQ(SpawnGet(registry, added)->source, "Tillwick");
  EXPECT_EQ(SpawnGet(registry, added)->eligibleCheck, rule);
  // A kind at a number already taken replaces it; one with no rule keeps none.
  EXPECT_EQ(SpawnCreate(registry, 1, SpawnType::Object, 7, false), 1);
  EXPECT_EQ(SpawnGet(registry, 1)->id, 7);
  EXPECT_TRUE(SpawnGet(registry, 1)->eligibleCheck.Empty());
  EXPECT_FALSE(SpawnGet(registry, 1)->firstParty);
}

TEST(Zones, TheThreeZonesOfTheGame) {
  const ContentRegistry registry = Built();
  struct Expected {
    Zone zone;
    const char* name;
    ZoneType type;
    int top, cliff, detail;
    std::size_t spawns;
    const char* saveId;
  };
  const Expected table[] = {
      {Zone::Main, "main", ZoneType::Islands, -4, -4, -4, 48, "Tillwick.main"},
      {Zone::Void, "void", ZoneType::Single, 29, 30, 31, 0, "Tillwick.void"},
      {Zone::Debug, "debug", ZoneType::Single, 0, 1, 2, 0, "Tillwick.debug"},
  };
  for (const Expected& e : table) {
    const ZoneRecord* zone = ZoneGet(registry, static_cast<int>(e.zone));
    ASSERT_NE(zone, nullptr) << e.name;
    EXPECT_EQ(zone->name, e.name);
    EXPECT_EQ(zone->type, e.type);
    EXPECT_EQ(zone->width, 1344);
    EXPECT_EQ(zone->height, 1344);
    EXPECT_EQ(zone->topTileset, e.top);
    EXPECT_EQ(zone->cliffTileset, e.cliff);
    EXPECT_EQ(zone->detailTileset, e.detail);
    EXPECT_EQ(zone->spawns.size(), e.spawns);
    EXPECT_EQ(zone->saveId, e.saveId);
    EXPECT_EQ(registry.zoneIDTranslations.Find(e.saveId), static_cast<int>(e.zone));
  }
  // The main zone lists the 48 kinds in number order, so each entry equals its own position.
  const std::vector<int>& main = ZoneGet(registry, 0)->spawns;
  for (std::size_t i = 0; i < main.size(); ++i) EXPECT_EQ(main[i], static_cast<int>(i));
  EXPECT_EQ(ZoneGet(registry, 3), nullptr);
  EXPECT_EQ(registry.zoneIDTranslations.Find("."), SaveIdMap::kNone);
}

TEST(Zones, CreateLowerCasesTheNameAndTakesTheDefaultsLeftOut) {
  ContentRegistry registry = Built();
  // The game's zones hold 0 to 2, so the next is 3. The name keeps its space once lower-cased,
  // while the save id drops it.
  const int zone = ZoneCreate(registry, {.name = "Mossy Hollow", .width = 640});
  EXPECT_EQ(zone, 3);
  const ZoneRecord& record = *ZoneGet(registry, zone);
  EXPECT_EQ(record.name, "mossy hollow");
  EXPECT_EQ(record.saveId, "Tillwick.mossyhollow");
  EXPECT_EQ(record.type, ZoneType::Single);
  EXPECT_EQ(record.width, 640);
  EXPECT_EQ(record.height, 0);
  EXPECT_EQ(record.topTileset, kNoTileset);
  EXPECT_TRUE(record.spawns.empty());
  EXPECT_EQ(registry.zoneIDTranslations.Find("Tillwick.mossyhollow"), 3);
}

TEST(Zones, TilesetNumbersAndTheGroundOfOneOpenArea) {
  EXPECT_TRUE(ZoneTileset(0));
  EXPECT_TRUE(ZoneTileset(31));
  // 28 is refused although 0 and 31 are accepted, so the valid numbers have a gap and a plain
  // range check would not do.
  EXPECT_FALSE(ZoneTileset(28));
  EXPECT_FALSE(ZoneTileset(-4));
  EXPECT_FALSE(ZoneTileset(32));
  ZoneRecord none;
  EXPECT_FALSE(ZoneTilesetsOf(none));

  // 1000 pixels are 62 whole cells, centred in the room; a side larger than the room is the room.
  ZoneRecord zone;
  zone.width = zone.height = 1000;
  // 62 cells of 16 pixels make 992, which leaves 1344 - 992 = 352 pixels, or 176 on each side.
  const Box area = ZoneArea(zone, 1344, 1344);
  EXPECT_EQ(area.right - area.left, 992);
  EXPECT_EQ(area.bottom - area.top, 992);
  EXPECT_EQ(area.left, 176);
  EXPECT_EQ(area.top, 176);
  zone.width = 5000;
  EXPECT_EQ(ZoneArea(zone, 1344, 1344).left, 0);
  EXPECT_EQ(ZoneArea(zone, 1344, 1344).right, 1344);

  Terrain terrain;
  terrain.mainZone = false;
  terrain.ResizeZone(84, 84);
  // The box is in pixels and its right and bottom edges lie outside the land. With 16-pixel cells
  // it covers columns 10 to 19 and rows 10 to 15, so (20, 10) and (10, 16) stay empty.
  ZoneGenerateSingle(terrain, {160, 160, 320, 256});
  const Terrain::Cells& floor = terrain.ZoneFloor();
  EXPECT_EQ(floor.Get(9, 9), 0);
  EXPECT_EQ(floor.Get(20, 10), 0);
  EXPECT_EQ(floor.Get(10, 16), 0);
  // The inside is whole land; the rim took its shore shapes.
  EXPECT_EQ(floor.Get(15, 13), kFullTile);
  EXPECT_NE(floor.Get(10, 10), 0);
  EXPECT_NE(floor.Get(10, 10), kFullTile);
  EXPECT_NE(floor.Get(19, 15), kFullTile);
  // Pixel 200 falls in cell 12, inside the land, and pixel 100 in cell 6, outside it.
  EXPECT_FALSE(terrain.WaterCollision(200, 200));
  EXPECT_TRUE(terrain.WaterCollision(100, 100));
}

TEST(Islands, GroupZeroHoldsTheTwoShapesAndOnlyKnownGroupsTakeMore) {
  InitIslandGroups();
  ASSERT_NE(IslandFind(0, "genericFull"), nullptr);
  EXPECT_EQ(IslandFind(0, "genericFull")->kind, IslandKind::Full);
  EXPECT_EQ(IslandFind(0, "genericGenerated")->kind, IslandKind::Generated);
  EXPECT_FALSE(IslandCreate("reef", IslandKind::Full, 1));
  EXPECT_EQ(IslandFind(1, "reef"), nullptr);
  // A name already in the group is replaced in place, so the kind changes but the group still
  // holds two shapes.
  EXPECT_TRUE(IslandCreate("genericFull", IslandKind::Generated, 0));
  EXPECT_EQ(IslandFind(0, "genericFull")->kind, IslandKind::Generated);
  EXPECT_EQ(IslandGroups()[0].size(), 2u);
  InitIslandGroups();
  EXPECT_EQ(IslandFind(0, "genericFull")->kind, IslandKind::Full);
}

}  // namespace
