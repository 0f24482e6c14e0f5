#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "../objects/objects_fixture.h"
#include "content/item_ids.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "crafting/structures/objSignpost.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "objects/placed/parResource.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "player/selection.h"
#include "quests/puzzles/numbered.h"
#include "quests/puzzles/pillars.h"
#include "quests/puzzles/puzzle_state.h"
#include "quests/puzzles/tower_puzzles.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_load.h"
#include "save/load/game_run.h"
#include "save/load/game_save.h"
#include "ui/ui_manager.h"
#include "ui/ui_node.h"
#include "world/instance_registry.h"

namespace {

// Puzzles on the island of a new game, near the player's start. Every piece is kept awake: the test's
// camera does not follow, so culling would put pieces to sleep.
class Puzzles : public GameRun {
 protected:
  template <class T>
  T& Put(double x, double y) {
    T& made = *Create<T>(x, y).Get();
    made.antiCull = true;
    return made;
  }
  // Culled ones too: after a load nothing is kept awake.
  int Count(const char* kind) { return TrueInstanceNumber(FindKind(kind)); }
  template <class T>
  std::vector<T*> Listed() {
    std::vector<T*> out;
    for (GameObject* piece : PuzzlePieces(KindOf<T>())) out.push_back(dynamic_cast<T*>(piece));
    return out;
  }
  double Slot(PuzzleSlot slot) { return Puzzle(slot); }
  // A pillar's push and the end of its sinking.
  void Settle() { Frames(45); }
  LoadOutcome SaveAndContinue() {
    EXPECT_EQ(SaveGame(), SaveOutcome::Saved);
    EXPECT_TRUE(ContinueGame(TheGame().saveFile));
    Frames(2);
    return LastLoad().outcome;
  }
};

TEST_F(Puzzles, PushDownPillarsJudgeTheOrderOnlyOnceAllFourAreDown) {
  // Made in this order, the four carry the looks 2, 3, 4 and 1.
  std::vector<objPushDownPillar*> byLook(5);
  for (int i = 0; i < 4; ++i) {
    auto& pillar = Put<objPushDownPillar>(600 + 32 * i, 560);
    byLook[static_cast<std::size_t>(pillar.Look())] = &pillar;
  }
  for (int look = 1; look <= 4; ++look) ASSERT_TRUE(byLook[static_cast<std::size_t>(look)]) << look;
  for (const int look : {1, 2, 4}) byLook[static_cast<std::size_t>(look)]->OnUse();
  Settle();
  EXPECT_EQ(Slot(PuzzleSlot::PushDownPillars), 2);
  EXPECT_FALSE(byLook[1]->RestingUp());
  byLook[3]->OnUse();
  Settle();
  Settle();
  // The fourth went down out of order: all rise again and the count starts over.
  EXPECT_EQ(Slot(PuzzleSlot::PushDownPillars), 0);
  for (int look = 1; look <= 4; ++look) EXPECT_TRUE(byLook[static_cast<std::size_t>(look)]->RestingUp());
  EXPECT_EQ(Count("objTreasureChest"), 0);

  // All four pushed in the same frame, in order: they end together, and only the first ending pays.
  for (int look = 1; look <= 4; ++look) byLook[static_cast<std::size_t>(look)]->OnUse();
  Settle();
  EXPECT_EQ(Slot(PuzzleSlot::PushDownPillars), 4);
  EXPECT_EQ(Count("objTreasureChest"), 1);
  for (int look = 1; look <= 4; ++look) EXPECT_TRUE(byLook[static_cast<std::size_t>(look)]->solved);

  // They stay down and solved through a save.
  ASSERT_EQ(SaveAndContinue(), LoadOutcome::Loaded) << LastLoad().error;
  EXPECT_EQ(Slot(PuzzleSlot::PushDownPillars), 4);
  int down = 0;
  for (const auto* pillar : Listed<objPushDownPillar>()) down += pillar->solved && !pillar->RestingUp();
  EXPECT_EQ(down, 4);
}

TEST_F(Puzzles, TheMushroomRingCountsOnlyTheRightStrikesAndResetsWhenAllAreLitForNothing) {
  std::vector<objMushroom*> ring;
  for (int i = 0; i < 6; ++i) ring.push_back(&Put<objMushroom>(560 + 16 * i, 600));
  // By their colour index: the first six made take 1, 2, 3, 4, 5 and 0.
  std::vector<objMushroom*> colour(6);
  for (objMushroom* mushroom : ring) colour[static_cast<std::size_t>(mushroom->colorIndex)] = mushroom;
  for (const objMushroom* mushroom : colour) ASSERT_TRUE(mushroom);
  const auto strike = [&](int index) { colour[static_cast<std::size_t>(index)]->OnHit(); };

  // Red, then a wrong yellow that only lights, then orange; yellow again counts at its turn.
  for (const int index : {0, 1, 4, 1, 5, 3}) strike(index);
  EXPECT_EQ(Slot(PuzzleSlot::MushroomRing), 5);
  EXPECT_EQ(Count("objTreasureChest"), 0);
  strike(2);
  EXPECT_EQ(Slot(PuzzleSlot::MushroomRing), 6);
  EXPECT_EQ(Count("objTreasureChest"), 1);
  Frames(2);
  EXPECT_EQ(Count("objMushroom"), 0);
}

TEST_F(Puzzles, AllMushroomsLitWithoutTheOrderUnlightTheRing) {
  std::vector<objMushroom*> ring;
  for (int i = 0; i < 6; ++i) ring.push_back(&Put<objMushroom>(560 + 16 * i, 600));
  // In the order they were made: colours 1, 2, 3, 4, 5, 0; red is wanted first, so only the last counts.
  for (objMushroom* mushroom : ring) mushroom->OnHit();
  EXPECT_EQ(Slot(PuzzleSlot::MushroomRing), 0);
  for (const objMushroom* mushroom : ring) EXPECT_FALSE(mushroom->effectActive);
}

// A rainbow whose ring has lost mushrooms places the missing ones close to itself, within 96 pixels on
// both axes, on free ground, and numbers the whole ring's colours again from 0.
TEST_F(Puzzles, ARainbowMakesItsRingWholeAroundItself) {
  Put<objMushroom>(560, 600);
  Put<objMushroom>(576, 600);
  auto& rainbow = Put<objRainbow>(600, 560);
  Frames(2);
  const std::vector<objMushroom*> ring = Listed<objMushroom>();
  ASSERT_EQ(ring.size(), 6u);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(ring[i]->colorIndex, static_cast<int>(i));
    if (i < 2) continue;
    EXPECT_LE(std::abs(ring[i]->x - rainbow.x), 96) << i;
    EXPECT_LE(std::abs(ring[i]->y - rainbow.y), 96) << i;
  }
}

