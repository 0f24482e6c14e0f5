/*
 * Checks what happens when an item is used, sold or found. UseItem looks for the item in the bag
 * and the vaults, runs its use script (a game function or a mod's), and takes one when the script
 * answers true; UseConsume, UsePotion and UseBottledFairy are also called directly to see their
 * effects without the stack. Skills, feats, heart pops and the reward queue are shared state, so
 * tests reset what they measure.
 */
#include "inventory/item_use.h"

#include <gtest/gtest.h>

#include "combat/objBomb.h"
#include "combat/objExplosion.h"
#include "inventory/food.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/inventory_fixture.h"
#include "mods/script_call.h"
#include "objects/rewards.h"
#include "player/feats.h"
#include "player/skills.h"
#include "ui/effects/objDust.h"
#include "world/notices.h"

namespace {

constexpr int kBerry = ToId(Item::Berry);
constexpr int kPizza = ToId(Item::Pizza);
constexpr int kFairy = ToId(Item::BottledFairy);
constexpr int kBottle = ToId(Item::Bottle);
constexpr int kPotion = ToId(Item::HealingPotion);

class ItemUseTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    // Starts every test rested, so food that restores just energy is refused until a test lowers
    // the energy.
    held().energy = held().energyMax = 100;
    SetXpReceiver(&xp);
  }
  void TearDown() override {
    // The receiver is a member of this fixture and the mod caller may capture a test's locals, so
    // both are unhooked before those objects die.
    SetXpReceiver(nullptr);
    SetModFunctionCaller({});
    InventoryTest::TearDown();
  }
  // Adds up the xp handed out at a factor of 1, so the totals below are the amounts as given.
  struct Receiver : XpReceiver {
    int gained = 0;
    bool TakesXp() const override { return true; }
    double XpFactor() const override { return 1; }
    void AddXpToGain(int amount) override { gained += amount; }
  } xp;
};

// A use script that agrees for any item, for tests that care about what UseItem does around the
// script.
bool Counted(int) { return true; }

TEST_F(ItemUseTest, UseItemRunsTheScriptAndTakesOneOnlyWhenItAgrees) {
  EXPECT_FALSE(UseItem(kBerry)) << "not held";
  EXPECT_TRUE(events.empty());

  Fill({{kBerry, 2}});
  EXPECT_FALSE(UseItem(kBerry)) << "rested: the berry does nothing";
  // The event is sent before the script has its say: a refused use still announces the berry,
  // while an item that is not held announces nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"OnItemUse 54"}));
  EXPECT_EQ(ItemCount(kBerry), 2);

  held().energy = 50;
  EXPECT_TRUE(UseItem(kBerry));
  EXPECT_EQ(ItemCount(kBerry), 1);

  // A worn tool has no stack: its script runs and nothing is taken.
  ItemEdit(content, ToId(Item::BasicPickaxe))->onUse = {.game = Counted};
  EXPECT_TRUE(UseItem(ToId(Item::BasicPickaxe)));
  EXPECT_FALSE(UseItem(ToId(Item::Stone))) << "held stone has no use";
}

TEST_F(ItemUseTest, AVaultStockIsUsedAndMilkGivesItsBottleBack) {
  player->hp = 5;
  tstVault& vault = AddVault({{kPotion, 1}});
  EXPECT_TRUE(UseItem(kPotion));
  EXPECT_EQ(vault.slot[0].item, kNoItem);
  // The potion restores four hearts, 5 + 4 = 9, though it was lying in a vault.
  EXPECT_EQ(player->hp, 9);

  Fill({{ToId(Item::BottledMilk), 1}});
  EXPECT_TRUE(UseItem(ToId(Item::BottledMilk)));
  // The bottle lands in slot 0, so the milk has left the slot before the bottle is gained; in the
  // other order it would land in slot 1.
  EXPECT_EQ(Grid()[0], (InventorySlot{kBottle, 1}));
}

TEST_F(ItemUseTest, AModsUseScriptAnswersThroughTheModSystem) {
  Fill({{ToId(Item::Stone), 3}});
  ItemEdit(content, ToId(Item::Stone))->onUse = {.modOwner = "gems", .modFunction = "Polish"};
  EXPECT_FALSE(UseItem(ToId(Item::Stone))) << "no mod system: refused";
  std::string called;
  SetModFunctionCaller(
      [&](std::string_view mod, std::string_view function, int, std::span<const script::Value> args) {
        called = std::string(mod) + "." + std::string(function) + " " + std::to_string(int(args[0].Number()));
        EXPECT_EQ(args.size(), 11u);
        // The mod's return value is the answer of the use: true lets UseItem take a stone, 3 down
        // to 2. The refused try before it took none.
        return std::optional<script::Value>(true);
      });
  EXPECT_TRUE(UseItem(ToId(Item::Stone)));
  EXPECT_EQ(called, "gems.Polish 1");
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 2);
}

