#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/art/ui.h"
#include "combat/objSummonSkeleton.h"
#include "content/content_registry.h"
#include "enemies/objSkeleton.h"
#include "engine/runtime/world.h"
#include "inventory/item_use.h"
#include "mods/mod_events.h"
#include "net/session/player_state.h"
#include "objects/creatures/parBoss.h"
#include "objects/creatures/parEnemy.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"
#include "objects/rewards.h"
#include "player/objPlayerDeath.h"
#include "player/player_fixture.h"
#include "player/selection.h"
#include "player/skills.h"
#include "ui/draw_message.h"

namespace {

class tstSnagRock : public parSolid {};
TILLWICK_KIND(tstSnagRock, {.parent = "parSolid"});

using ActionsTest = PlayerTest;

TEST_F(ActionsTest, ToolSwitchingWrapsAndTellsModsThePosition) {
  std::vector<double> told;
  SetModEventListener([&](std::string_view name, const std::vector<ModEventValue>& values) {
    if (name == "OnToolSwitch") told.push_back(values.at(0).value);
  });
  GameOptions().inputMethod = InputMethod::Gamepad1;
  objPlayer& player = Player(100, 100);
  player.toolbar = {ToId(Item::BasicPickaxe), ToId(Item::BasicShovel), ToId(Item::BasicShovel)};
  Frame({InputEvent::PadConnected(0, "pad"), InputEvent::PadButton(0, pad::kLeftShoulder, true)});
  EXPECT_EQ(player.toolSelected, 2);
  Frame({InputEvent::PadButton(0, pad::kLeftShoulder, false)});
  Frame({InputEvent::PadButton(0, pad::kRightShoulder, true)});
  EXPECT_EQ(player.toolSelected, 0);
  // Digit 5 needs five entries; digit 2 picks the second.
  Frame({InputEvent::Key('5', true)});
  EXPECT_EQ(player.toolSelected, 0);
  Frame({InputEvent::Key('2', true)});
  EXPECT_EQ(player.toolSelected, 1);
  EXPECT_EQ(told, (std::vector<double>{2, 0, 1}));
  SetModEventListener({});
}

TEST_F(ActionsTest, APlayerMadeInsideARockIsMovedToTheNearestFreeSpot) {
  Place<tstSnagRock>(96, 96, 16);
  objPlayer& player = Player(100, 100);
  Frame();
  EXPECT_FALSE(player.softLockProtection);
  // Five-pixel rings, eight ways each from the right turning upward: the first clear spot is 10
  // pixels up, where the short box clears the rock's top.
  EXPECT_EQ(player.x, 100);
  EXPECT_EQ(player.y, 90);

  // Outside the main island it is left where it stands, and keeps asking.
  ThePlayerWorld().inMainZone = false;
  objPlayer& other = Player(100, 100);
  Frame();
  EXPECT_EQ(other.x, 100);
  EXPECT_TRUE(other.softLockProtection);
}

int fairiesDrunk = 0;
bool DrinkFairy(int) {
  ++fairiesDrunk;
  if (objPlayer* player = LocalPlayer()) player->hp = 2;
  return true;
}

TEST_F(ActionsTest, ABottledFairySavesThePlayerAndLeavesItsBottle) {
  auto registry = std::make_unique<ContentRegistry>();
  ItemCreate(*registry,
             {.index = ToId(Item::BottledFairy), .onUse = ScriptRef<ItemUseFunction>{.game = &DrinkFairy}});
  SetGameContent(registry.get());
  fairiesDrunk = 0;
  int bottles = 0;
  ThePlayerWorld().usableCount = [](int item) { return item == ToId(Item::BottledFairy) ? 2 : 0; };
  ThePlayerWorld().gainItem = [&](int item, int count) {
    if (item == ToId(Item::Bottle)) bottles += count;
  };
  objPlayer& player = Player(100, 100);
  player.items.inventory[0] = {ToId(Item::BottledFairy), 2};
  player.hp = 0;
  Frame();
  EXPECT_EQ(fairiesDrunk, 1);
  EXPECT_EQ(bottles, 1);
  EXPECT_EQ(player.hp, 2);
  EXPECT_TRUE(player.visible);
  EXPECT_EQ(ThePlayerWorld().deathCount, 0);
  EXPECT_FALSE(world().Any(KindOf<objPlayerDeath>()));
  SetGameContent(nullptr);
}

TEST_F(ActionsTest, ExperienceMultipliersApplyInTurn) {
  Skills().unlocked[static_cast<int>(Skill::Magic)] = SkillState::Learned;
  ThePlayerWorld().hasBuff = [](int buff) { return buff == kBuffWise; };
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::Book)] = ToId(Item::Necronomicon);
  player.gearCurrent[ToId(Gear::Glasses)] = 1;
  GainXp(player, 10, true);
  EXPECT_EQ(player.xpToGain, 38);
}

