#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/game_host.h"
#include "assets/art/resources.h"
#include "content/gear.h"
#include "core/game_state.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "inventory/drop_item.h"
#include "inventory/item_pop_up.h"
#include "objects/objects_fixture.h"
#include "player/objPlayer.h"
#include "resources/landmarks.h"
#include "resources/objDigSpot.h"
#include "resources/objTreasureChest.h"
#include "resources/objTree.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/world_camera.h"

namespace {

class ChestWorldTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string())) << "chests fall and collide by their own sprites";
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions&) { drops[item] += count; });
    SetRandomSeed(21);
  }
  void TearDown() override {
    SetDropWatcher({});
    ObjectsTest::TearDown();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) world().RunFrame();
  }
  int Count(KindId kind) const { return TrueInstanceNumber(kind); }

  std::map<Item, int> drops;
};

}  // namespace

TEST_F(ChestWorldTest, DigSpotGivesSandAndASecondItemInEqualNumbers) {
  for (int i = 0; i < 20; ++i) {
    drops.clear();
    Ref<objDigSpot> spot = Create<objDigSpot>(200, 200);
    ASSERT_TRUE(spot);
    DestroyInstance(*spot.Get());
    ASSERT_EQ(drops.size(), 2u);
    const int sand = drops[Item::Sand];
    EXPECT_GE(sand, 1);
    EXPECT_LE(sand, 2);
    for (const auto& [item, count] : drops) EXPECT_EQ(count, sand) << ToId(item);
  }
}

// Only the last hidden spot of the world brings a chest, on its own land; hidden spots drop nothing.
TEST_F(ChestWorldTest, LastPuzzleSpotBringsAChestOnItsLand) {
  Ref<objDigSpot> first = Create<objDigSpot>(100, 100);
  Ref<objDigSpot> last = Create<objDigSpot>(400, 220);
  first->puzzle = last->puzzle = true;
  Create<objDigSpot>(300, 300);  // an ordinary one does not hold the puzzle open
  DestroyInstance(*first.Get());
  EXPECT_EQ(Count(KindOf<objTreasureChest>()), 0);
  DestroyInstance(*last.Get());
  ASSERT_EQ(Count(KindOf<objTreasureChest>()), 1);
  const auto* chest = dynamic_cast<objTreasureChest*>(TrueInstanceFind(KindOf<objTreasureChest>(), 0));
  ASSERT_NE(chest, nullptr);
  EXPECT_DOUBLE_EQ(chest->x, 384 + 144);
  EXPECT_DOUBLE_EQ(chest->y, 192 + 34);
  EXPECT_TRUE(drops.empty());
}

// A chest drops in from above onto its place, and whatever ordinary object stands there gives way.
TEST_F(ChestWorldTest, ChestFallsBackToItsPlaceAndClearsWhatItLandsOn) {
  Ref<objTree> tree = Create<objTree>(300, 300, 0);
  Ref<objTreasureChest> chest = Create<objTreasureChest>(300, 300, 0);
  ASSERT_TRUE(chest && tree);
  RunFrames(2);
  EXPECT_DOUBLE_EQ(chest->y, 300 - ChestBase::kRiseHeight);
  EXPECT_FALSE(chest->grounded);
  RunFrames(120);
  EXPECT_TRUE(chest->grounded);
  EXPECT_DOUBLE_EQ(chest->y, 300);
  EXPECT_FALSE(tree);
}

// A chest dropping in stays awake while its raised self is out of view, lands on its spot, and may
// be put to sleep like anything else once it stands there.
TEST_F(ChestWorldTest, AChestOutOfViewInTheAirStillLands) {
  Ref<objTreasureChest> chest = Create<objTreasureChest>(300, 300, 0);
  ASSERT_TRUE(chest);
  RunFrames(2);
  ASSERT_FALSE(chest->grounded);
  // The view takes in the landing spot, not the chest 48 pixels up.
  TheCameraRect() = {200, 290, 400, 400};
  for (int frame = 0; frame < 120; ++frame) {
    CullObject(KindOf<objTreasureChest>());
    RunFrames(1);
  }
  ASSERT_TRUE(chest);
  EXPECT_TRUE(chest->grounded);
  EXPECT_DOUBLE_EQ(chest->y, 300);
  TheCameraRect() = {600, 600, 800, 800};
  CullObject(KindOf<objTreasureChest>());
  EXPECT_EQ(DeactivatedCount(), 1);
  TheCameraRect() = {};
}