TEST_F(ItemUseTest, FoodFillsHeartsAndRaisesThePendingEnergy) {
  player->hp = 9;
  held().energy = 20;
  // The pops are global, so they are cleared to make sure that the flash read below comes from
  // this pizza.
  TheHeartPops() = {};
  EXPECT_TRUE(UseConsume(kPizza));
  EXPECT_EQ(player->hp, 10);
  // The one heart filled pops on the HUD; the two the pizza could not fill do not.
  EXPECT_EQ(TheHeartPops()[9].flash, 8);
  EXPECT_EQ(TheHeartPops()[10].flash, 0);
  EXPECT_EQ(held().eat, 100) << "20 + 110, held at the maximum";
  EXPECT_EQ(player->blend, Color::FromNumber(65280));

  held().eat = 30;
  EXPECT_TRUE(UseConsume(kBerry));
  // The berry adds 5 to the pending 30. Starting from the current energy of 20 would have given
  // 25.
  EXPECT_EQ(held().eat, 35) << "a pending meal is added to, not the current energy";

  Skills().unlocked[static_cast<int>(Skill::Gluttony)] = SkillState::Learned;
  // With no meal pending the sum starts from the energy, still 20 because the meals so far raised
  // eat alone. The skill turns the berry's 5 into 6, hence 26.
  held().eat = -1;
  EXPECT_TRUE(UseConsume(kBerry));
  EXPECT_EQ(held().eat, 26);
  EXPECT_EQ(xp.gained, 2);
}

TEST_F(ItemUseTest, PotionsAnnounceTheirBuffAndTheHealingPotionIsFood) {
  EXPECT_FALSE(UsePotion(kPotion)) << "well and rested";
  held().energy = 10;
  EXPECT_TRUE(UsePotion(kPotion));
  EXPECT_EQ(held().eat, 100);
  Skills().unlocked[static_cast<int>(Skill::SpellBind)] = SkillState::Learned;
  EXPECT_TRUE(UsePotion(ToId(Item::Thunderbolt)));
  EXPECT_TRUE(UsePotion(ToId(Item::GreedyMixture)));
  // The buffs are listed in the order drunk. The healing potion, drunk before them, announces
  // none.
  EXPECT_EQ(player->announced, (std::vector<int>{buffs::kThunderbound, buffs::kGreedy}));
  EXPECT_EQ(xp.gained, 20);
}

TEST_F(ItemUseTest, ABottledFairyHealsHalfTheHeartsAndOnlyTheBagsGivesItsBottleBack) {
  player->hp = 1;
  Fill({{kFairy, 1}});
  EXPECT_TRUE(UseItem(kFairy));
  // Half of ten hearts is five, so 1 becomes 6.
  EXPECT_EQ(player->hp, 6);
  EXPECT_EQ(ItemCount(kFairy), 0);
  EXPECT_EQ(ItemCount(kBottle), 1) << "through UseItem the bottle comes back";

  player->hp = 9;
  // Called directly with false, the fairy leaves no bottle: the one counted below is still the
  // first fairy's. The healing stops at the maximum, 10 rather than 14.
  EXPECT_TRUE(UseBottledFairy(kFairy, false));
  EXPECT_EQ(player->hp, 10);
  EXPECT_EQ(ItemCount(kBottle), 1);
}

TEST_F(ItemUseTest, TheSpiritOrbQueuesItsScreenAndIsGoneAtOnce) {
  Fill({{ToId(Item::SpiritOrb), 1}});
  EXPECT_TRUE(UseItem(ToId(Item::SpiritOrb)));
  EXPECT_EQ(RewardQueue(), (std::vector<RewardRecord>{{RewardKind::SpiritOrb, kNoItem}}));
  EXPECT_EQ(ItemCount(ToId(Item::SpiritOrb)), 0);
}

TEST_F(ItemUseTest, SellingDropsTheRaisedWorthAsCoins) {
  Define(Item::Coal).value = 10;
  Define(Item::Bomb).value = 7;
  Skills().unlocked[static_cast<int>(Skill::Capitalism)] = SkillState::Learned;
  SellItem(ToId(Item::Coal), 3);
  // Three coal at 10 each make one stack of 30.
  EXPECT_EQ(Ground(Item::Coin), (std::vector<int>{30}));
  EXPECT_EQ(xp.gained, 6);

  // Forgets the skill, so the second sale shows the merchant buff by itself: a bomb worth 7 drops
  // 13.
  Skills() = {};
  player->buffsRunning.insert(buffs::kMerchant);
  SellItem(ToId(Item::Bomb));
  EXPECT_EQ(Ground(Item::Coin), (std::vector<int>{30, 13}));
  EXPECT_EQ(ItemCount(ToId(Item::Coal)), 0) << "selling takes nothing itself";
}

