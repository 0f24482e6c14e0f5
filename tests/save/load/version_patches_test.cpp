/*
 * Sets up a live game run, calls ApplyPatches with the version text of a save, and checks what
 * changed in the player, the content records, the feats, the reward queue and the world. Most
 * tests call it twice: first with a version just too new for a step, to show that nothing moves,
 * then with an older one that triggers it. Steps that even "2.30" gets are tested for giving the
 * right result and, where they pay something out, for not paying again. All this state is reached
 * through global accessors, so calls within one test build on each other and their order matters.
 */
#include "save/load/version_patches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "crafting/station.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "game_run.h"
#include "inventory/inventory.h"
#include "inventory/reward_queue.h"
#include "inventory/stores/objVault.h"
#include "objects/creatures/companions.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/objDigSpot.h"
#include "save/game_config.h"

namespace {

// Without its point a version is a plain whole number, so "2.30" is 230 and "2.3" only 23. That is
// why "2.3" fails against "2.20" (23 < 220) and "2.5" against "2.25" (25 < 225), though as
// decimals they would pass. Equal versions are valid, and an empty version fails against "2.1".
TEST(VersionNumbers, CompareWithTheirPointsTakenOut) {
  const struct {
    const char* version;
    const char* minimum;
    bool valid;
  } cases[] = {
      {"2.30", "2.20", true}, {"2.30", "2.30", true}, {"2.3", "2.30", false},   {"2.30", "2.3", true},
      {"2.3", "2.20", false}, {"2.5", "2.25", false}, {"2.30", "100.0", false}, {"0", "2.1", false},
      {"2.x", "0", true},     {"", "2.1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VersionNumberIsValid(c.version, c.minimum), c.valid) << c.version << " " << c.minimum;
}

using VersionPatches = GameRun;

TEST_F(VersionPatches, OldSavesGetTheMotionOfTheirGearAndEverySaveItsOwedUnlocks) {
  ContentRegistry& content = *GameContent();
  objPlayer& player = *LocalPlayer();
  player.gearCurrent[ToId(Gear::Boots)] = ToId(Item::NuclearBoots);
  player.gearCurrent[ToId(Gear::Backpack)] = ToId(Item::MediumBackpack);
  // A marker value that the worn gear would not give: if it is still there after the call, the
  // motion was not worked out again.
  player.accel = 0.5;
  ApplyPatches("2.30");
  EXPECT_EQ(player.accel, 0.5);

  ApplyPatches("2.20");
  // The result owes nothing to the 0.5 set above, so the patch rebuilds the motion from its base
  // and the gear instead of adjusting what the save held.
  EXPECT_NEAR(player.accel, 0.27, 1e-9);
  EXPECT_NEAR(player.fric, 0.27, 1e-9);
  // The factors multiply first and the flat bonus comes last: 1.005 * 1.5625 = 1.5703, plus 0.6
  // gives about 2.1703.
  EXPECT_NEAR(player.maxSpd, 1.005 * 1.25 * 1.25 + 0.6, 1e-9);
  EXPECT_EQ(player.inventorySize, 24);
  EXPECT_NEAR(player.atkSpd, 27, 1e-9);

  // Each flag starts as the opposite of what is expected below, so a patch that did nothing would
  // fail all three checks.
  ItemEdit(content, ToId(Item::Bread))->unlocked = false;
  ItemEdit(content, ToId(Item::ThunderRod))->unlocked = true;
  // The reference is read again after the patches, so they have to change this record in place.
  StructureRecord& crystal = *StructureEdit(content, static_cast<int>(Structure::SpiritCrystal));
  crystal.unlocked = false;
  Skills().unlocked[static_cast<int>(Skill::Spirituality)] = SkillState::Learned;
  // A save may carry no version at all. The second call finds the crystal already unlocked; a
  // grant tied to the learned skill alone would leave four orbs instead of two.
  ApplyPatches(std::nullopt);
  ApplyPatches("2.30");
  EXPECT_TRUE(ItemGet(content, ToId(Item::Bread))->unlocked);
  EXPECT_FALSE(ItemGet(content, ToId(Item::ThunderRod))->unlocked);
  EXPECT_TRUE(crystal.unlocked);
  // The crystal's two orbs are given once, with the unlock.
  EXPECT_EQ(ItemCount(ToId(Item::SpiritOrb)), 2);
}

}  // namespace

namespace {

class VersionPatchSteps : public GameRun {
 protected:
  objPlayer& Player() { return *LocalPlayer(); }
  // Fills the slot and nothing else, so any stat, feat or follower a test then sees comes from
  // ApplyPatches.
  void Wear(Gear category, Item item) { Player().gearCurrent[ToId(category)] = ToId(item); }
  template <class Kind>
  Kind& Make(double x, double y) {
    // The handle is dereferenced unchecked, and the reference is good only while the instance
    // lives.
    return *Create<Kind>(x, y).Get();
  }
};

TEST_F(VersionPatchSteps, TheCollectorFeatsFollowTheWornGear) {
  // Zeroed first, so that any progress found afterwards was counted by the patch from what is
  // worn.
  Feats().progress[79] = 0;
  Feats().progress[80] = 0;
  ApplyPatches("2.30");
  EXPECT_GT(Feats().progress[79], 0) << "the starting tools count";
  EXPECT_GT(Feats().progress[80], 0);
}

// Three upgraded rods must leave the feat short of 100 and the fourth must complete it. The feat
// is brought up to date even for a "2.30" save.
TEST_F(VersionPatchSteps, TheFourUpgradedRodsCompleteTheirFeat) {
  Wear(Gear::FireRod, Item::MeteorRod);
  Wear(Gear::NecroRod, Item::DeathRod);
  Wear(Gear::ThunderRod, Item::StormRod);
  ApplyPatches("2.30");
  EXPECT_LT(Feats().progress[96], 100);
  Wear(Gear::IceRod, Item::BlizzardRod);
  ApplyPatches("2.30");
  EXPECT_EQ(Feats().progress[96], 100);
}

// The expected lists are compared in order: 43 opened chests owe one artifact, 45 owe three with
// the fish net first, and 42 is the last count that owes none.
TEST_F(VersionPatchSteps, LateChestsQueueTheArtifactsTheyHeld) {
  const struct {
    int opened;
    std::vector<RewardRecord> queued;
  } cases[] = {
      {45,
       {{RewardKind::ItemPopUp, ToId(Item::FishNet)},
        {RewardKind::ItemPopUp, ToId(Item::LunarMedallion)},
        {RewardKind::ItemPopUp, ToId(Item::MerchantMedallion)}}},
      {43, {{RewardKind::ItemPopUp, ToId(Item::MerchantMedallion)}}},
      {42, {}},
  };
  for (const auto& c : cases) {
    // All cases share one game, so rewards left from the case before would spoil the comparison.
    RewardQueue().clear();
    TheGame().treasureChestsOpened = c.opened;
    // Every chest artifact worn, so that the top-up owes nothing and only this step queues.
    for (const Gear category : {Gear::Glasses, Gear::TopHat, Gear::Lantern, Gear::SkeletonMask, Gear::Quiver,
                                Gear::VampireWings, Gear::Shield, Gear::Halo})
      Player().gearCurrent[ToId(category)] = 1;
    ApplyPatches("2.30");
    EXPECT_EQ(RewardQueue(), c.queued) << c.opened;
  }
}

TEST_F(VersionPatchSteps, TheChestTopUpPaysMissingArtifactsOnceAndNeverOrbs) {
  TheGame().treasureChestsOpened = 40;
  for (const auto& [category, item] : {std::pair{Gear::Glasses, Item::Glasses},
                                       {Gear::TopHat, Item::TopHat},
                                       {Gear::Lantern, Item::Lantern},
                                       {Gear::SkeletonMask, Item::SkeletonMask},
                                       {Gear::Quiver, Item::Quiver}})
    Wear(category, item);
  ApplyPatches("2.30");
  EXPECT_TRUE(RewardQueue().empty());

  // 44 opened, 5 held: four artifacts owed, over any number of loads.
  TheGame().treasureChestsOpened = 44;
  // The queue is not emptied between loads and nothing in it is worn yet. A top-up that looked
  // only at worn gear would pay the same artifacts again on each pass.
  for (int load = 0; load < 6; ++load) ApplyPatches("2.30");
  std::vector<int> granted;
  for (const RewardRecord& reward : RewardQueue()) {
    if (reward.item == ToId(Item::FishNet) || reward.item == ToId(Item::LunarMedallion) ||
        reward.item == ToId(Item::MerchantMedallion))
      continue;  // the late chests' own step
    granted.push_back(reward.item);
  }
  // An upper bound only: the test accepts fewer than four, but never more.
  EXPECT_LE(granted.size(), 4u);
  // adjacent_find sees only equal neighbours, so duplicates have to be sorted together first.
  std::sort(granted.begin(), granted.end());
  EXPECT_EQ(std::adjacent_find(granted.begin(), granted.end()), granted.end()) << "an artifact paid twice";
  EXPECT_EQ(ItemCount(ToId(Item::SpiritOrb)), 0);
}

TEST_F(VersionPatchSteps, OldSavesRecountArtifactAndSealFeatsAndTakeTheArtifactsEffects) {
  static constexpr std::pair<Gear, Item> kArtifacts[] = {{Gear::Glasses, Item::Glasses},
                                                         {Gear::TopHat, Item::TopHat},
                                                         {Gear::PinkBow, Item::PinkBow},
                                                         {Gear::Lantern, Item::Lantern},
                                                         {Gear::SkeletonKey, Item::SkeletonKey},
                                                         {Gear::SkeletonMask, Item::SkeletonMask},
                                                         {Gear::FairyAura, Item::FairyAura},
                                                         {Gear::Quiver, Item::Quiver},
                                                         {Gear::VampireWings, Item::VampireWings},
                                                         {Gear::Shield, Item::Shield},
                                                         {Gear::MagicScepter, Item::MagicScepter},
                                                         {Gear::Halo, Item::Halo},
                                                         {Gear::FishNet, Item::FishNet},
                                                         {Gear::MerchantMedallion, Item::MerchantMedallion},
                                                         {Gear::LunarMedallion, Item::LunarMedallion}};
  for (const auto& [category, item] : kArtifacts) Wear(category, item);
  // Relies on the nine seals having consecutive numbers both as gear slots and as items.
  for (int seal = 0; seal < 9; ++seal)
    Player().gearCurrent[ToId(Gear::SealOne) + seal] = ToId(Item::SealOne) + seal;
  // Neither 0 nor the full total, so a recount at "2.30" would show.
  Feats().progress[82] = 40;
  ApplyPatches("2.30");
  EXPECT_EQ(Feats().progress[82], 40);
  EXPECT_EQ(TheWorld().Count(FindKind("objHaloArtifact")), 0);

  ApplyPatches("2.20");
  // Each of the 15 artifacts adds 6.67 and each of the 9 seals 11.12, which makes 100.05 and
  // 100.08. The rounded shares run past 100 and the sum is not capped.
  EXPECT_NEAR(Feats().progress[82], 100.05, 1e-9);
  EXPECT_NEAR(Feats().progress[81], 100.08, 1e-9);
  for (const int feat : {5, 6, 7, 8, 9, 10, 11, 12, 75}) EXPECT_EQ(Feats().progress[feat], 100) << feat;
  EXPECT_EQ(TheWorld().Count(FindKind("objLanternArtifact")), 1);
  EXPECT_EQ(TheWorld().Count(FindKind("objHaloArtifact")), 1);
  EXPECT_TRUE(CosmeticGet(*GameContent(), ToId(Cosmetic::VampyrWings))->unlocked);
  EXPECT_GT(Player().Alarm(2), 0);
}

TEST_F(VersionPatchSteps, FeatCountCosmeticsFollowTheMostFeatsEverCompleted) {
  // Looks the record up anew on each call, so it reports the state after the latest patch.
  const auto unlocked = [] { return CosmeticGet(*GameContent(), ToId(Cosmetic::Beanie))->unlocked; };
  CosmeticEdit(*GameContent(), ToId(Cosmetic::Beanie))->unlocked = false;
  // Ten is the highest total that still leaves the cosmetic locked; one more unlocks it.
  TheGameConfig().totalFeatsAchieved = 10;
  ApplyPatches("2.30");
  EXPECT_FALSE(unlocked());
  // A new game of an installation that has completed eleven feats before.
  TheGameConfig().totalFeatsAchieved = 11;
  ApplyPatches("2.30");
  EXPECT_TRUE(unlocked());
}

TEST_F(VersionPatchSteps, StackedDigSpotsOfOldSavesAreCutToOne) {
  Make<objDigSpot>(400, 400);
  Make<objDigSpot>(400, 400);
  Make<objDigSpot>(600, 400);
  const KindId digSpot = KindOf<objDigSpot>();
  // 2.27 is the first version left alone. At 2.26 the two spots sharing 400, 400 become one while
  // the spot at 600 stays, so three drop to two.
  ApplyPatches("2.27");
  EXPECT_EQ(TheWorld().Count(digSpot), 3);
  ApplyPatches("2.26");
  EXPECT_EQ(TheWorld().Count(digSpot), 2);
}

TEST_F(VersionPatchSteps, OldBuilderScrollTimeIsClearedWhereTheScrollNeverWorks) {
  objVault& vault = Make<objVault>(400, 400);
  objFurnace& furnace = Make<objFurnace>(500, 400);
  vault.builderScroll = 100;
  furnace.builderScroll = 100;
  // The step stops at 2.29, so both times survive this call. At 2.28 the vault loses its time
  // whatever the amount, while the furnace's depends on how large it is.
  ApplyPatches("2.29");
  EXPECT_EQ(vault.builderScroll, 100);
  ApplyPatches("2.28");
  EXPECT_EQ(vault.builderScroll, 0);
  EXPECT_EQ(furnace.builderScroll, 100);
  // The furnace kept 100 but loses 6000, so the limit for a station lies somewhere between the
  // two.
  furnace.builderScroll = 6000;
  ApplyPatches("2.28");
  EXPECT_EQ(furnace.builderScroll, 0);
}

// Both repairs run for a "2.30" save, so they are not tied to an old version.
TEST_F(VersionPatchSteps, ALearnedPetComesBackAndTwoPetsLeaveOne) {
  Make<objPet>(400, 400);
  Make<objPet>(420, 400);
  ApplyPatches("2.30");
  EXPECT_EQ(TheWorld().Count(KindOf<objPet>()), 1);

  DestroyInstance(*TheWorld().Nth(KindOf<objPet>(), 0), false);
  // Lets the removal settle, so that the patch finds a world without a pet.
  Frames(1);
  Skills().unlocked[static_cast<int>(Skill::Pet)] = SkillState::Learned;
  // Zero is outside the range of 1 to 5 checked below, so the patch has to choose a type as well
  // as make the pet.
  TheGame().petType = 0;
  ApplyPatches("2.30");
  ASSERT_EQ(TheWorld().Count(KindOf<objPet>()), 1);
  EXPECT_GE(TheGame().petType, 1);
  EXPECT_LE(TheGame().petType, 5);
}

TEST_F(VersionPatchSteps, PreTwoThirtyStructuresTakeTheNumberOfTheirKind) {
  objFurnace& furnace = Make<objFurnace>(400, 400);
  // A wrong number on purpose: "2.30" trusts what the save holds, while "2.29" replaces it with
  // the number that belongs to the object's class.
  furnace.structure = static_cast<int>(Structure::SewingStation);
  ApplyPatches("2.30");
  EXPECT_EQ(furnace.structure, static_cast<int>(Structure::SewingStation));
  ApplyPatches("2.29");
  EXPECT_EQ(furnace.structure, static_cast<int>(Structure::Furnace));
}

}  // namespace
