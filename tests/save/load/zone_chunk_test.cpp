#include "save/load/zone_chunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "assets/art/resources.h"
#include "content/content_registry.h"
#include "content/enemy.h"
#include "content/item_ids.h"
#include "content/save_id.h"
#include "crafting/machines/objBallista.h"
#include "crafting/machines/objFishTrap.h"
#include "crafting/machines/objQuarry.h"
#include "crafting/museum/objDisplayCase.h"
#include "crafting/station.h"
#include "enemies/objDummy.h"
#include "enemies/objHexer.h"
#include "enemies/objSkeleton.h"
#include "enemies/objSpikes.h"
#include "engine/runtime/world.h"
#include "game_run.h"
#include "inventory/artifact_followers.h"
#include "inventory/stores/objMarket.h"
#include "inventory/stores/objTrader.h"
#include "inventory/stores/objVault.h"
#include "mods/mod_objects.h"
#include "mods/objModEnemy.h"
#include "objects/placed/parResource.h"
#include "player/objPlayer.h"
#include "quests/puzzles/electric.h"
#include "resources/objDigSpot.h"
#include "resources/objRock.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_save.h"
#include "save/save_container.h"
#include "world/dirt.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/world_camera.h"
#include "world/world_control.h"

namespace {

class ZoneChunk : public GameRun {
 protected:
  int Count(const char* kind) { return TheWorld().Count(FindKind(kind)); }
  // The first instance of a kind, as its class.
  template <class T>
  static T* First(const char* kind) {
    return dynamic_cast<T*>(TheWorld().Nth(FindKind(kind), 0));
  }
  // Every instance of these kinds gone, and a frame run for the removal to settle.
  void Clear(std::initializer_list<const char*> kinds) {
    for (const char* kind : kinds)
      TheWorld().ForEach(FindKind(kind), [](Instance& thing) { DestroyInstance(thing, false); });
    Frames(1);
  }
  // The room as the save writes its zone, read back.
  static IoResult<SaveFields> WrittenZone() {
    SaveContainer zone(*GameContent());
    WriteZoneChunk(*zone.CreateChunk("DATA", true));
    return zone.Find("DATA")->Parse();
  }
  // A zone written by hand, as a damaged or an older file holds it: fill it, then Parse() it.
  SaveChunk& HandWritten() {
    hand_ = std::make_unique<SaveContainer>(*GameContent());
    return *hand_->CreateChunk("DATA", true);
  }