// The consoles leave a short ring as the land has it: nothing is added and the colours stay as made.
TEST_F(Puzzles, OnAConsoleARainbowLeavesItsRingAsItIs) {
  const Platform before = GameInput().platform;
  for (const Platform console : {Platform::Ps4, Platform::XboxOne, Platform::Switch}) {
    GameInput().platform = console;
    Put<objMushroom>(560, 600);
    Put<objMushroom>(576, 600);
    auto& rainbow = Put<objRainbow>(600, 560);
    Frames(2);
    const std::vector<objMushroom*> ring = Listed<objMushroom>();
    ASSERT_EQ(ring.size(), 2u) << PlatformName(console);
    EXPECT_EQ(ring[0]->colorIndex, 1) << PlatformName(console);
    EXPECT_EQ(ring[1]->colorIndex, 2) << PlatformName(console);
    for (objMushroom* mushroom : ring) DestroyInstance(*mushroom, false);
    DestroyInstance(rainbow, false);
    Frames(1);
  }
  GameInput().platform = before;
}

TEST_F(Puzzles, TheBellsWantTheirTuneAndPayOnce) {
  std::vector<objBell*> bells(4);
  for (int i = 0; i < 3; ++i) {
    auto& bell = Put<objBell>(560 + 40 * i, 640);
    bells[static_cast<std::size_t>(bell.pitch)] = &bell;
  }
  const auto ring = [&](std::initializer_list<int> notes) {
    for (const int note : notes) bells[static_cast<std::size_t>(note)]->OnUse();
  };
  // After 3 and 1 the tune wants 2: the second 3 sets the count to 0 and is no first note of a new try.
  ring({3, 1, 3});
  EXPECT_EQ(Slot(PuzzleSlot::Bells), 0);
  ring({3, 1, 2, 3, 2, 2, 1, 2, 3, 2});
  EXPECT_EQ(Slot(PuzzleSlot::Bells), 10);
  ring({1});
  EXPECT_EQ(Slot(PuzzleSlot::Bells), 12);
  EXPECT_EQ(Count("objTreasureChest"), 1);
  ring({3, 1, 2, 3, 2, 2, 1, 2, 3, 2, 1});
  EXPECT_EQ(Count("objTreasureChest"), 1);
}

