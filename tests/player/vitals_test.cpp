/*
 * Tests the player's health, energy, experience, death, hints and selection by setting fields on a
 * placed player and running whole frames. Most effects come from the player's own step, so a test
 * changes a value, runs a known number of frames and reads the result. The surroundings (lands
 * owned, boss room, buffs, being held still) are supplied through ThePlayerWorld() hooks, which
 * the fixture resets. The selection tests at the end move a pointer or press a pad, then read what
 * the last frame picked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/content_registry.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "crafting/structures/objBridge.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "frontend/transition.h"
#include "inventory/item_use.h"
#include "inventory/reward_queue.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parObject.h"
#include "objects/rewards.h"
#include "player/objPlayerDeath.h"
#include "player/player_fixture.h"
#include "player/selection.h"
#include "save/load/save_state.h"
#include "ui/effects/objXpPopUp.h"
#include "ui/speech_text.h"
#include "world/world_control.h"

namespace {

// A bare object with no behaviour of its own, registered under parObject so that selection treats
// it as an ordinary object.
class tstSelStone : public parObject {};
TILLWICK_KIND(tstSelStone, {.parent = "parObject"});

// The creature counterpart. A test sets isBug on it to make it something the bottle can catch.
class tstSelBeetle : public parCritter {};
TILLWICK_KIND(tstSelBeetle, {.parent = "parCritter"});

using VitalsTest = PlayerTest;

// Five lands add 0.10 to the cost, 0.35 + 0.10 = 0.45. The boss room and the dexterous buff each
// halve the sum, giving 0.225 and then 0.1125.
TEST_F(VitalsTest, ActionCostsCarryTheLandSurchargeAndHalve) {
  struct Case {
    const char* name;
    int lands;
    bool bossRoom, dexterous;
    double cost;
  };
  const Case cases[] = {
      {"plain swing", 0, false, false, 0.35},
      {"five lands", 5, false, false, 0.45},
      {"boss room", 5, true, false, 0.225},
      {"boss room and dexterous", 5, true, true, 0.1125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThePlayerWorld().landsOwned = [&] { return c.lands; };
    ThePlayerWorld().inBossRoom = [&] { return c.bossRoom; };
    ThePlayerWorld().hasBuff = [&](int buff) { return c.dexterous && buff == kBuffDexterous; };
    objPlayer& player = Player(100, 100);
    player.EnergyDmg(0.35);
    EXPECT_NEAR(player.energy, 72 - c.cost, 1e-9);
    // energyDmg ends as far above 72 as energy ends below it.
    EXPECT_NEAR(player.energyDmg, 72 + c.cost, 1e-9);
    // The next case needs a fresh player with a full bar of 72.
    DestroyInstance(player);
  }
}

TEST_F(VitalsTest, ACostDuringARefillLowersTheTargetInstead) {
  objPlayer& player = Player(100, 100);
  player.energy = 40;
  // A non-zero eat is the level a refill is climbing to. The cost takes it from 41 to 39, below
  // the present 40, so the next frame ends the refill and leaves the energy alone.
  player.eat = 41;
  player.EnergyDmg(2);
  EXPECT_EQ(player.energy, 40);
  Frame();
  EXPECT_EQ(player.eat, 0);
  EXPECT_EQ(player.energy, 40);
}

TEST_F(VitalsTest, RunningDryCostsAHeartAndRefillsHalf) {
  objPlayer& player = Player(100, 100);
  player.energy = 0;
  Frame();
  EXPECT_EQ(player.hp, 2);
  // Half of the 72 maximum.
  EXPECT_EQ(player.eat, 36);
  Frames(120);
  EXPECT_DOUBLE_EQ(player.energy, 36);
  EXPECT_EQ(player.eat, 0);

  // While rolling the heart is spared, but the bar still resets.
  player.energy = -1;
  player.invulFrames = 10;
  Frame();
  EXPECT_EQ(player.hp, 2);
  // 6.25 fits a reset to 6 plus one frame's refill of 0.25. At that rate the 30 from 6 to 36 take
  // 120 frames, the number run above.
  EXPECT_EQ(player.energy, 6.25);
}

TEST_F(VitalsTest, WalkingCostsATenthOfAPercentEveryFifteenFrames) {
  objPlayer& player = Player(100, 100);
  Frame({InputEvent::Key('D', true)});
  // With the frame that pressed the key this makes 30 frames, two periods of 15. Each costs 0.1%
  // of 72, or 0.072, leaving 71.856.
  Frames(29);
  EXPECT_NEAR(player.energy, 72 - 2 * 0.072, 1e-9);
}

// 80 x 1.15 is 92 exactly, while 92 x 1.15 = 105.8 goes up to 106 and 122 x 1.15 = 140.3 up to
// 141. Each step starts from the rounded threshold, so the rounding carries forward.
TEST_F(VitalsTest, LevelThresholdsGrowByFifteenPercentTakenUp) {
  const double expected[] = {80, 92, 106, 122, 141, 163, 188, 217, 250, 288, 332, 382};
  double cap = 80;
  for (double threshold : expected) {
    EXPECT_EQ(cap, threshold);
    cap = NextXpCap(cap);
  }
}

TEST_F(VitalsTest, ExperienceFillsTheBarAndCarriesOver) {
  objPlayer& player = Player(100, 100);
  GainXp(player, 100, true);
  // Gained experience waits in xpToGain and flows into the bar over the following frames.
  EXPECT_EQ(player.xpToGain, 100);
  Frames(38);
  EXPECT_EQ(player.level, 1);
  Frame();
  EXPECT_EQ(player.level, 2);
  EXPECT_EQ(player.skills, 1);
  EXPECT_EQ(player.xpCap, 92);
  // 100 x 0.96^39 is about 20.35, which is what remains when each of the 39 frames moves 4% of the
  // waiting amount.
  EXPECT_NEAR(player.xpToGain, 20.35, 0.01);

  // Three levels' worth arrive at once and come one a frame at most.
  player.xpToGain += 92 + 106 + 122;
  int levelUps = 0;
  // Levels that come close together count up in one pop-up rather than piling up; an old one may still
  // be fading away.
  std::size_t mostPopUps = 0;
  std::string shown;
  for (int frame = 0, last = player.level; frame < 400; ++frame, last = player.level) {
    Frame();
    EXPECT_LE(player.level - last, 1);
    levelUps += player.level - last;
    std::vector<std::string> popUps;
    world().ForEach<objXpPopUp>([&](objXpPopUp& popUp) {
      // Texts starting with "+" are left out, as are pop-ups already on their way out, so what
      // remains are the live level pop-ups.
      if (!popUp.leaving && !popUp.txt.starts_with("+")) popUps.push_back(popUp.txt);
    });
    mostPopUps = std::max(mostPopUps, popUps.size());
    // The text is remembered because the pop-up may be gone by the last frame. The player began
    // this run at level 2, so three level-ups end on 5.
    if (!popUps.empty()) shown = popUps.back();
  }
  EXPECT_EQ(levelUps, 3);
  EXPECT_EQ(mostPopUps, 1u);
  EXPECT_EQ(shown, Localize("uiLevel") + " 5");

  player.level = player.levelMax;
  const double before = player.xpToGain;
  GainXp(player, 50, true);
  // At the last level a gain is dropped, so whatever was still waiting stays the same, and the bar
  // is held full.
  EXPECT_EQ(player.xpToGain, before);
  Frame();
  EXPECT_EQ(player.xp, player.xpCap);
}

TEST_F(VitalsTest, ARunOfLevelsFlashesTheScreenOnce) {
  RoomData room{.name = "rmGame", .width = 1344, .height = 1344};
  TheRooms().Add(room);
  EnterRoom("rmGame");
  Ref<WorldControl> control = WorldControlCreate();
  objPlayer& player = Player(100, 100);
  // A boss's worth: a level a frame for a while. Flashed anew on each, the yellow never faded.
  player.xpToGain = 5000;
  int flashes = 0;
  for (int frame = 0; frame < 300; ++frame) {
    const double before = control->overlayAlpha;
    Frame();
    // A fading overlay only loses alpha, so a frame on which it rises counts as one new flash.
    flashes += control->overlayAlpha > before;
  }
  // Shows that the run really held many levels, without which a single flash would prove little.
  EXPECT_GT(player.level, 10);
  EXPECT_EQ(flashes, 1);
  EXPECT_EQ(control->overlayAlpha, 0);
}

// The rewards that were waiting to be shown outlive the death: a spirit orb used and gear paid for are
// still to come after the revive.
TEST_F(VitalsTest, DeathHidesThePlayerAndTheScreenRevivesItWithOneHeart) {
  objPlayer& player = Player(100, 100);
  player.hp = 0;
  Frame();
  // Cleared after the frame of the death, so the queue holds exactly the two rewards added next
  // and can be compared whole after the revive.
  RewardQueue().clear();
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  AddToQueue(RewardKind::ItemPopUp, ToId(Item::SlimePickaxe));
  const std::vector<RewardRecord> waiting = RewardQueue();
  EXPECT_FALSE(player.visible);
  EXPECT_EQ(world().Count(KindOf<objPlayerDeath>()), 1);
  EXPECT_EQ(ThePlayerWorld().deathCount, 1);

  // Dead, it neither walks nor dies again.
  Frame({InputEvent::Key('D', true)});
  Frame({InputEvent::Key('D', false)});
  EXPECT_EQ(player.x, 100);
  // With the two key frames this is 231 frames after the death, and the player is still hidden.
  // The revive comes within the next 12.
  Frames(229);
  EXPECT_FALSE(player.visible);
  // The health is still 0 through all these frames, yet the death is counted once.
  EXPECT_EQ(ThePlayerWorld().deathCount, 1);
  Frames(12);
  EXPECT_TRUE(player.visible);
  EXPECT_EQ(player.hp, 1);
  EXPECT_EQ(world().Count(KindOf<objPlayerDeath>()), 0);
  EXPECT_EQ(player.x, 100);
  EXPECT_EQ(RewardQueue(), waiting);
}

TEST_F(VitalsTest, NoDeathScreenOpensWhileARoomChangeIsUnderWay) {
  objPlayer& player = Player(100, 100);
  objTransition& change = Place<objTransition>(0, 0);
  player.hp = 0;
  Frame();
  EXPECT_EQ(world().Count(KindOf<objPlayerDeath>()), 0);
  EXPECT_EQ(ThePlayerWorld().deathCount, 0);
  // The death was put off rather than lost: with the transition gone, the next frame opens the
  // screen.
  DestroyInstance(change);
  Frame();
  EXPECT_EQ(world().Count(KindOf<objPlayerDeath>()), 1);
  EXPECT_EQ(ThePlayerWorld().deathCount, 1);
}

TEST_F(VitalsTest, ALoadNeverWakesDeadOrExhausted) {
  objPlayer& player = Player(100, 100);
  player.hp = 0;
  player.energy = 10;
  // The event is run directly, with no frame after it, so the values are read before any refill
  // can move them. An energy of 10 is brought to 6 with a refill set to 36, half the bar.
  world().RunUserEvent(player, 8);
  EXPECT_EQ(player.hp, 1);
  EXPECT_EQ(player.energy, 6);
  EXPECT_EQ(player.eat, 36);
}

// The player's one-off hints: said once, marked for the save, and not while another line is said.
TEST_F(VitalsTest, HintRemarksComeOnceAndWaitTheirTurn) {
  // Counts the open boxes that say the given line. Boxes being closed are skipped, and the stored
  // text carries a trailing space that the key's text lacks.
  const auto said = [&](const char* key) {
    int count = 0;
    world().ForEach<objText>(
        [&](objText& box) { count += !box.kill && box.dialogue[0] == Localize(key) + " "; });
    return count;
  };
  int lands = 1;
  ThePlayerWorld().landsOwned = [&] { return lands; };
  objPlayer& player = Player(100, 100);

  // The buy-land remark: 35 coins with the first land only, never in single-island mode.
  player.coins = 34;
  Frame();
  EXPECT_EQ(said("dialoguePlayer7"), 0);
  TheGame().gameMode = kModeSingleIsland;
  player.coins = 35;
  Frame();
  EXPECT_EQ(said("dialoguePlayer7"), 0);
  // Neither the coins nor the lands change here, so leaving single-island mode is what lets the
  // remark through.
  TheGame().gameMode = 0;
  Frame();
  EXPECT_EQ(said("dialoguePlayer7"), 1);
  EXPECT_TRUE(TheGame().hints[0]);
  EXPECT_TRUE(player.talking);

  // The first-menu remark waits while the player is still talking, then comes once.
  CloseSpeechBoxes();
  player.talking = true;
  player.SetAlarm(objPlayer::kFirstMenuHintAlarm, 1);
  Frames(2);
  EXPECT_EQ(said("dialoguePlayer0"), 0);
  // The alarm came due while the player was talking and was set again instead of being used up.
  EXPECT_GT(player.Alarm(objPlayer::kFirstMenuHintAlarm), 0);
  player.talking = false;
  Frames(objPlayer::kFirstMenuHintFrames);
  EXPECT_EQ(said("dialoguePlayer0"), 1);
  EXPECT_TRUE(TheGame().hints[1]);

  // Marked hints stay quiet, and a save carries the marks.
  CloseSpeechBoxes();
  player.talking = false;
  Frames(30);
  player.SetAlarm(objPlayer::kFirstMenuHintAlarm, 1);
  Frames(2);
  EXPECT_EQ(said("dialoguePlayer7") + said("dialoguePlayer0"), 0);
  // The first two marks are the buy-land and first-menu hints, in the order of hints[0] and
  // hints[1].
  EXPECT_EQ(GatherGlobalState().hints, (std::vector<double>{1, 1, 0, 0}));
  ResetGlobals();
  EXPECT_FALSE(TheGame().hints[0]);
}

TEST_F(VitalsTest, LowEnergyMakesThePlayerAskForFood) {
  objPlayer& player = Player(100, 100);
  player.energy = 14;
  int remarks = 0;
  // One cost need not bring the remark, so up to 40 are tried. They take at most about 0.4 from
  // 14, which keeps the bar low without running it dry.
  for (int i = 0; i < 40 && remarks == 0; ++i) {
    player.EnergyDmg(0.01);
    world().ForEach<objText>([&](objText&) { ++remarks; });
  }
  EXPECT_EQ(remarks, 1);
  EXPECT_TRUE(player.talking);

  // A full bar says nothing, however hard the player works.
  CloseSpeechBoxes();
  Frames(30);
  player.talking = false;
  player.energy = 72;
  for (int i = 0; i < 40; ++i) player.EnergyDmg(0.01);
  // Boxes from the first half may still be closing, so the check is that none is live rather than
  // that none exists.
  world().ForEach<objText>([&](objText& box) { EXPECT_TRUE(box.kill); });
}

// The pointer sits on (x, 100) in the room; the player stands with its box's middle at (100, 100).
class SelectionTest : public PlayerTest {
 protected:
  // The frame is part of the move: the selection read afterwards is the one worked out with the
  // pointer in its new place.
  void Point(double x) { Frame({InputEvent::MouseMove(x, 100)}); }
};

TEST_F(SelectionTest, WithinReachOnlyAndCreaturesBeforeObjects) {
  objPlayer& player = Player(96, 98);
  tstSelStone& near = Place<tstSelStone>(114, 94, 12);
  Point(120);
  // GetSelectionData(0) is the id of the selected instance, -4 when there is none, and
  // GetSelectionData(1) is the sort of thing selected.
  EXPECT_EQ(GetSelectionData(0), near.Id());
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelObject);
  Point(130);
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelNothing);
  EXPECT_EQ(GetSelectionData(0), -4);

  // A critter under the pointer needs the empty bottle; otherwise the stone behind it is taken.
  tstSelBeetle& beetle = Place<tstSelBeetle>(116, 96, 8);
  beetle.isBug = true;
  Point(120);
  // Both lie under the pointer, and without the bottle the creature is passed over.
  EXPECT_EQ(GetSelectionData(0), near.Id());
  player.toolbar = {ToId(Item::Bottle)};
  Point(120);
  EXPECT_EQ(GetSelectionData(0), beetle.Id());
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelCreature);

  // Held still, nothing is selected.
  ThePlayerWorld().holdsPlayer = [] { return true; };
  Point(120);
  EXPECT_EQ(GetSelectionData(0), -4);
}

TEST_F(SelectionTest, PadsProbeAlongTheAim) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  Player(96, 98);
  tstSelStone& stone = Place<tstSelStone>(96, 120, 8);
  // A second stone above the player shows that the pressed direction decides, not merely having
  // something near.
  Place<tstSelStone>(96, 60, 8);
  Frame({InputEvent::PadConnected(0, "pad"), InputEvent::PadButton(0, pad::kPadDown, true)});
  Frame();
  EXPECT_EQ(GetSelectionData(0), stone.Id());
  EXPECT_EQ(GetSelectionDistance(*LocalPlayer()), 28);
}

TEST_F(SelectionTest, APadNeverPicksTheBridgeUnderfootButAPointerDoes) {
  Player(96, 98);
  objBridge& bridge = Place<objBridge>(80, 80, 48);
  Point(110);
  EXPECT_EQ(GetSelectionData(0), bridge.Id());
  // A bridge is reported under the creature sort, although it is a structure.
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelCreature);
  GameOptions().inputMethod = InputMethod::Gamepad1;
  Frame({InputEvent::PadConnected(0, "pad"), InputEvent::PadButton(0, pad::kPadDown, true)});
  Frame();
  EXPECT_EQ(GetSelectionData(1), objPlayer::kSelNothing);
}

// The item's use function is given as a plain function pointer, which cannot capture, so the count
// has to live outside the test and be set to 0 at its start.
int usesSeen = 0;
bool CountUse(int) {
  ++usesSeen;
  return false;
}

TEST_F(SelectionTest, AttackingUsesTheHeldItemOncePerAttackPeriod) {
  auto registry = std::make_unique<ContentRegistry>();
  ItemCreate(*registry, {.index = ToId(Item::BasicPickaxe),
                         .onUse = ScriptRef<ItemUseFunction>{.game = &CountUse},
                         .damage = 3});
  // Worn gear is never in the grid; its category lets it be used.
  ItemEdit(*registry, ToId(Item::BasicPickaxe))->gearCategory = ToId(Gear::Pickaxe);
  SetGameContent(registry.get());
  ThePlayerWorld().registry = registry.get();
  usesSeen = 0;
  objPlayer& player = Player(96, 98);
  player.toolbar = {ToId(Item::BasicPickaxe)};
  Frame({InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_EQ(usesSeen, 1);
  EXPECT_EQ(player.dmg, 3);
  EXPECT_EQ(player.toolSwing, -112);
  // The button stays down throughout. Uses fall on the first frame and on the 27th after it, so
  // the attack period here is 27 frames.
  Frames(26);
  EXPECT_EQ(usesSeen, 1);
  Frame();
  EXPECT_EQ(usesSeen, 2);
  // The registry dies with this test, so the global pointer to it must not stay behind. The one in
  // ThePlayerWorld() is cleared by the fixture.
  SetGameContent(nullptr);
}

}  // namespace