 private:
  std::unique_ptr<SaveContainer> hand_;
};

// Opens an element with its kind's name (none with nullptr) and its place; the caller ends it.
void BeginElement(SaveChunk& chunk, const char* name, std::vector<double> position) {
  chunk.BeginElement();
  if (name) chunk.WriteText("Name", name);
  chunk.WriteArray("Position", SaveCode::F32, position);
}

void Element(SaveChunk& chunk, const char* name, std::vector<double> position) {
  BeginElement(chunk, name, std::move(position));
  chunk.EndElement();
}

TEST_F(ZoneChunk, EachListMakesOnlyTheKindsOfItsOwnBranch) {
  SaveChunk& data = HandWritten();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  data.WriteList("Instances", 7);
  Element(data, "objPlayer", {100, 100});
  Element(data, "WorldControl", {100, 100});
  Element(data, "parResource", {100, 100});
  Element(data, "objNoSuchThing", {100, 100});
  Element(data, "objRock", {nan, 100});
  Element(data, "objRock", {100, 1e12});
  Element(data, "objRock", {200, 120});
  data.WriteList("Entities", 3);
  Element(data, "objRock", {100, 100});
  Element(data, "objPlayer", {100, 100});
  Element(data, "objLanternArtifact", {300, 300});
  data.WriteList("Herbs", 2);
  Element(data, "objRock", {100, 100});
  Element(data, "objFlower", {160, 160});
  data.WriteList("NoSave", 1);
  Element(data, nullptr, {400, 400});
  data.WriteList("Resources", 3);
  for (const char* stack : {"3", "0", "99999999999"}) {
    data.BeginElement();
    data.WriteArray("Position", SaveCode::F32, std::vector<double>{500, 500});
    data.WriteItem("Item", ToId(Item::Stone));
    data.WriteText("Stack", stack);
    data.EndElement();
  }
  const auto fields = data.Parse();
  ASSERT_TRUE(fields) << fields.error;

  const int rocks = Count("objRock");
  const int flowers = Count("objFlower");
  const int ground = Count("parResource");
  ApplyZoneChunk(*fields);
  EXPECT_EQ(Count("objPlayer"), 1);
  EXPECT_EQ(Count("WorldControl"), 1);
  EXPECT_EQ(Count("objRock"), rocks + 1);
  EXPECT_EQ(Count("objFlower"), flowers + 1);
  ASSERT_EQ(Count("objLanternArtifact"), 1);
  const auto* lantern = First<ArtifactFollower>("objLanternArtifact");
  EXPECT_EQ(lantern->following.Get(), LocalPlayer());
  EXPECT_EQ(Count("objDontSaveHere"), 1);
  // The empty stack is not laid down; the one too large for a count holds the most a count can.
  ASSERT_EQ(Count("parResource"), ground + 2);
  const auto* last = dynamic_cast<parResource*>(TheWorld().Nth(FindKind("parResource"), ground + 1));
  EXPECT_EQ(last->stack, std::numeric_limits<int>::max());
}

TEST_F(ZoneChunk, ThingsPutToSleepByCullingAreSavedAndSleepAgain) {
  auto rock = Create<objRock>(40, 1300);
  TheWorldControl()->RunSystemPhase(8);
  ASSERT_TRUE(IsDeactivated(*rock));
  const int culled = DeactivatedCount();

  Terrain& terrain = TheGameWorld().terrain;
  terrain.SetDetail(24, 8, 5, terrain.lands.GetBiome(24, 8));

  SaveContainer zone(*GameContent());
  WriteZoneChunk(*zone.CreateChunk("DATA", true));
  ResleepCulled();
  EXPECT_TRUE(IsDeactivated(*rock));
  EXPECT_EQ(DeactivatedCount(), culled);
  const auto fields = zone.Find("DATA")->Parse();
  ASSERT_TRUE(fields);
  bool found = false;
  for (const SaveFields& element : *fields->Elements("Instances")) {
    const auto* position = element.NumberArray("Position");
    found = found || (*element.Text("Name") == "objRock" && (*position)[1] == 1300);
  }
  EXPECT_TRUE(found);
  // The terrain is packed column by column: the element after a whole column is the next column's top.
  const std::vector<double> cells = GetAllTileMapData();
  ASSERT_EQ(cells.size(), 84u * 84u);
  EXPECT_EQ(ToInt(cells[84]) >> 8, 5);
  EXPECT_EQ(*fields->NumberArray("TerrainData"), cells);
}

// Vaults keep their slots, counts and locks and markets their offers; the trader keeps its offers but
// draws fresh stocks, and a sold-out offer stays empty. Made again, each store takes the saved slots
// over the ones its creation drew; what the file says is checked on the way in.
TEST_F(ZoneChunk, StoresComeBackWithWhatTheyHeld) {
  auto vault = Create<objVault>(300, 300);
  vault->slot[0] = {ToId(Item::Stone), 1234567, kNoItem};
  vault->slot[2] = {kNoItem, 0, ToId(Item::Wood)};
  auto market = Create<objMarket>(500, 300);
  market->slot[1] = {ToId(Item::Bread), 7, 11};
  auto trader = Create<objTrader>(700, 300);
  trader->slot[0] = {kNoItem, 0, 0};
  trader->slot[1] = {ToId(Item::Obsidian), 2, 99};

  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  Clear({"objVault", "objMarket", "objTrader"});
  ApplyZoneChunk(*fields);
  ASSERT_EQ(Count("objVault"), 1);
  ASSERT_EQ(Count("objMarket"), 1);
  ASSERT_EQ(Count("objTrader"), 1);
  const auto* loaded = First<objVault>("objVault");
  EXPECT_EQ(loaded->slot[0], (StorageSlot{ToId(Item::Stone), 1234567, kNoItem}));
  EXPECT_EQ(loaded->slot[2], (StorageSlot{kNoItem, 0, ToId(Item::Wood)}));
  const auto* stall = First<objMarket>("objMarket");
  EXPECT_EQ(stall->slot[1], (StorageSlot{ToId(Item::Bread), 7, 11}));
  const auto* wanderer = First<objTrader>("objTrader");
  EXPECT_EQ(wanderer->slot[0].item, kNoItem);
  EXPECT_EQ(wanderer->slot[1].item, ToId(Item::Obsidian));
  EXPECT_EQ(wanderer->slot[1].lock, 99);
  EXPECT_GE(wanderer->slot[1].count, 1);
  EXPECT_LE(wanderer->slot[1].count, 5);
}

// A chest keeps whether it has come down and what it holds; a hidden dig spot stays hidden.
TEST_F(ZoneChunk, ChestsAndDigSpotsComeBackAsTheyWere) {
  const auto kinds = std::initializer_list<const char*>{"objTreasureChest", "objTreasureChestSmall",
                                                        "objFrozenChest", "objDigSpot"};
  const auto clear = [&] { Clear(kinds); };
  clear();
  auto chest = Create<objTreasureChest>(300, 300);
  chest->spawnAnimation = true;
  chest->setReward = ToId(Item::SealThree);
  Create<objTreasureChestSmall>(400, 300)->bossChest = true;
  Create<objFrozenChest>(500, 300)->meltTo = 60;
  auto spot = Create<objDigSpot>(600, 300);
  spot->puzzle = true;
  spot->imageIndex = 1;

  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  clear();
  ApplyZoneChunk(*fields);
  for (const char* kind : kinds) ASSERT_EQ(Count(kind), 1) << kind;
  const auto* big = First<objTreasureChest>("objTreasureChest");
  EXPECT_TRUE(big->spawnAnimation);
  EXPECT_EQ(big->setReward, ToId(Item::SealThree));
  EXPECT_TRUE(First<objTreasureChestSmall>("objTreasureChestSmall")->bossChest);
  EXPECT_DOUBLE_EQ(First<objFrozenChest>("objFrozenChest")->meltTo, 60);
  const auto* dug = First<objDigSpot>("objDigSpot");
  EXPECT_TRUE(dug->puzzle);
  EXPECT_DOUBLE_EQ(dug->imageIndex, 1);
  EXPECT_DOUBLE_EQ(dug->x, 600);
}

// A display case keeps what it holds and a ballista its cooldown; the other machines start afresh.
TEST_F(ZoneChunk, ADisplayCaseKeepsItsItemAndABallistaItsCooldown) {
  const auto clear = [&] { Clear({"objDisplayCase", "objBallista"}); };
  clear();
  Create<objDisplayCase>(300, 300)->socket = ToId(Item::Ruby);
  Create<objDisplayCase>(400, 300);
  Create<objBallista>(500, 300)->cooldown = 40;
  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  clear();
  ApplyZoneChunk(*fields);
  ASSERT_EQ(Count("objDisplayCase"), 2);
  std::vector<int> sockets;
  TheWorld().ForEach<objDisplayCase>([&](objDisplayCase& display) { sockets.push_back(display.socket); });
  EXPECT_EQ(sockets, (std::vector<int>{ToId(Item::Ruby), kNoItem}));
  ASSERT_EQ(Count("objBallista"), 1);
  EXPECT_DOUBLE_EQ(First<objBallista>("objBallista")->cooldown, 40);
}

// A great receptor saved between its solve and its chests still pays them, once, on time after the load.
TEST_F(ZoneChunk, AGreatReceptorSavedBeforeItsChestsStillPaysThem) {
  const auto clear = [&] { Clear({"objReceptorBig", "objTreasureChestSmall"}); };
  clear();
  Create<objReceptorBig>(300, 300)->hitByWatcher = 5;
  Frames(10);
  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  clear();
  ApplyZoneChunk(*fields);
  ASSERT_EQ(Count("objReceptorBig"), 1);
  EXPECT_TRUE(First<objReceptorBig>("objReceptorBig")->solved);
  Frames(40);
  EXPECT_EQ(Count("objTreasureChestSmall"), 0);
  Frames(20);
  EXPECT_EQ(Count("objTreasureChestSmall"), 4);
  // Paid: a second save and load brings back the four and adds none.
  const auto paid = WrittenZone();
  ASSERT_TRUE(paid) << paid.error;
  clear();
  ApplyZoneChunk(*paid);
  Frames(120);
  EXPECT_EQ(Count("objTreasureChestSmall"), 4);
}

TEST_F(ZoneChunk, AStoreTakesNoNegativeCountsNorItemsThatAreGone) {
  SaveChunk& data = HandWritten();
  data.WriteList("Instances", 1);
  BeginElement(data, "objVault", {300, 300});
  data.WriteArray("Items", SaveCode::F32, std::vector<double>{ToId(Item::Stone), 9999, ToId(Item::Wood)});
  data.WriteTextArray("Counts", std::vector<std::string>{"-5", "3", "4"});
  data.WriteArray("Locks", SaveCode::F32, std::vector<double>{kNoItem, kNoItem, 9999});
  data.EndElement();
  const auto fields = data.Parse();
  ASSERT_TRUE(fields) << fields.error;
  ApplyZoneChunk(*fields);
  const auto* vault = First<objVault>("objVault");
  ASSERT_NE(vault, nullptr);
  EXPECT_EQ(vault->slot[0], (StorageSlot{ToId(Item::Stone), 0, kNoItem}));
  EXPECT_EQ(vault->slot[1], (StorageSlot{kNoItem, 0, kNoItem}));
  EXPECT_EQ(vault->slot[2], (StorageSlot{ToId(Item::Wood), 4, kNoItem}));
}

// A damaged save gives a station no negative cells, no negative materials to hand back and no counted
// job below one unit, which would make a unit for nothing.
TEST_F(ZoneChunk, AStationTakesNoNegativeCellsMaterialsOrUnits) {
  SaveChunk& data = HandWritten();
  data.WriteList("Instances", 1);
  BeginElement(data, "objFurnace", {300, 300});
  data.Write("IsNuclear", SaveCode::Bool, 1);
  data.Write("FuelCells", SaveCode::S32, -5);
  data.WriteArray("MatItems", SaveCode::F32, std::vector<double>{ToId(Item::Stone), ToId(Item::Wood)});
  data.WriteTextArray("MatCounts", std::vector<std::string>{"-3", "2"});
  data.WriteItem("CraftItem", ToId(Item::Coal));
  data.WriteText("CraftCount", "-4");
  data.EndElement();
  const auto fields = data.Parse();
  ASSERT_TRUE(fields) << fields.error;
  ApplyZoneChunk(*fields);
  const auto* furnace = First<objFurnace>("objFurnace");
  ASSERT_NE(furnace, nullptr);
  EXPECT_EQ(furnace->fuelCells, 0);
  EXPECT_EQ(furnace->myMaterials, (std::vector<RecipeRow>{{ToId(Item::Wood), 2}}));
  EXPECT_EQ(furnace->crafting[0], kNoItem);
  EXPECT_EQ(furnace->crafting[1], 0);
}

}  // namespace