TEST_F(ItemUseTest, FindsAndAGemEatenEarnTheirFeats) {
  ResetFeats();
  struct Find {
    Item item;
    int feat;
  };
  for (const auto& [item, feat] : {Find{Item::RoyalClothing, 2}, Find{Item::VoidBow, 89},
                                   Find{Item::CosmicAmulet, 90}, Find{Item::SigilDestroyer, 91}}) {
    // Looking before each gain shows that no earlier find in the list moved this feat as well.
    EXPECT_LT(Feats().progress[feat], 100) << feat;
    GainItem(ToId(item));
    EXPECT_GE(Feats().progress[feat], 100) << feat;
  }

  // The poop held before the gain.
  Fill({{ToId(Item::Poop), 4}});
  GainItem(ToId(Item::Poop));
  EXPECT_EQ(Feats().progress[33], 4);

  // One of the four greatest rods, gained while all four are worn.
  player->worn = {{ToId(Gear::FireRod), ToId(Item::MeteorRod)},
                  {ToId(Gear::NecroRod), ToId(Item::DeathRod)},
                  {ToId(Gear::ThunderRod), ToId(Item::StormRod)}};
  GainItem(ToId(Item::StormRod));
  EXPECT_LT(Feats().progress[96], 100) << "three of the four worn";
  player->worn[ToId(Gear::IceRod)] = ToId(Item::BlizzardRod);
  GainItem(ToId(Item::StormRod));
  EXPECT_GE(Feats().progress[96], 100);

  // A gem eaten, only with the skill that makes stones food.
  constexpr int kRuby = ToId(Item::Ruby);
  ItemEdit(content, kRuby)->onUse = {.game = Counted};
  // Two rubies, one for the use without the skill and one for the use with it.
  Fill({{kRuby, 2}});
  EXPECT_TRUE(UseItem(kRuby));
  EXPECT_LT(Feats().progress[26], 100);
  Skills().unlocked[static_cast<int>(Skill::Calciverous)] = SkillState::Learned;
  EXPECT_TRUE(UseItem(kRuby));
  EXPECT_GE(Feats().progress[26], 100);
}

TEST_F(ItemUseTest, ARareFindSparklesAndAnOrdinaryOneDoesNot) {
  GainItem(ToId(Item::Stone));
  EXPECT_EQ(world().Count(KindOf<objDust>()), 0);
  GainItem(ToId(Item::Ruby));
  ASSERT_EQ(world().Count(KindOf<objDust>()), 1);
  // The dust of one rare find is a single object holding twelve entries, not twelve objects.
  world().ForEach<objDust>([](objDust& burst) { EXPECT_EQ(burst.ar.size(), 12u); });
}

TEST_F(ItemUseTest, ABombIsLaidInThePlayersCellAndBlowsUpWithItsNeighbours) {
  ResetFeats();
  RegisterBombUse();
  AssignUseScripts(content);
  constexpr int kBomb = ToId(Item::Bomb);
  Fill({{kBomb, 3}});
  ASSERT_TRUE(UseItem(kBomb));
  EXPECT_EQ(ItemCount(kBomb), 2);
  ASSERT_EQ(world().Count(KindOf<objBomb>()), 1);
  const auto* first = Cast<objBomb>(world().Nth(KindOf<objBomb>(), 0));
  EXPECT_EQ(first->x, 408);
  EXPECT_EQ(first->y, 408);

  // A second bomb close by, laid a moment later; a third far off.
  RunFrames(50);
  Create<objBomb>(440, 408, 0);
  Create<objBomb>(700, 700, 0);
  // The bomb feat is counted in a step, so the three bombs need one frame together.
  RunFrames(1);
  EXPECT_GE(Feats().progress[24], 100) << "three bombs at once";
  RunFrames(100);
  EXPECT_EQ(world().Count(KindOf<objBomb>()), 3) << "the first burns for 151 steps";
  RunFrames(2);
  EXPECT_EQ(world().Count(KindOf<objBomb>()), 2);
  EXPECT_EQ(world().Count(KindOf<objExplosion>()), 1);
  // The neighbour was laid 50 frames after the first and would burn until about frame 201 by
  // itself. Gone by frame 164, it was set off by the explosion; the bomb at 700, 700 is out of
  // reach and stays.
  RunFrames(11);
  EXPECT_EQ(world().Count(KindOf<objBomb>()), 1) << "the neighbour goes off ten frames after";
}

TEST_F(ItemUseTest, OnlyOneAtomicBombFallsAtATime) {
  RegisterBombUse();
  AssignUseScripts(content);
  constexpr int kAtomic = ToId(Item::AtomicBomb);
  Define(Item::AtomicBomb);
  // Assigned a second time because the atomic bomb's record was defined after the first pass.
  AssignUseScripts(content);
  Fill({{kAtomic, 2}});
  EXPECT_TRUE(UseItem(kAtomic));
  EXPECT_FALSE(UseItem(kAtomic)) << "one is still falling";
  EXPECT_EQ(ItemCount(kAtomic), 1);
  // Long enough for the bomb to fall and be gone, which frees the way for the next one.
  RunFrames(200);
  EXPECT_EQ(world().Count(KindOf<objAtomicBomb>()), 0);
  EXPECT_TRUE(UseItem(kAtomic));
}

}  // namespace