// Skull braziers count in the order they were made, up to the first cold one; the four lit pay one
// chest at the land's centre. A blow of the demon pickaxe sets a bowl burning, and the next tick lights
// it, the temple's braziers as well as the skulls.
TEST_F(Puzzles, BraziersLightByFireCountInOrderAndPayOnce) {
  std::vector<objSkullBrazier*> skulls;
  for (int i = 0; i < 4; ++i) skulls.push_back(&Put<objSkullBrazier>(440 + 32 * i, 440));
  for (const int i : {1, 2, 3}) skulls[static_cast<std::size_t>(i)]->OnUse();
  EXPECT_EQ(Slot(PuzzleSlot::SkullBraziers), 0);
  EXPECT_EQ(Count("objTreasureChest"), 0);

  const DemonPickaxeInHand demon;
  SetProgressSource(&demon);
  skulls[0]->OnHit();
  auto& temple = Put<objFireTempleBrazier>(560, 560);
  temple.OnHit();
  SetProgressSource(nullptr);
  EXPECT_FALSE(skulls[0]->solved);
  Frames(21);
  EXPECT_TRUE(skulls[0]->solved);
  EXPECT_TRUE(temple.solved);
  EXPECT_EQ(Slot(PuzzleSlot::SkullBraziers), 4);
  ASSERT_EQ(Count("objTreasureChest"), 1);
  const Instance* chest = TheWorld().Nth(FindKind("objTreasureChest"), 0);
  EXPECT_EQ(chest->xstart, 480);
  EXPECT_EQ(chest->ystart, 480);
  // Still burning, they light again at every tick; the puzzle does not pay twice.
  Frames(60);
  EXPECT_EQ(Count("objTreasureChest"), 1);
}

// The temple's six runes as its layout orders them: pushed as they stand only two count, and all six
// down rise again with the count back at 1; pushed 1 to 5 with the blank one among them, they pay three
// small chests, and every later visit finds them sunk for good.
TEST_F(Puzzles, TheTempleRunesWantOneToFiveAndStaySunkOnceSolved) {
  ASSERT_TRUE(EnterRoom("rmFireTemple"));
  Frames(2);
  std::vector<objRunicPillar*> byOrder(6);
  for (objRunicPillar* pillar : Listed<objRunicPillar>()) {
    pillar->antiCull = true;
    byOrder.at(static_cast<std::size_t>(pillar->order)) = pillar;
  }
  for (const objRunicPillar* pillar : byOrder) ASSERT_TRUE(pillar);
  const auto push = [&](std::initializer_list<int> orders) {
    for (const int order : orders) byOrder[static_cast<std::size_t>(order)]->OnUse();
  };
  push({2, 3, 1, 5, 4, 0});
  EXPECT_EQ(Slot(PuzzleSlot::TempleRunes), 2);
  Settle();
  Settle();
  EXPECT_EQ(Slot(PuzzleSlot::TempleRunes), 1);
  for (const objRunicPillar* pillar : byOrder) EXPECT_TRUE(pillar->RestingUp());

  // The temple's own small chests stand about it; the solve adds three more.
  const auto smallChests = [] {
    std::vector<std::pair<double, double>> chests;
    TheWorld().ForEach<objTreasureChestSmall>(
        [&](const objTreasureChestSmall& chest) { chests.emplace_back(chest.xstart, chest.ystart); });
    std::sort(chests.begin(), chests.end());
    return chests;
  };
  const auto before = smallChests();
  push({1, 2, 0, 3, 4, 5});
  Settle();
  EXPECT_EQ(Slot(PuzzleSlot::TempleRunes), kTempleRunesSolved);
  std::vector<std::pair<double, double>> added;
  std::ranges::set_difference(smallChests(), before, std::back_inserter(added));
  EXPECT_EQ(added, (std::vector<std::pair<double, double>>{{1272, 1024}, {1312, 1024}, {1352, 1024}}));

  ASSERT_TRUE(EnterRoom("rmFireTemple"));
  Frames(2);
  for (const objRunicPillar* pillar : Listed<objRunicPillar>()) {
    EXPECT_FALSE(pillar->usable);
    EXPECT_DOUBLE_EQ(pillar->imageIndex, pillar->ImageNumber() - 1);
  }
}

TEST_F(Puzzles, SlotsTravelWithTheSaveAndAHalfStruckRingDoesNot) {
  TheGame().puzzle = {4, 2, 3, 7, 12, kTempleRunesSolved, 1};
  ASSERT_EQ(SaveAndContinue(), LoadOutcome::Loaded) << LastLoad().error;
  const std::array<double, 7> expected{4, 2, 0, 7, 12, kTempleRunesSolved, 1};
  EXPECT_EQ(TheGame().puzzle, expected);
}