namespace {

// What a mod flagged on a rock travels with the rock; a mod's own object comes back only for a mod that
// is active, and one with nothing flagged is not saved at all.
TEST_F(ZoneChunk, VariablesThatModsFlagComeBackWithTheirObjects) {
  auto rock = Create<objRock>(300, 300);
  rock->SetExtraNumber("polished", 3);
  InstanceFlagVariables(rock->Id(), {"polished", "hp"}, true);
  auto spare = Create<objModEmpty>(10, 10);
  spare->modIndex = "SomeMod";
  auto kept = Create<objModEmpty>(40, 60);
  kept->modIndex = "SomeMod";
  InstanceFlagVariables(kept->Id(), {"x", "y"}, true);

  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  ASSERT_EQ(fields->Elements("ModObjects")->size(), 1u) << "the object with nothing flagged is not saved";
  Clear({"objRock", "objModEmpty"});
  ApplyZoneChunk(*fields);
  const Instance* loaded = nullptr;
  TheWorld().ForEach(FindKind("objRock"), [&](Instance& each) {
    if (each.x == 300 && each.y == 300) loaded = &each;
  });
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(const_cast<Instance*>(loaded)->FindExtra("polished"), nullptr);
  EXPECT_EQ(const_cast<Instance*>(loaded)->FindExtra("polished")->number, 3);
  EXPECT_EQ(Count("objModEmpty"), 0) << "SomeMod is not active";
}

// A skeleton keeps whether it survives the day, guards a chest and is big; a spike trap whether it is
// the player's own, which loading makes it again (its damage and its item).
TEST_F(ZoneChunk, SkeletonsAndSpikeTrapsKeepWhatTheyAre) {
  const auto kinds = std::initializer_list<const char*>{"objSkeleton", "objSpikes"};
  const auto clear = [&] { Clear(kinds); };
  clear();
  auto big = Create<objSkeleton>(300, 300);
  big->bigSkeleton = big->dropsChest = big->survivesDay = true;
  Create<objSkeleton>(340, 300);
  auto trap = Create<objSpikes>(400, 300);
  TheWorld().RunUserEvent(*trap, objSpikes::kBecomePlaced);
  Frames(1);
  big->hp = 12;

  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  clear();
  ApplyZoneChunk(*fields);
  Frames(1);
  ASSERT_EQ(Count("objSkeleton"), 2);
  int bigOnes = 0;
  TheWorld().ForEach<objSkeleton>([&](objSkeleton& skeleton) {
    if (!skeleton.bigSkeleton) {
      EXPECT_FALSE(skeleton.dropsChest);
      return;
    }
    ++bigOnes;
    EXPECT_TRUE(skeleton.dropsChest && skeleton.survivesDay);
    EXPECT_TRUE(skeleton.HoldsSword());
    EXPECT_DOUBLE_EQ(skeleton.hp, 12) << "a hurt big skeleton is not healed by loading";
  });
  EXPECT_EQ(bigOnes, 1);
  auto* loaded = First<objSpikes>("objSpikes");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->Placed());
  EXPECT_DOUBLE_EQ(loaded->dmg, 2);
}