TEST_F(ActionsTest, TheShovelReachesFreeCellsByItsTier) {
  objPlayer& player = Player(16, 100);
  player.gearCurrent[ToId(Gear::Shovel)] = ToId(Item::RoboticShovel);
  player.toolbar = {ToId(Item::RoboticShovel)};
  Frame({InputEvent::MouseMove(140, 100)});
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelFreeCell);
  Frame({InputEvent::MouseMove(170, 100)});
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelNothing);

  // A railroad cell takes the shovel as a floor; a plain cell under the player's feet is no free cell
  // for a placeable item.
  ThePlayerWorld().floorAt = [](double x, double) { return x >= 32 && x < 48 ? 1 : 0; };
  Frame({InputEvent::MouseMove(40, 100)});
  EXPECT_EQ(GetSelectionData(0), -10);
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelFloor);
}

}  // namespace

namespace {

class tstRayEnemy : public parEnemy {};
TILLWICK_KIND(tstRayEnemy, {.parent = "parEnemy"});

class tstRayCrate : public parObject {};
TILLWICK_KIND(tstRayCrate, {.parent = "parObject"});
class tstRayBoss : public parBoss {};
TILLWICK_KIND(tstRayBoss, {.parent = "parBoss"});

// With a pad the laid floor beside the player is taken only when nothing stands along the aim: a crate
// on the floor a step away is what the pickaxe strikes.
TEST_F(ActionsTest, WithAPadTheThingAimedAtComesBeforeTheFloorBeneathIt) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  ThePlayerWorld().floorAt = [](double, double) { return 2; };
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::Pickaxe)] = ToId(Item::BasicPickaxe);
  player.toolbar = {ToId(Item::BasicPickaxe)};
  player.facing = 1;
  player.hitScanX = 116;
  player.hitScanY = 100;
  tstRayCrate& crate = Place<tstRayCrate>(116, 96, 8);
  Frame();
  EXPECT_EQ(GetSelectionData(0), crate.Id());
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelObject);
  crate.x = 300;
  Frame();
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelFloor);
  EXPECT_EQ(GetSelectionData(0), -4);
}

