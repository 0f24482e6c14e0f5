#include "inventory/item_use.h"

#include <gtest/gtest.h>

#include "inventory/food.h"
#include "inventory/inventory.h"
#include "inventory/inventory_fixture.h"
#include "mods/script_call.h"
#include "objects/rewards.h"
#include "player/skills.h"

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
    held().energy = held().energyMax = 100;
    SetXpReceiver(&xp);
  }
  void TearDown() override {
    SetXpReceiver(nullptr);
    SetModFunctionCaller({});
    InventoryTest::TearDown();
  }
  struct Receiver : XpReceiver {
    int gained = 0;
    bool TakesXp() const override { return true; }
    double XpFactor() const override { return 1; }
    void AddXpToGain(int amount) override { gained += amount; }
  } xp;
};

bool Counted(int) { return true; }

TEST_F(ItemUseTest, UseItemRunsTheScriptAndTakesOneOnlyWhenItAgrees) {
  EXPECT_FALSE(UseItem(kBerry)) << "not held";
  EXPECT_TRUE(events.empty());

  Fill({{kBerry, 2}});
  EXPECT_FALSE(UseItem(kBerry)) << "rested: the berry does nothing";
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
  EXPECT_EQ(player->hp, 9);

  Fill({{ToId(Item::BottledMilk), 1}});
  EXPECT_TRUE(UseItem(ToId(Item::BottledMilk)));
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
        return std::optional<script::Value>(true);
      });
  EXPECT_TRUE(UseItem(ToId(Item::Stone)));
  EXPECT_EQ(called, "gems.Polish 1");
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 2);
}

TEST_F(ItemUseTest, FoodFillsHeartsAndRaisesThePendingEnergy) {
  player->hp = 9;
  held().energy = 20;
  EXPECT_TRUE(UseConsume(kPizza));
  EXPECT_EQ(player->hp, 10);
  EXPECT_EQ(held().eat, 100) << "20 + 110, held at the maximum";
  EXPECT_EQ(player->blend, Color::FromNumber(65280));

  held().eat = 30;
  EXPECT_TRUE(UseConsume(kBerry));
  EXPECT_EQ(held().eat, 35) << "a pending meal is added to, not the current energy";

  Skills().unlocked[static_cast<int>(Skill::Gluttony)] = SkillState::Learned;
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
  EXPECT_EQ(player->announced, (std::vector<int>{buffs::kThunderbound, buffs::kGreedy}));
  EXPECT_EQ(xp.gained, 20);
}

TEST_F(ItemUseTest, ABottledFairyHealsHalfTheHeartsAndOnlyTheBagsGivesItsBottleBack) {
  player->hp = 1;
  Fill({{kFairy, 1}});
  EXPECT_TRUE(UseItem(kFairy));
  EXPECT_EQ(player->hp, 6);
  EXPECT_EQ(ItemCount(kFairy), 0);
  EXPECT_EQ(ItemCount(kBottle), 1) << "through UseItem the bottle comes back";

  player->hp = 9;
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
  EXPECT_EQ(Ground(Item::Coin), (std::vector<int>{30}));
  EXPECT_EQ(xp.gained, 6);

  Skills() = {};
  player->buffsRunning.insert(buffs::kMerchant);
  SellItem(ToId(Item::Bomb));
  EXPECT_EQ(Ground(Item::Coin), (std::vector<int>{30, 13}));
  EXPECT_EQ(ItemCount(ToId(Item::Coal)), 0) << "selling takes nothing itself";
}

}  // namespace
