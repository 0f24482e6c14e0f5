#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "engine/io/compress.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "game_run.h"
#include "inventory/droids.h"
#include "inventory/inventory.h"
#include "inventory/stores/objVault.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parStructure.h"
#include "player/objPlayer.h"
#include "save/load/game_load.h"
#include "save/save_files.h"
#include "world/instance_registry.h"

namespace {

// An old 2.13 save of the main island: a furnace with a droid at work in it, a vault whose second slot
// kept its columns swapped, a rock, a flower, soil and a dig spot, the goblin at quest index 2, two
// bosses (the slime king came at 3 deaths, the skeleton king at 7, of the 8 the document has), a droid,
// berries on the ground and a bridge.
std::vector<std::uint8_t> OldSave() {
  std::ifstream file(TILLWICK_SOURCE_DIR "/tests/save/fixtures/old_save_2_13.json");
  std::stringstream text;
  text << file.rdbuf();
  const std::string json = text.str();
  return ZlibCompress(std::vector<std::uint8_t>(json.begin(), json.end()));
}

// Asleep or awake: what culling has put aside counts too.
int Count(const char* kind) { return TrueInstanceNumber(FindKind(kind)); }
Instance* First(const char* kind) { return TrueInstanceFind(FindKind(kind), 0); }

using LegacyGame = GameRun;

TEST_F(LegacyGame, AnOldSaveBecomesTheRunningGameAndIsWrittenAsAChunkedSave) {
  ASSERT_TRUE(FileWriteBytes(OldSaveFilePath(3), OldSave()));
  ASSERT_TRUE(ContinueGame(3));
  Frames(3);
  ASSERT_EQ(LastLoad().outcome, LoadOutcome::Loaded) << LastLoad().error;

  const auto check = [&](const char* when) {
    EXPECT_EQ(ItemCount(ToId(Item::Stone), false), 7) << when;
    EXPECT_EQ(Count("objRock"), 1) << when;
    EXPECT_EQ(Count("objFlower"), 1) << when;
    EXPECT_EQ(Count("objDigSpot"), 1) << when;
    EXPECT_EQ(Count("objBridge"), 1) << when;
    EXPECT_EQ(Count("objDroid"), 0) << when;
    // The boss that had used its five attempts stays away; the other is back.
    EXPECT_EQ(Count("objSlimeKing"), 0) << when;
    EXPECT_EQ(Count("objSkeletonKing"), 1) << when;
    EXPECT_EQ(ThePlayerWorld().deathCount, 0) << when;
    const auto* vault = dynamic_cast<objVault*>(First("objVault"));
    ASSERT_NE(vault, nullptr) << when;
    EXPECT_EQ(vault->slot[1].item, ToId(Item::Coal)) << when;
    EXPECT_EQ(vault->slot[1].count, 500) << when;
    // The droid at work keeps its place, and counts among the droids the player owns.
    const auto* furnace = dynamic_cast<parStructure*>(First("objFurnace"));
    ASSERT_NE(furnace, nullptr) << when;
    EXPECT_EQ(furnace->assignedDroid, 12) << when;
    EXPECT_EQ(furnace->droidEfficiency, 1) << when;
    EXPECT_EQ(AssignedDroids(), 1) << when;
    const auto* goblin = dynamic_cast<parNPC*>(First("objGoblin"));
    ASSERT_NE(goblin, nullptr) << when;
    EXPECT_EQ(goblin->quest, "funny") << when;
    EXPECT_EQ(goblin->state, "talk") << when;
  };
  check("after the migration");
  // The boss is counted from the migrated game's death count: its attempts are the game's full five.
  Instance* king = First("objSkeletonKing");
  ASSERT_NE(king, nullptr);
  EXPECT_EQ(FindField(*king, "deaths").GetNumber().value_or(-1), 0);
  ASSERT_TRUE(FileExists(MainFilePath(3)));
  EXPECT_TRUE(FileExists(OldSaveFilePath(3))) << "the old file stays where it is on desktop systems";

  // The next start reads the chunked save, not the old file.
  ASSERT_TRUE(FileWriteBytes(OldSaveFilePath(3), std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_TRUE(ContinueGame(3));
  Frames(3);
  ASSERT_EQ(LastLoad().outcome, LoadOutcome::Loaded) << LastLoad().error;
  check("after loading the written save");
}

TEST_F(LegacyGame, AnOldSaveThatDoesNotDecodeIsRefusedAndLeftAsItIs) {
  const std::vector<std::uint8_t> damaged{'x', 'y', 'z'};
  ASSERT_TRUE(FileWriteBytes(OldSaveFilePath(4), damaged));
  ASSERT_TRUE(ContinueGame(4));
  Frames(3);
  EXPECT_EQ(LastLoad().outcome, LoadOutcome::Refused);
  EXPECT_FALSE(FileExists(MainFilePath(4)));
  EXPECT_EQ(*FileReadBytes(OldSaveFilePath(4)), damaged);
}

}  // namespace