TEST_F(ActionsTest, TheThunderRodBurnsTheNearerOfEnemyAndObjectAndRunsDry) {
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::ThunderRod)] = ToId(Item::ThunderRod);
  player.toolbar = {ToId(Item::ThunderRod)};
  tstRayEnemy& enemy = Place<tstRayEnemy>(140, 96, 8);
  enemy.hp = enemy.hpMax = 100;
  tstRayCrate& crate = Place<tstRayCrate>(170, 96, 8);
  crate.hp = crate.hpMax = 100;
  Frame({InputEvent::MouseMove(300, 100), InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_TRUE(player.shootingThunder);
  EXPECT_NEAR(enemy.hp, 99.7, 1e-9);
  EXPECT_EQ(crate.hp, 100);

  // A crate in front takes the beam instead, at a third of the bite.
  crate.x = 120;
  Frame();
  EXPECT_NEAR(crate.hp, 99.9, 1e-9);
  EXPECT_NEAR(enemy.hp, 99.7, 1e-9);

  // 180 frames of charge at the start: it runs dry, locks for 240 frames and recharges meanwhile.
  Frames(180);
  EXPECT_FALSE(player.shootingThunder);
  EXPECT_GT(player.thunderRodCooldown, 230);
  EXPECT_LT(player.rodCharge[0], 10);
  EXPECT_LT(player.energy, 72);
}

// A boss stands the beam twice as long as a common enemy.
TEST_F(ActionsTest, ABossTakesHalfTheThunderBeam) {
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::ThunderRod)] = ToId(Item::ThunderRod);
  player.toolbar = {ToId(Item::ThunderRod)};
  tstRayBoss& boss = Place<tstRayBoss>(140, 96, 8);
  boss.hp = boss.hpMax = 100;
  Frame({InputEvent::MouseMove(300, 100), InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_NEAR(boss.hp, 99.85, 1e-9);
}

// The death rod raises two skeletons, the second on the first free side of the aimed point, and only
// once in two minutes: a use within them spends the charge and says how long is left. A world object
// on the point refuses the use outright, at no cost.
TEST_F(ActionsTest, TheDeathRodRaisesTwoSkeletonsOnceInTwoMinutes) {
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::NecroRod)] = ToId(Item::DeathRod);
  player.toolbar = {ToId(Item::DeathRod)};
  player.rodCharge[kNecroRodCharge] = player.maxRodCharge;
  tstRayCrate& crate = Place<tstRayCrate>(170, 98, 8);
  Frame({InputEvent::MouseMove(300, 100), InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_EQ(world().Count(KindOf<objSkeleton>()), 0);
  EXPECT_EQ(player.rodCharge[kNecroRodCharge], player.maxRodCharge);
  EXPECT_EQ(player.energy, 72);

  DestroyInstance(crate, false);
  Frame();
  std::vector<objSkeleton*> raised;
  world().ForEach<objSkeleton>([&](Instance& made) { raised.push_back(static_cast<objSkeleton*>(&made)); });
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0]->x, 100 + kNecroRodReach);
  EXPECT_EQ(raised[1]->x, 100 + kNecroRodReach + 20) << "the first free side is the right";
  EXPECT_TRUE(raised[0]->survivesDay && raised[1]->survivesDay);
  EXPECT_EQ(world().Count(KindOf<objSummonSkeleton>()), 2);
  EXPECT_LT(player.rodCharge[kNecroRodCharge], 2);
  EXPECT_LT(player.energy, 72);
  EXPECT_EQ(player.checkNecroRodAndDeathRodCanUseTimer, kNecroRodLock);

  // Ready again, but the call is locked: charge and energy go, a message says so, nothing rises.
  Frames(25);
  player.atkCd = 0;
  player.rodCharge[kNecroRodCharge] = player.maxRodCharge;
  const double energy = player.energy;
  Frame();
  EXPECT_EQ(world().Count(KindOf<objSkeleton>()), 2);
  EXPECT_LT(player.rodCharge[kNecroRodCharge], 2);
  EXPECT_LT(player.energy, energy);
  EXPECT_EQ(world().Count(KindOf<objDrawMessage>()), 1);
  EXPECT_EQ(world().Count(KindOf<objSummonSkeleton>()), 0) << "the marks fade within 20 frames";
}

}  // namespace

// The partner is told which bow or rod is drawn in hand, so that it draws that item pointing as it points
// here; any other held item goes as its sprite, held out as a tool.
TEST_F(ActionsTest, ThePartnerIsToldTheHeldBowOrRodAndTheSpriteOfAnythingElse) {
  ContentRegistry registry;
  for (const Item item : {Item::GoldenBow, Item::ThunderRod, Item::BasicPickaxe, Item::PinkBow})
    ItemCreate(registry, {.index = ToId(item), .sprite = sprGameModeLock});
  SetGameContent(&registry);
  // On a pad with the stick at rest, so that the weapons rest at the player's side.
  GameOptions().inputMethod = InputMethod::Gamepad1;
  objPlayer& player = Player(100, 100);
  player.gearCurrent[ToId(Gear::Bow)] = ToId(Item::GoldenBow);
  player.gearCurrent[ToId(Gear::ThunderRod)] = ToId(Item::ThunderRod);
  player.toolbar = {ToId(Item::GoldenBow), ToId(Item::ThunderRod), ToId(Item::BasicPickaxe),
                    ToId(Item::PinkBow)};
  player.facing = -1;
  player.toolSwing = 20;
  struct Case {
    int slot;
    int tool;
    bool sprite;
    double rotation;
  };
  const Case cases[] = {
      {0, ToId(Item::GoldenBow), false, 0},
      {1, ToId(Item::ThunderRod), false, 0},
      {2, -4, true, -90 + 20},
      {3, -4, true, -90 + 20},  // a bow that is not the one worn is only a thing in hand
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    player.toolSelected = c.slot;
    const PlayerState state = PlayerStateOf(player);
    EXPECT_EQ(state.toolSelected, c.tool);
    EXPECT_EQ(state.toolSelectedOtherItem, c.sprite ? sprGameModeLock.index : -4);
    EXPECT_DOUBLE_EQ(state.weaponXScale, -player.xscale) << "turned to the side it faces";
    EXPECT_DOUBLE_EQ(state.weaponRot, player.angle + c.rotation);
  }
  SetGameContent(nullptr);
}