// Blows of any kind only rattle a chest: its reward is never lost to hit points.
TEST_F(ChestWorldTest, ChestsTakeNoDamageAndNeverDieOfHitPoints) {
  Ref<objTreasureChest> big = Create<objTreasureChest>(200, 200, 0);
  Ref<objTreasureChestSmall> small = Create<objTreasureChestSmall>(300, 200, 0);
  big->spawnAnimation = true;
  RunFrames(2);
  for (GameObject* chest : {static_cast<GameObject*>(big.Get()), static_cast<GameObject*>(small.Get())}) {
    const double hp = chest->hp;
    for (int i = 0; i < 30; ++i) chest->OnHit();
    EXPECT_DOUBLE_EQ(chest->hp, hp);
    chest->hp = 0;  // an explosion or venom that reaches the hit points directly
  }
  RunFrames(3);
  EXPECT_TRUE(big);
  EXPECT_TRUE(small);
  EXPECT_TRUE(big->usable);
}

// The landmarks are as lasting as the chests: an explosion, venom or a rod that takes their hit points
// to nothing leaves the obelisk, the blood altar and the fairy pond standing.
TEST_F(ChestWorldTest, LandmarksOutliveTheirHitPoints) {
  std::vector<Ref<GameObject>> landmarks;
  double x = 100;
  for (const KindId kind : {KindOf<objObelisk>(), KindOf<objBloodAltar>(), KindOf<objFairyPond>()}) {
    auto* made = dynamic_cast<GameObject*>(world().Create(kind, x, 200, 0));
    ASSERT_NE(made, nullptr) << KindName(kind);
    landmarks.emplace_back(*made);
    x += 100;
  }
  RunFrames(2);
  for (const Ref<GameObject>& landmark : landmarks) landmark->hp = 0;
  RunFrames(3);
  for (const Ref<GameObject>& landmark : landmarks) EXPECT_TRUE(landmark) << "a landmark fell";
}

// The small chests a dungeon places stay opened for good: on the next visit only the closed ones stand.
TEST_F(ChestWorldTest, APlacedSmallChestOnceOpenedIsGoneOnTheNextVisit) {
  RoomData vault;
  vault.name = "rmChestVault";
  vault.width = vault.height = 400;
  vault.instances = {{.id = 101047, .kind = "objTreasureChestSmall", .x = 100, .y = 100},
                     {.id = 101048, .kind = "objTreasureChestSmall", .x = 200, .y = 100}};
  TheRooms().Add(vault);
  ASSERT_TRUE(EnterRoom("rmChestVault"));
  RunFrames(3);
  auto* opened = dynamic_cast<objTreasureChestSmall*>(world().Find(101047));
  ASSERT_NE(opened, nullptr);
  opened->OnUse();
  EXPECT_EQ(std::count(TheGame().smallChests.begin(), TheGame().smallChests.end(), 101047), 0);
  EXPECT_EQ(TheGame().smallChests.size(), 33u);
  ASSERT_TRUE(EnterRoom("rmChestVault"));
  RunFrames(3);
  EXPECT_EQ(world().Find(101047), nullptr);
  EXPECT_NE(world().Find(101048), nullptr);
  TheGameWorld().terrain.inGameRoom = true;
  ThePlayerWorld().inGameRoom = true;
}