TEST_F(Puzzles, LightsOutTurnsTheNeighboursThatExistAndAFullIslandBoardPays) {
  // A 4 by 4 board 48 px apart on the land whose centre is (480, 480).
  std::vector<objVolcanoPushDownPillar*> board;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column)
      board.push_back(&Put<objVolcanoPushDownPillar>(400 + 48 * column, 400 + 48 * row));
  }
  const auto at = [&](int column, int row) { return board[static_cast<std::size_t>(row * 4 + column)]; };
  // A corner turns itself and its two neighbours only.
  at(0, 0)->OnUse();
  Settle();
  int down = 0;
  for (const objVolcanoPushDownPillar* pillar : board) down += pillar->down ? 1 : 0;
  EXPECT_EQ(down, 3);
  EXPECT_TRUE(at(1, 0)->down && at(0, 1)->down);
  // Pushing it again puts all three back up.
  at(0, 0)->OnUse();
  Settle();
  for (const objVolcanoPushDownPillar* pillar : board) EXPECT_FALSE(pillar->down);

  // All but one down; the last sinks on its own.
  for (objVolcanoPushDownPillar* pillar : board) {
    if (pillar != at(3, 3)) pillar->StartDown();
  }
  at(3, 3)->Toggle();
  Settle();
  EXPECT_EQ(Count("objTreasureChest"), 1);
  EXPECT_EQ(Count("objTreasureChestSmall"), 4);
  for (const objVolcanoPushDownPillar* pillar : board) EXPECT_TRUE(pillar->solved);
  const Instance* chest = TheWorld().Nth(FindKind("objTreasureChest"), 0);
  EXPECT_EQ(chest->xstart, 480);
  EXPECT_EQ(chest->ystart, 480);

  ASSERT_EQ(SaveAndContinue(), LoadOutcome::Loaded) << LastLoad().error;
  int kept = 0;
  for (const auto* pillar : Listed<objVolcanoPushDownPillar>()) kept += pillar->down && pillar->solved;
  EXPECT_EQ(kept, 16);
}

TEST_F(Puzzles, TheRingsChestOverItsRuneHintIsWhatThePlayerAimsAt) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  objPlayer& player = *LocalPlayer();
  player.canMove = true;
  const double atX = player.x + 20;
  const double atY = player.y;
  player.hitScanX = atX + 40;
  player.hitScanY = atY;
  objRunicHint& hint = Put<objRunicHint>(atX, atY);
  SelectTarget(player);
  ASSERT_EQ(player.selectionData[0], hint.Id()) << "alone, the hint is aimed at";
  objTreasureChest& chest = Put<objTreasureChest>(atX, atY);
  chest.grounded = true;
  SelectTarget(player);
  EXPECT_EQ(player.selectionData[0], chest.Id());
}

TEST_F(Puzzles, IslandSocketsWantTheirGemsAndGiveBackWhatIsWrong) {
  std::vector<objGemSocketPillar*> sockets;
  for (int i = 0; i < 4; ++i) sockets.push_back(&Put<objGemSocketPillar>(560 + 40 * i, 520));
  Frames(2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sockets[static_cast<std::size_t>(i)]->solveableItem, SocketGem(i));
  sockets[0]->socket = ToId(Item::Ruby);
  sockets[1]->socket = ToId(Item::Emerald);
  sockets[2]->socket = ToId(Item::Topaz);
  sockets[3]->socket = ToId(Item::Wood);
  Frames(2);
  EXPECT_EQ(Count("objTreasureChest"), 0);
  // Using the pillar with the wrong item gives it back: it falls in front of the pillar.
  sockets[3]->OnUse();
  EXPECT_EQ(sockets[3]->socket, kNoItem);
  bool landed = false;
  TheWorld().ForEach<parResource>([&](parResource& item) {
    const double below = item.targetY - sockets[3]->y;
    landed = landed || (item.item == Item::Wood && below >= 0 && below <= 16 &&
                        std::abs(item.targetX - sockets[3]->x) <= 16);
  });
  EXPECT_TRUE(landed);
  sockets[3]->socket = ToId(Item::Amethyst);
  Frames(2);
  EXPECT_EQ(Count("objTreasureChest"), 1);
  for (const objGemSocketPillar* socket : sockets) EXPECT_TRUE(socket->solved && !socket->usable);
}