// A fish trap keeps its wait and the catch in its basket, a quarry how far its land has grown back, a
// boss's small chest its skull, a hexer the chest it guards; a training dummy counts blows from the
// health it comes back with.
TEST_F(ZoneChunk, MachinesAndCreaturesKeepWhatTheyWereDoing) {
  const auto kinds = std::initializer_list<const char*>{"objFishTrap", "objQuarry", "objTreasureChestSmall",
                                                        "objHexer", "objDummy"};
  const auto clear = [&] { Clear(kinds); };
  clear();
  auto trap = Create<objFishTrap>(300, 300);
  trap->fishing = 777;
  trap->caught[0] = ToId(Item::Fish);
  Create<objQuarry>(400, 300)->spawnCount = 1234;
  auto chest = Create<objTreasureChestSmall>(500, 300);
  chest->bossChest = true;
  chest->SetSprite(sprTreasureChestSkull);
  Create<objHexer>(600, 300)->dropsChest = true;
  Create<objDummy>(700, 300)->hp = 3;

  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  clear();
  ApplyZoneChunk(*fields);
  for (const char* kind : kinds) ASSERT_EQ(Count(kind), 1) << kind;
  const auto& basket = *First<objFishTrap>("objFishTrap");
  EXPECT_DOUBLE_EQ(basket.fishing, 777);
  EXPECT_EQ(basket.caught[0], ToId(Item::Fish));
  EXPECT_DOUBLE_EQ(First<objQuarry>("objQuarry")->spawnCount, 1234);
  EXPECT_EQ(TheWorld().Nth(FindKind("objTreasureChestSmall"), 0)->Sprite(), sprTreasureChestSkull);
  EXPECT_TRUE(First<objHexer>("objHexer")->dropsChest);
  auto& dummy = *First<objDummy>("objDummy");
  EXPECT_DOUBLE_EQ(dummy.hp, 3);
  EXPECT_DOUBLE_EQ(dummy.hpLast, 3) << "coming back hurt is no blow";
}