// The chest sealed in ice keeps its ice however long it stands, and nothing opens it until beams have
// melted it; then it opens once on coins and gems and, like the other placed chests, is gone for good.
TEST_F(ChestWorldTest, AFrozenSmallChestOpensOnlyOnceThawedAndOnlyOnce) {
  RoomData cave;
  cave.name = "rmIceNiche";
  cave.width = cave.height = 400;
  cave.instances = {{.id = 100901, .kind = "objTreasureChestSmallFrozen", .x = 100, .y = 100}};
  TheRooms().Add(cave);
  ASSERT_TRUE(EnterRoom("rmIceNiche"));
  RunFrames(600);
  auto* chest = dynamic_cast<objTreasureChestSmallFrozen*>(world().Find(100901));
  ASSERT_NE(chest, nullptr);
  EXPECT_DOUBLE_EQ(chest->freeze, objTreasureChestSmallFrozen::kFrozen);
  chest->OnUse();
  chest->targetedByDroid = true;
  chest->OnUse();
  chest->targetedByDroid = false;
  EXPECT_TRUE(chest->usable);
  EXPECT_TRUE(drops.empty());
  // The beams take the last of the ice: the find rings out once, and the chest is white again.
  chest->freeze = 0;
  RunFrames(1);
  EXPECT_TRUE(chest->solved);
  EXPECT_EQ(chest->blend, colors::kWhite);
  chest->OnUse();
  EXPECT_FALSE(chest->usable);
  // No land owned here, so no coins: the gems alone show the reward.
  EXPECT_GE(drops[Item::Ruby] + drops[Item::Amethyst] + drops[Item::Emerald] + drops[Item::Topaz], 1);
  EXPECT_EQ(std::count(TheGame().smallChests.begin(), TheGame().smallChests.end(), 100901), 0);
  ASSERT_TRUE(EnterRoom("rmIceNiche"));
  RunFrames(3);
  EXPECT_EQ(world().Find(100901), nullptr);
  TheGameWorld().terrain.inGameRoom = true;
  ThePlayerWorld().inGameRoom = true;
}

// A small chest clears the ground it stands on as a big one does, but no chest ever breaks another.
TEST_F(ChestWorldTest, ASmallChestClearsItsGroundButSparesOtherChests) {
  Ref<objTree> tree = Create<objTree>(300, 300, 0);
  Ref<objTreasureChestSmall> standing = Create<objTreasureChestSmall>(300, 300, 0);
  Ref<objTreasureChestSmall> falling = Create<objTreasureChestSmall>(304, 300, 0);
  Ref<objTreasureChest> big = Create<objTreasureChest>(500, 300, 0);
  Ref<objTreasureChestSmall> underBig = Create<objTreasureChestSmall>(500, 300, 0);
  ASSERT_TRUE(tree && standing && falling && big && underBig);
  falling->spawnAnimation = false;
  big->spawnAnimation = true;
  RunFrames(120);
  EXPECT_FALSE(tree);
  EXPECT_TRUE(standing && falling && big && underBig) << "each still holds its reward";
  EXPECT_TRUE(falling->grounded);
}

// Only the blue chest of a boss's chamber leads out of the dungeon when its pop-up closes; a chest that
// takes a key gives its reward and leaves the player where they are.
TEST_F(ChestWorldTest, OnlyTheBlueChestLeadsOutOfTheDungeon) {
  objPlayer& player = *Create<objPlayer>(100, 100, 0);
  player.gearCurrent[ToId(Gear::SkeletonKey)] = ToId(Item::SkeletonKey);
  for (const bool blue : {false, true}) {
    SCOPED_TRACE(blue ? "blue" : "keyed");
    world().ForEach<objItemGet>([](objItemGet& shown) { DestroyInstance(shown, false); });
    Ref<objTreasureChest> chest = Create<objTreasureChest>(blue ? 400 : 200, 200, 0);
    ASSERT_TRUE(chest);
    if (blue) chest->SetSprite(sprTreasureChestBLue);
    chest->spawnAnimation = true;
    chest->setReward = ToId(Item::Glasses);
    chest->exitDungeon = true;
    RunFrames(2);
    chest->OnUse();
    EXPECT_FALSE(chest->usable);
    objItemGet* shown = nullptr;
    world().ForEach<objItemGet>([&](objItemGet& popUp) {
      shown = &popUp;
      return true;
    });
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->item, ToId(Item::Glasses));
    EXPECT_EQ(shown->exitDungeon, blue);
  }
}