// The graveyard tower keeps only what stands in its four cups. A wrong item taken back empties its
// cup for good; with the four right items the tower pays its seal chest and four small chests, and it
// pays them again on every visit while the cups stay filled.
TEST_F(Puzzles, TheGraveyardTowerRemembersItsCupsAndSolvesOnEveryVisit) {
  // The way in saves the game (from the tower, the way out's quick save), and the tower reads the cups
  // back from the save.
  const auto enter = [&] {
    EXPECT_EQ(CurrentRoomName() == "rmGame" ? SaveGame() : SaveGameOptions(), SaveOutcome::Saved);
    EXPECT_TRUE(EnterRoom("rmGraveyardSpaceTower"));
    Frames(3);
    std::vector<objGemSocketPillar*> byNumber(4);
    for (objGemSocketPillar* pillar : Listed<objGemSocketPillar>()) {
      pillar->antiCull = true;
      byNumber.at(static_cast<std::size_t>(pillar->number)) = pillar;
    }
    return byNumber;
  };
  auto& cups = TheGame().skullGalaxySocket;
  cups = {ToId(Item::BottledWater), ToId(Item::Key), ToId(Item::Paper), ToId(Item::Wood)};
  std::vector<objGemSocketPillar*> pillars = enter();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pillars[static_cast<std::size_t>(i)]->socket, cups[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Count("objTreasureChest"), 0);
  pillars[3]->OnUse();
  EXPECT_EQ(cups[3], kNoItem);
  EXPECT_EQ(pillars[3]->socket, kNoItem);

  cups[3] = ToId(Item::Fish);
  pillars = enter();
  const auto paid = [&] {
    ASSERT_EQ(Count("objTreasureChest"), 1);
    const auto* seal = dynamic_cast<const objTreasureChest*>(TheWorld().Nth(FindKind("objTreasureChest"), 0));
    EXPECT_EQ(seal->setReward, ToId(Item::SealSix));
    EXPECT_EQ(seal->xstart, 368);
    EXPECT_EQ(seal->ystart, 376);
    EXPECT_EQ(Count("objTreasureChestSmall"), 4);
  };
  paid();
  for (const objGemSocketPillar* pillar : pillars) EXPECT_TRUE(pillar->solved && !pillar->usable);
  enter();
  paid();
}

TEST_F(Puzzles, TerminalsWrapTheirPicturesAndPayWhenAllShowTheRightOne) {
  auto& first = Put<objComputerTerminal>(560, 520);
  auto& second = Put<objComputerTerminal>(620, 520);
  first.correctIndex = 1;
  second.correctIndex = 0;
  const int pictures = first.ImageNumber();
  ASSERT_GE(pictures, 5);
  for (int i = 0; i < pictures; ++i) second.OnUse();
  // Round the whole screen and back to picture 0; with the first still wrong nothing pays.
  EXPECT_EQ(second.imageIndex, 0);
  EXPECT_EQ(Count("objTreasureChest"), 0);
  first.OnUse();
  EXPECT_EQ(Count("objTreasureChest"), 1);
  EXPECT_EQ(Count("objTreasureChestSmall"), 4);
  EXPECT_FALSE(first.usable || second.usable);
  first.OnUse();
  EXPECT_EQ(first.imageIndex, 1);
}

TEST_F(Puzzles, APlacedSignIsWrittenOnceAndKeepsItsText) {
  auto& sign = Put<objSignpost>(640, 640);
  sign.placed = true;
  sign.OnUse();
  ASSERT_EQ(Count("uiSignpostPrompt"), 1);
  auto* prompt = dynamic_cast<uiSignpostPrompt*>(TheWorld().Nth(FindKind("uiSignpostPrompt"), 0));
  ASSERT_TRUE(prompt);
  for (uiNode* node : prompt->LiveNodes()) {
    if (node->name != "textbox") continue;
    node->str = "Berries this way";
    UIFireManagerEvent(prompt, "pressEnter", node);
  }
  Frames(30);
  EXPECT_EQ(sign.msg, "Berries this way");
  EXPECT_EQ(Count("uiSignpostPrompt"), 0);
  // A preset sign takes no damage; the player's own does.
  auto& preset = Put<objSignpost>(680, 640);
  preset.msgID = "signpost2";
  Frames(1);
  EXPECT_FALSE(preset.msg.empty());
  preset.OnHit();
  Frames(1);
  EXPECT_EQ(preset.hp, preset.hpMax);

  ASSERT_EQ(SaveAndContinue(), LoadOutcome::Loaded) << LastLoad().error;
  int written = 0;
  for (const objSignpost* back : Listed<objSignpost>())
    written += back->placed && back->msg == "Berries this way";
  EXPECT_EQ(written, 1);
}

}  // namespace