// Soil is kept by its cell, the column in the high byte and the row in the low one, row by row; a file
// that held the pixel place of a cell's centre still gives its soil back.
TEST_F(ZoneChunk, SoilKeepsItsCellsAndOlderFilesStillGiveThemBack) {
  DirtClear();
  ASSERT_EQ(WrittenZone()->Elements("Dirt")->size(), 0u);
  DirtPatchOf(CreateDirt(10 * 16 + 3, 3 * 16 + 9, true))->frame = 2;
  CreateDirt(5 * 16, 3 * 16, false);
  CreateDirt(1 * 16, 7 * 16, false);
  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  std::vector<double> cells;
  for (const SaveFields& soil : *fields->Elements("Dirt")) cells.push_back(*soil.Number("Position"));
  EXPECT_EQ(cells, (std::vector<double>{5 * 256 + 3, 10 * 256 + 3, 1 * 256 + 7}));
  DirtClear();
  ApplyZoneChunk(*fields);
  EXPECT_TRUE(DirtIrrigatedCell(10, 3));
  EXPECT_EQ(DirtPatchOf(DirtAt(168, 56))->frame, 2);
  EXPECT_NE(DirtAt(5 * 16 + 8, 3 * 16 + 8), kNoDirt);
  EXPECT_FALSE(DirtIrrigatedCell(5, 3));
  EXPECT_NE(DirtAt(1 * 16 + 8, 7 * 16 + 8), kNoDirt);

  SaveChunk& data = HandWritten();
  data.WriteList("Dirt", 1);
  BeginElement(data, nullptr, {168, 88});
  data.WriteText("Sprite", "sprDirt");
  data.Write("Image", SaveCode::U8, 1);
  data.EndElement();
  const auto older = data.Parse();
  ASSERT_TRUE(older) << older.error;
  DirtClear();
  ApplyZoneChunk(*older);
  ASSERT_NE(DirtAt(168, 88), kNoDirt);
  EXPECT_EQ(DirtPatchOf(DirtAt(168, 88))->frame, 1);
  DirtClear();
}

// Files written before the keys took their present names still give the skeleton and the trap back.
TEST_F(ZoneChunk, OlderKeysOfCreaturesAreStillRead) {
  SaveChunk& data = HandWritten();
  data.WriteList("Entities", 2);
  BeginElement(data, "objSkeleton", {300, 300});
  data.Write("SurvivesDay", SaveCode::Bool, 1);
  data.EndElement();
  BeginElement(data, "objSpikes", {400, 300});
  data.Write("SpikeType", SaveCode::U8, 1);
  data.EndElement();
  const auto fields = data.Parse();
  ASSERT_TRUE(fields) << fields.error;
  Clear({"objSkeleton", "objSpikes"});
  ApplyZoneChunk(*fields);
  Frames(1);
  ASSERT_EQ(Count("objSkeleton"), 1);
  EXPECT_TRUE(First<objSkeleton>("objSkeleton")->survivesDay);
  ASSERT_EQ(Count("objSpikes"), 1);
  EXPECT_TRUE(First<objSpikes>("objSpikes")->Placed());
}

}  // namespace

// A mod's enemy is saved by its row's SaveID: when the mods come back in another order and its row has
// another number, it still loads as what it was.
TEST_F(ZoneChunk, AModsEnemyComesBackAsItsRowWhateverTheRowsNumber) {
  const auto row = [](const char* mod, const char* name, double hp) {
    AddedEnemy added;
    added.name = name;
    added.source = mod;
    added.saveId = SaveIdConstruct(mod, name);
    added.record.hp = hp;
    return added;
  };
  EnemyClearAdded();
  const int wisp = EnemyAdd(row("Hollow", "moss wisp", 6));
  const double id = ModEnemySpawn(320, 320, 0, wisp);
  ASSERT_GE(id, 0);
  const auto fields = WrittenZone();
  ASSERT_TRUE(fields) << fields.error;
  Clear({"objModEnemy"});

  EnemyClearAdded();
  EXPECT_EQ(EnemyAdd(row("Bats", "big bat", 40)), wisp);
  const int moved = EnemyAdd(row("Hollow", "moss wisp", 6));
  ApplyZoneChunk(*fields);
  auto* loaded = First<objModEnemy>("objModEnemy");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->enemy, moved);
  EnemyClearAdded();
}
