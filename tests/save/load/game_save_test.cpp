#include "save/load/game_save.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "content/content_registry.h"
#include "content/cosmetic.h"
#include "content/enemy.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting/machines/objSlotMachine.h"
#include "crafting/museum/museum_state.h"
#include "crafting/museum/objMuseum.h"
#include "crafting/museum/objSocketMenu.h"
#include "crafting/pinned_recipe.h"
#include "crafting/station.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/save_select.h"
#include "game_run.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/stores/objVault.h"
#include "mods/mod_control.h"
#include "mods/mod_data.h"
#include "mods/mod_events.h"
#include "mods/mod_scope.h"
#include "mods/objModEnemy.h"
#include "mods/objModStructure.h"
#include "objects/placed/parResource.h"
#include "objects/solid_grid.h"
#include "platform/account.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "quests/npcs/npc_records.h"
#include "save/character_chunk.h"
#include "save/load/game_load.h"
#include "save/load/save_check.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "save/save_slots.h"
#include "ui/draw_message.h"
#include "world/game_world.h"
#include "world/time_control.h"
#include "world/world_control.h"
#include "world/zone_travel.h"

namespace {

// The records of a slot as text: GLOB without its clock time, CHAR, and the island's DATA.
struct SlotRecords {
  std::string global;
  std::string character;
  std::string zone;
  friend bool operator==(const SlotRecords&, const SlotRecords&) = default;
};

SlotRecords ReadSlot(int slot) {
  SlotRecords records;
  const ContentRegistry& content = *GameContent();
  auto main = SaveContainer::Load(*FileReadBytes(MainFilePath(slot)), content);
  auto zone = SaveContainer::Load(*FileReadBytes(*ZoneFilePath(slot, kMainZoneSaveId)), content);
  EXPECT_TRUE(main && zone);
  if (!main || !zone) return records;
  records.global = Dump(*main->Find("GLOB")->Parse(), "Timestamp");
  records.character = Dump(*main->Find("CHAR")->Parse());
  records.zone = Dump(*zone->Find("DATA")->Parse());
  return records;
}

TimeControl& Clock() { return *dynamic_cast<TimeControl*>(TheWorld().Nth(KindOf<TimeControl>(), 0)); }

class GameSave : public GameRun {
 protected:
  // Enters the slot as the continue button does: the room restarts at the end of the frame and loads.
  LoadOutcome Continue(int slot) {
    EXPECT_TRUE(ContinueGame(slot));
    Frames(1);
    return LastLoad().outcome;
  }
  std::vector<std::uint8_t> Bytes(const std::string& path) {
    auto bytes = FileReadBytes(path);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
  }
};

TEST_F(GameSave, ASavedWorldComesBackWholeAndSavesTheSameRecords) {
  objPlayer& player = *LocalPlayer();
  const int slot = TheGame().saveFile;
  GainItem(ToId(Item::Stone), 7);
  GainItem(ToId(Item::Wood), 3);
  player.coins = 55;
  player.level = 3;
  player.skills = 2;
  player.hp = 2;
  ThePlayerWorld().deathCount = 2;
  TheGame().hints[1] = true;
  Skills().unlocked[0] = SkillState::Learned;
  Skills().learnedSkills = 1;
  TheGameWorld().terrain.lands.owned.Set(2, 3, true);
  Clock().timer = 500;
  Clock().lightState = 2;
  auto& furnace = *Create<objFurnace>(700, 560);
  furnace.crafting = {ToId(Item::IronIngot), 3};
  furnace.craftingTimer = 40;
  // The price of everything made by a furnace object follows the furnaces standing.
  for (int structure = 0; structure < kGameStructures; ++structure) {
    StructureRecord* record = StructureEdit(*GameContent(), structure);
    if (record && record->object == "objFurnace") record->scaling = 1.15;
  }
  PinRecipe(ToId(Item::IronIngot), "item");
  auto& ground = *Create<parResource>(640, 700);
  ground.item = Item::Stone;
  ground.stack = 4;
  const int objects = TheWorld().Count(FindKind("parObject"));
  const std::size_t terrainCells = TheGameWorld().terrain.Floor(Biome::Grass).Width();

  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const SlotRecords saved = ReadSlot(slot);
  // What changes after the save is not kept.
  GainItem(ToId(Item::Stone), 100);
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;

  objPlayer& back = *LocalPlayer();
  EXPECT_NE(&back, &player);
  EXPECT_EQ(ItemCount(ToId(Item::Stone), false), 7);
  EXPECT_EQ(ItemCount(ToId(Item::Wood), false), 3);
  EXPECT_EQ(back.coins, 55);
  EXPECT_EQ(back.level, 3);
  EXPECT_EQ(back.skills, 2);
  EXPECT_EQ(back.hp, 2);
  EXPECT_TRUE(TheGame().hints[1]) << "a hint once given is not given again";
  EXPECT_FALSE(TheGame().hints[0]);
  EXPECT_EQ(ThePlayerWorld().deathCount, 2);
  EXPECT_EQ(Skills().unlocked[0], SkillState::Learned);
  EXPECT_TRUE(TheGameWorld().terrain.lands.HasIsland(2, 3));
  EXPECT_TRUE(TheGameWorld().terrain.lands.HasIsland(kStartLandColumn, kStartLandRow));
  EXPECT_EQ(Clock().timer, 500);
  EXPECT_EQ(Clock().lightState, 2);
  EXPECT_EQ(TheWorld().Count(FindKind("parObject")), objects);
  EXPECT_EQ(TheGameWorld().terrain.Floor(Biome::Grass).Width(), static_cast<int>(terrainCells));
  const auto* station = dynamic_cast<objFurnace*>(TheWorld().Nth(KindOf<objFurnace>(), 0));
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->x, 700);
  EXPECT_EQ(station->crafting, (std::array<int, 2>{ToId(Item::IronIngot), 3}));
  EXPECT_EQ(station->craftingTimer, 40);
  // It stands in the solid grid again, where building and spawning look.
  EXPECT_EQ(WorldSolidGrid().Get(station->solidX1, station->solidY1), station->Id());
  EXPECT_LT(station->solidX1, station->solidX2);
  const auto* item = dynamic_cast<parResource*>(TheWorld().Nth(KindOf<parResource>(), 0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->item, Item::Stone);
  EXPECT_EQ(item->stack, 4);
  EXPECT_TRUE(IsPinned(ToId(Item::IronIngot), "item"));
  EXPECT_EQ(TheWorld().Count(FindKind("uiPinnedRecipe")), 1);

  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const SlotRecords again = ReadSlot(slot);
  EXPECT_EQ(again.global, saved.global);
  EXPECT_EQ(again.character, saved.character);
  EXPECT_EQ(again.zone, saved.zone);
}

TEST_F(GameSave, TheMuseumsBundlesComeBackWithTheGame) {
  const int slot = TheGame().saveFile;
  TheMuseum()[4][1] = 3;
  TheMuseum()[2][0] = 50;
  TheMuseum()[2][kMuseumCompleteRow] = 1;
  TheMuseum()[7][kMuseumCollectedRow] = 1;
  const MuseumGrid saved = TheMuseum();
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  ResetMuseum();
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  EXPECT_EQ(TheMuseum(), saved);
  ResetMuseum();
}

TEST_F(GameSave, EveryKindOfTheIslandComesBack) {
  // One of each kind that a zone file holds, the game's own (not the kinds tests make for themselves).
  std::vector<KindId> kinds;
  for (const KindInfo& info : Kinds()) {
    const KindId kind = FindKind(info.name);
    const bool listed = DescendsFrom(kind, FindKind("parObject")) ||
                        DescendsFrom(kind, FindKind("parHerb")) ||
                        DescendsFrom(kind, FindKind("parEntity")) || kind == FindKind("parResource");
    // The players are never part of the island's file: the partner's avatar comes with the session.
    // Droids are made again from the droid list, never from the zone; the shared chest lives only as
    // long as its session.
    const bool player = info.name == "objPlayer" || info.name == "objClientPlayer";
    if (listed && info.make && !info.name.starts_with("tst") && !player && info.name != "objDroid" &&
        info.name != "objTrader2")
      kinds.push_back(kind);
  }
  ASSERT_GE(kinds.size(), 30u);
  int hive = -1;
  {
    ModCallScope running("KaiBees");
    hive = StructureCreate(*GameContent(), {.name = "Hive", .sprite = "sprEmpty"});
  }
  // Far enough apart that nothing stands on anything else: a building placed over a plant clears it.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    Instance* made = TheWorld().Create(kinds[i], 300 + 96 * (i % 8), 300 + 96 * static_cast<double>(i / 8));
    if (auto* ground = dynamic_cast<parResource*>(made)) ground->item = Item::Wood;
    // A mod's NPC and structure are kept as the NPC and the structure they stand for.
    if (auto* modNpc = dynamic_cast<objModNPC*>(made)) modNpc->npc = 0;
    if (auto* modStructure = dynamic_cast<objModStructure*>(made)) modStructure->structure = hive;
  }
  // Each kind by itself, parents apart from their children.
  const auto census = [] {
    std::map<std::string, int> counts;
    TheWorld().ForEachInstance([&](Instance& instance) { ++counts[std::string(instance.KindName())]; });
    return counts;
  };
  const std::map<std::string, int> before = census();

  const int slot = TheGame().saveFile;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const SlotRecords saved = ReadSlot(slot);
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  std::map<std::string, int> after = census();
  for (const KindId kind : kinds) {
    const std::string name(KindName(kind));
    EXPECT_EQ(after[name], before.at(name)) << name;
  }
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  EXPECT_EQ(ReadSlot(slot).zone, saved.zone);
}

TEST_F(GameSave, TheSlotStillLoadsAfterAFailureAtAnyFileOperationOfASave) {
  const int slot = TheGame().saveFile;
  const std::pair<const char*, SaveOutcome (*)()> saves[] = {{"full save", SaveGame},
                                                             {"quick save", SaveGameOptions}};
  for (const auto& [what, save] : saves) {
    LocalPlayer()->coins = 10;
    ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
    const SlotRecords kept = ReadSlot(slot);
    SetStagedWriteFault(1 << 30);
    LocalPlayer()->coins = 11;
    ASSERT_EQ(save(), SaveOutcome::Saved) << what;
    const int operations = StagedWriteOperations();
    // Each file staged, kept and moved: two for the full save, the main file alone for the quick one.
    ASSERT_GE(operations, 3) << what;
    SetStagedWriteFault(0);
    LocalPlayer()->coins = 10;
    ASSERT_EQ(SaveGame(), SaveOutcome::Saved);

    for (int failAt = 1; failAt <= operations; ++failAt) {
      SCOPED_TRACE(Format("the {} failing at file operation {}", what, failAt));
      LocalPlayer()->coins = 100 + failAt;
      GainItem(ToId(Item::Stone), 1);
      SetStagedWriteFault(failAt);
      EXPECT_EQ(save(), SaveOutcome::Failed);
      SetStagedWriteFault(0);
      // The player hears that the game was not kept.
      const auto* notice = dynamic_cast<objDrawMessage*>(TheWorld().Nth(KindOf<objDrawMessage>(), 0));
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->msg, Localize("saveFailed"));
      DestroyInstance(*const_cast<objDrawMessage*>(notice));
      EXPECT_EQ(ReadSlot(slot), kept);
      // Nothing half-written is left beside the slot's files.
      EXPECT_EQ(*DirectoryList(SlotFolder(slot)), (std::vector<std::string>{"Data.cin", "Zones/"}));
      EXPECT_EQ(*DirectoryList(SlotFolder(slot) + "/Zones"), std::vector<std::string>{"Tillwick.main.cin"});
    }
    ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
    EXPECT_EQ(LocalPlayer()->coins, 10);
    EXPECT_EQ(ItemCount(ToId(Item::Stone)), 0);
  }
}

// The process dying at any file operation of a save: whatever it left behind, the slot loads as one save,
// never the island of one with the character of another (items picked up would be gone from both). Once
// the main file, the last one staged, is whole beside the slot, the save is finished on the next load;
// before that the last save that finished stands. The next save leaves nothing else beside the files.
TEST_F(GameSave, TheSlotStillLoadsWhenTheGameIsKilledAtAnyFileOperationOfASave) {
  const int slot = TheGame().saveFile;
  const std::vector<std::string> files{"Data.cin", "Zones/"};
  struct Save {
    const char* what;
    SaveOutcome (*save)();
    // How many files it writes: the operations up to that number only stage them.
    int files;
  };
  const Save saves[] = {{"full save", SaveGame, 2}, {"quick save", SaveGameOptions, 1}};
  const auto furnacesAt = [](double y) {
    int count = 0;
    TheWorld().ForEach<objFurnace>([&](objFurnace& furnace) { count += furnace.y == y ? 1 : 0; });
    return count;
  };
  for (const auto& [what, save, written] : saves) {
    LocalPlayer()->coins = 10;
    SetStagedWriteFault(0);
    ASSERT_EQ(save(), SaveOutcome::Saved) << what;
    const int operations = StagedWriteOperations();
    ASSERT_GE(operations, 3) << what;

    for (int killAt = 1; killAt <= operations; ++killAt) {
      SCOPED_TRACE(Format("the game killed at file operation {} of a {}", killAt, what));
      const double furnaceY = 400 + 40 * killAt;
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        LocalPlayer()->coins = 100 + killAt;
        Create<objFurnace>(400, furnaceY);
        SetStagedWriteKill(killAt);
        save();
        std::_Exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), kKilledExitCode);

      EXPECT_EQ(SlotUnreadable(slot), std::nullopt);
      ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
      const bool finished = killAt > written;
      EXPECT_EQ(LocalPlayer()->coins, finished ? 100 + killAt : 10);
      // The island comes from the same save as the character.
      EXPECT_EQ(furnacesAt(furnaceY), finished && written == 2 ? 1 : 0);
      LocalPlayer()->coins = 10;
      TheWorld().ForEach<objFurnace>([&](objFurnace& furnace) {
        if (furnace.y == furnaceY) DestroyInstance(furnace);
      });
      Frames(1);
      ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
      EXPECT_EQ(*DirectoryList(SlotFolder(slot)), files);
      EXPECT_EQ(*DirectoryList(SlotFolder(slot) + "/Zones"), std::vector<std::string>{"Tillwick.main.cin"});
    }
  }
}

TEST_F(GameSave, ADamagedSlotIsNeitherLoadedNorWrittenOver) {
  const int slot = TheGame().saveFile;
  LocalPlayer()->coins = 5;
  const int written = SavesWritten();
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  EXPECT_EQ(SavesWritten(), written + 1);
  EXPECT_EQ(SlotUnreadable(slot), std::nullopt);
  const std::string mainPath = MainFilePath(slot);
  const std::string zonePath = *ZoneFilePath(slot, kMainZoneSaveId);
  const auto main = Bytes(mainPath);
  const auto zone = Bytes(zonePath);

  struct Damage {
    const char* file;
    // Bytes kept, or the byte whose lowest bit flips; negative counts from the end.
    std::optional<long> keep;
    std::optional<long> flip;
  };
  const Damage cases[] = {
      {"main", 0, {}},   {"main", 11, {}},  {"main", 40, {}},  {"main", -3, {}},  {"main", {}, 5},
      {"main", {}, 13},  {"main", {}, 20},  {"main", {}, 60},  {"main", {}, 200}, {"zone", 0, {}},
      {"zone", 30, {}},  {"zone", -3, {}},  {"zone", {}, 2},   {"zone", {}, 16},  {"zone", {}, 40},
      {"zone", {}, 100}, {"zone", {}, 400}, {"zone", {}, -10}, {"main", {}, -10},
  };
  for (const Damage& damage : cases) {
    const bool isMain = std::string_view(damage.file) == "main";
    SCOPED_TRACE(Format("{} keeping {} bytes, bit flipped at {}", damage.file, damage.keep.value_or(0),
                        damage.flip.value_or(-1)));
    std::vector<std::uint8_t> bytes = isMain ? main : zone;
    if (damage.flip) bytes.at(*damage.flip >= 0 ? *damage.flip : bytes.size() + *damage.flip) ^= 1;
    if (damage.keep) bytes.resize(*damage.keep >= 0 ? *damage.keep : bytes.size() + *damage.keep);
    const std::string& path = isMain ? mainPath : zonePath;
    ASSERT_TRUE(FileWriteBytes(path, bytes));
    // The check that reads a slot without playing it finds what the load finds.
    const bool unreadable = SlotUnreadable(slot).has_value();
    const LoadOutcome outcome = Continue(slot);
    EXPECT_EQ(unreadable, outcome == LoadOutcome::Refused);
    // A cut is always found; a flipped bit is, unless it falls in a loose value that still reads.
    if (damage.keep) {
      EXPECT_EQ(outcome, LoadOutcome::Refused);
    }
    if (outcome == LoadOutcome::Refused) {
      EXPECT_FALSE(LastLoad().error.empty());
      // Quitting would save: the slot keeps its damaged files, which another build may still read.
      EXPECT_EQ(SaveGame(), SaveOutcome::Failed);
      EXPECT_EQ(SaveGameOptions(), SaveOutcome::Failed);
      EXPECT_EQ(Bytes(path), bytes);
      EXPECT_EQ(Bytes(isMain ? zonePath : mainPath), isMain ? zone : main);
    }
    ASSERT_TRUE(FileWriteBytes(mainPath, main));
    ASSERT_TRUE(FileWriteBytes(zonePath, zone));
  }
  ASSERT_TRUE(FileDelete(zonePath));
  EXPECT_NE(SlotUnreadable(slot), std::nullopt);
  EXPECT_EQ(Continue(slot), LoadOutcome::Refused);
  EXPECT_FALSE(FileExists(zonePath));
  ASSERT_TRUE(FileWriteBytes(zonePath, zone));
  EXPECT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  EXPECT_EQ(LocalPlayer()->coins, 5);
}

TEST_F(GameSave, TheCharacterAloneComesBackWhereThePlayerStands) {
  objPlayer& player = *LocalPlayer();
  GainItem(ToId(Item::Stone), 5);
  player.coins = 12;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const int objects = TheWorld().Count(FindKind("parObject"));
  RemoveItem(ToId(Item::Stone), 5);
  player.coins = 0;
  player.x = player.x + 50;
  const double x = player.x;
  Create<objFurnace>(300, 300);

  ASSERT_TRUE(LoadPlayer(false));
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 5);
  EXPECT_EQ(player.coins, 12);
  EXPECT_EQ(player.x, x);
  EXPECT_EQ(TheWorld().Count(FindKind("parObject")), objects + 1);
}

// A mod's cosmetics are kept by their SaveIDs: each one the save names takes its flag back, whatever
// number it has in this run; one the save does not name keeps its own.
TEST_F(GameSave, ModCosmeticUnlocksComeBackByTheirSaveIds) {
  ContentRegistry& content = *GameContent();
  const int hat = CosmeticCreate(content, {.name = "Mod hat", .unlocked = false});
  const int cape = CosmeticCreate(content, {.name = "Mod cape", .unlocked = true});
  ASSERT_GE(hat, kGameCosmetics);
  CosmeticEdit(content, hat)->unlocked = true;
  CosmeticEdit(content, cape)->unlocked = false;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  CosmeticEdit(content, hat)->unlocked = false;
  CosmeticEdit(content, cape)->unlocked = true;
  const int scarf = CosmeticCreate(content, {.name = "Mod scarf", .unlocked = true});
  ASSERT_TRUE(LoadPlayer(false));
  EXPECT_TRUE(CosmeticGet(content, hat)->unlocked);
  EXPECT_FALSE(CosmeticGet(content, cape)->unlocked);
  EXPECT_TRUE(CosmeticGet(content, scarf)->unlocked);
}

TEST_F(GameSave, AQuickSaveWithoutThePlayerKeepsTheCharacterLastKnown) {
  const int slot = TheGame().saveFile;
  GainItem(ToId(Item::Stone), 5);
  LocalPlayer()->level = 4;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const SlotRecords saved = ReadSlot(slot);
  DestroyInstance(*LocalPlayer());
  Frames(1);
  ASSERT_EQ(LocalPlayer(), nullptr);
  ASSERT_EQ(SaveGameOptions(), SaveOutcome::Saved);
  const SlotRecords quick = ReadSlot(slot);
  EXPECT_EQ(quick.character, saved.character);
  EXPECT_NE(quick.global.find("PlayerLevel=4"), std::string::npos);
}

// The partner's level and coins go with its character, not into its own game's game-wide state; its
// own game goes on where its player stood, not where the partner stood in the host's world.
TEST_F(GameSave, APartnerInTheHostsWorldKeepsOnlyItsCharacter) {
  const int slot = TheGame().saveFile;
  objPlayer& player = *LocalPlayer();
  const double x = player.x, y = player.y;
  const SlotRecords before = ReadSlot(slot);
  TheGameEntry().doNotSave = true;
  GainItem(ToId(Item::Stone), 9);
  player.level = 6;
  player.coins = 40;
  player.x += 300;
  Clock().timer = 900;
  Create<objFurnace>(300, 300);
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const SlotRecords after = ReadSlot(slot);
  EXPECT_EQ(after.global, before.global);
  EXPECT_EQ(after.zone, before.zone);
  EXPECT_NE(after.character, before.character);
  EXPECT_NE(after.character.find("InventoryCounts=[\"9\""), std::string::npos);
  const auto row = ReadSlotSummary(slot, *GameContent(), Platform::Linux);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->level, 6) << "the save list shows the character as it came back";
  EXPECT_EQ(row->coins, "40");

  TheGameEntry().doNotSave = false;
  EXPECT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  ASSERT_NE(LocalPlayer(), nullptr);
  EXPECT_EQ(LocalPlayer()->level, 6);
  EXPECT_EQ(LocalPlayer()->coins, 40);
  EXPECT_EQ(ItemCount(ToId(Item::Stone), false), 9);
  EXPECT_EQ(LocalPlayer()->x, x);
  EXPECT_EQ(LocalPlayer()->y, y);
  // Its own game's next save takes them into the game-wide state, and the character holds none again.
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  EXPECT_NE(ReadSlot(slot).global.find("PlayerLevel=6"), std::string::npos);
  EXPECT_EQ(ReadSlot(slot).character.find("PartnerLevel"), std::string::npos);
}

// A partner who joined with a new character into a free slot keeps it there. The slot is a game not
// begun rather than a damaged one: played alone, it lays a new island around that character.
TEST_F(GameSave, ANewPartnersCharacterIsKeptAndThenPlayedOnAnIslandOfItsOwn) {
  const int host = TheGame().saveFile;
  const int own = host + 1;
  ASSERT_FALSE(SaveFileExists(own));
  const SlotRecords hostSlot = ReadSlot(host);
  TheGameEntry().doNotSave = true;
  TheGame().loadedGame = false;
  TheGame().saveFile = own;
  GainItem(ToId(Item::Stone), 9);
  LocalPlayer()->level = 6;
  LocalPlayer()->x += 200;
  ASSERT_EQ(SaveGameOptions(), SaveOutcome::Saved);
  GainItem(ToId(Item::Stone), 1);
  ASSERT_EQ(SaveGameOptions(), SaveOutcome::Saved);
  EXPECT_TRUE(NewPartnerSlot(own));
  EXPECT_EQ(SlotUnreadable(own), std::nullopt);
  EXPECT_FALSE(NewPartnerSlot(host));
  EXPECT_FALSE(FileExists(*ZoneFilePath(own, kMainZoneSaveId)));
  EXPECT_EQ(ReadSlot(host), hostSlot);

  ASSERT_TRUE(StartSavedSlot(own, true));
  Frames(2);
  ASSERT_NE(LocalPlayer(), nullptr);
  EXPECT_EQ(CurrentRoomName(), "rmGame");
  EXPECT_EQ(LocalPlayer()->level, 6);
  EXPECT_EQ(ItemCount(ToId(Item::Stone), false), 10);
  EXPECT_TRUE(TheGameWorld().terrain.lands.HasIsland(kStartLandColumn, kStartLandRow));
  EXPECT_FALSE(TheGameEntry().doNotSave);
  // Kept whole from then on, as any game.
  EXPECT_TRUE(FileExists(*ZoneFilePath(own, kMainZoneSaveId)));
  EXPECT_FALSE(NewPartnerSlot(own));
  EXPECT_EQ(ReadSlot(host), hostSlot);
}

TEST_F(GameSave, NothingIsSavedWhereOrWhileItMayNotBe) {
  const int slot = TheGame().saveFile;
  const SlotRecords before = ReadSlot(slot);
  LocalPlayer()->coins = 99;
  objPlayer& player = *LocalPlayer();
  auto marker = Create<objDontSaveHere>(player.x + 40, player.y - 40);
  EXPECT_EQ(SaveGame(), SaveOutcome::Refused);
  // The player touching it takes it away.
  Frames(1);
  EXPECT_FALSE(marker);
  TheWorldControl()->sleeping = true;
  EXPECT_EQ(SaveGame(), SaveOutcome::Refused);
  TheWorldControl()->sleeping = false;
  TheWorld().Errors().Catch("a step went wrong");
  EXPECT_EQ(SaveGame(), SaveOutcome::Failed);
  EXPECT_EQ(SaveGameOptions(), SaveOutcome::Failed);
  TheWorld().Errors().Clear();
  // A game that was neither loaded from the slot nor written into it takes a free slot of its own.
  TheGame().loadedGame = false;
  EXPECT_EQ(SaveGame(), SaveOutcome::Failed);
  EXPECT_EQ(SaveGameOptions(), SaveOutcome::Failed);
  EXPECT_EQ(ReadSlot(slot), before);
  ASSERT_TRUE(ClaimSlotForNewGame());
  EXPECT_NE(TheGame().saveFile, slot);
  EXPECT_EQ(SaveGame(), SaveOutcome::Saved);
  EXPECT_EQ(ReadSlot(slot), before);
}

}  // namespace

namespace {

// A zone other than the island: laid out on the first visit, kept in its own file, and never written
// over another zone's file once it is no longer the zone of its number.
TEST_F(GameSave, AnotherZoneIsLaidOutOnceAndKeptInItsOwnFile) {
  const int slot = TheGame().saveFile;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  const std::string islandFile = *ZoneFilePath(slot, kMainZoneSaveId);
  const auto island = Bytes(islandFile);
  EXPECT_FALSE(CurrentZoneIsSingleArea());
  // Going where the player already is, or to no zone at all, does nothing.
  ZoneGoTo(Zone::Main);
  ZoneGoTo(99);
  EXPECT_EQ(TheWorld().Count(FindKind("objTransition")), 0);
  const int cellar = ZoneCreate(*GameContent(), {.name = "Cellar",
                                                 .type = ZoneType::Single,
                                                 .width = 320,
                                                 .height = 320,
                                                 .spawns = std::vector<int>{0, 1}});
  LocalPlayer()->coins = 42;
  GainItem(ToId(Item::Stone), 6);
  ZoneGoTo(cellar);
  for (int i = 0; i < 300 && !(TheGame().zoneIndex == cellar && LocalPlayer()); ++i) Frames(1);
  Frames(2);
  ASSERT_EQ(TheGame().zoneIndex, cellar);
  // A zone laid out afresh takes the character the way in saved, not a new one.
  EXPECT_EQ(LocalPlayer()->coins, 42);
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 6);
  EXPECT_EQ(TheGame().zoneCurrent, "cellar");
  EXPECT_EQ(ZoneCurrent(), cellar);
  // No land is bought in a field of one piece.
  EXPECT_TRUE(CurrentZoneIsSingleArea());
  // 20 by 20 cells of ground in the middle of the room, and water round it; the player in the middle.
  const Terrain& terrain = TheGameWorld().terrain;
  EXPECT_FALSE(terrain.WaterCollision(672, 672));
  EXPECT_FALSE(terrain.WaterCollision(520, 520));
  EXPECT_TRUE(terrain.WaterCollision(500, 672));
  EXPECT_TRUE(terrain.WaterCollision(672, 840));
  EXPECT_NEAR(LocalPlayer()->x, 672, 32);
  EXPECT_EQ(Bytes(islandFile), island);

  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  EXPECT_TRUE(FileExists(*ZoneFilePath(slot, "Tillwick.cellar")));
  EXPECT_EQ(Bytes(islandFile), island);
  // Its record gone (a mod switched off under the player's feet), the cellar is not saved at all.
  GameContent()->zones.resize(static_cast<std::size_t>(cellar));
  EXPECT_EQ(SaveGame(), SaveOutcome::Refused);
  EXPECT_EQ(Bytes(islandFile), island);
}

// Without the records of their mod, a mod's structure would come back unseen and in the way, and its
// enemy as a stranger: both are left out.
TEST_F(GameSave, AModsStructureAndEnemyWithoutTheirRecordsAreLeftOut) {
  ASSERT_TRUE(Create<objModStructure>(400, 400));
  auto stranger = Create<objModEnemy>(500, 400);
  ASSERT_TRUE(stranger);
  stranger->enemy = kGameEnemies + 30;
  const int slot = TheGame().saveFile;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  EXPECT_FALSE(TheWorld().Any(KindOf<objModStructure>()));
  EXPECT_FALSE(TheWorld().Any(KindOf<objModEnemy>()));
}

// A mod's NPC comes back as its NPC, by the record's SaveID, with its place in its errand; without that
// NPC it used to come back as nobody in particular, with its quest left out.
TEST_F(GameSave, AModsNpcComesBackAsItsNpcInItsQuest) {
  int courier = -1;
  {
    ModCallScope running("WrenTidings");
    courier = NPCCreate(*GameContent(), std::nullopt, "Wren the courier");
    NPCQuestCreate(*GameContent(), courier, "rounds");
    NPCQuestAddState(*GameContent(), courier, "rounds", "Give", {"Hello"}, "Waiting");
    NPCQuestAddState(*GameContent(), courier, "rounds", "Waiting", {"Thanks"}, std::nullopt,
                     {ToId(Item::Wood), 2});
  }
  Instance* made = TheWorld().Find(static_cast<int>(ModNPCSpawn(400, 400, 0, courier)));
  auto* npc = dynamic_cast<objModNPC*>(made);
  ASSERT_NE(npc, nullptr);
  NPCSetQuest(*npc, "rounds");
  NPCSetState(*npc, "Waiting");
  npc->itemRequirement = {ToId(Item::Wood), 2};

  const int slot = TheGame().saveFile;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  std::vector<objModNPC*> back;
  TheWorld().ForEach<objModNPC>([&](objModNPC& found) { back.push_back(&found); });
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->npc, courier);
  EXPECT_EQ(back[0]->quest, "rounds");
  EXPECT_EQ(back[0]->state, "Waiting");
  EXPECT_EQ(back[0]->itemRequirement, (std::vector<int>{ToId(Item::Wood), 2}));
}

// Mods hear of a load's start and get their saved data back on every system but the three consoles,
// where a mod keeps the data it has; the end of a load they hear of everywhere.
TEST_F(GameSave, TheConsolesTellModsOnlyOfTheEndOfALoad) {
  const std::filesystem::path mod = folder_.Path() / "data" / "mods" / "keeper";
  std::filesystem::create_directories(mod);
  std::ofstream(mod / "modConfig.json")
      << R"({"name": "Keeper", "author": "Tess", "targetAPIVersion": "1.0.1", "dependencies": []})";
  std::ofstream(mod / "main.vexl") << R"(
    function Main() {}
    function Keep(n) {
      var data = ModSaveDataFetch();
      data["count"] = n;
      ModSaveDataSubmit(data);
    }
  )";
  ASSERT_TRUE(WriteLoadOrder({"mods/keeper"}));
  ModControl& mods = *TheModControl();
  mods.RecompileAtOnce();
  ASSERT_EQ(mods.ActiveMods().size(), 1u);
  const auto keep = [&](int count) {
    const script::Value args[] = {script::Value(static_cast<double>(count))};
    mods.ModCall(*mods.ModAt(0), "Keep", args);
  };
  const auto kept = [] { return ModSaveEntries().at(0).second; };

  std::vector<std::string> heard;
  SetModEventListener([&](std::string_view name, const std::vector<ModEventValue>&) {
    if (name.starts_with("OnLoad")) heard.emplace_back(name);
  });
  const int slot = TheGame().saveFile;
  // Signed in, as a console player is before the title: nothing else saves on the way.
  AccountSignIn("Tess");
  for (const Platform platform : {Platform::Switch, Platform::Ps4, Platform::XboxOne, Platform::Linux}) {
    SCOPED_TRACE(static_cast<int>(platform));
    GameInput().platform = Platform::Linux;
    keep(3);
    ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
    keep(9);
    GameInput().platform = platform;
    ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
    EXPECT_EQ(kept(), platform == Platform::Linux ? R"({"count":3.0})" : R"({"count":9.0})");
  }
  GameInput().platform = Platform::Linux;
  SetModEventListener({});
  mods.Shutdown();
  AccountReset();
  EXPECT_EQ(heard, (std::vector<std::string>{"OnLoadEnd", "OnLoadEnd", "OnLoadEnd", "OnLoad", "OnLoadEnd"}));
}

}  // namespace

namespace {

// Each way out of the island room reloads the slot at the other end (the character on arrival, the
// island on the way back): when the save before it fails, the player is told and stays.
TEST_F(GameSave, AWayOutThatCouldNotBeSavedIsNotTaken) {
  const int cellar = ZoneCreate(*GameContent(), {.name = "Cellar", .type = ZoneType::Single});
  objPlayer& player = *LocalPlayer();
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"zone", [&] { ZoneGoTo(cellar); }},
      {"dungeon", [&] { Create<objSkullMazeEntrance>(player.x, player.y + 40)->OnUse(); }},
      {"museum", [&] { Create<objMuseum>(player.x, player.y + 40)->OnUse(); }},
  };
  // The save fails at the disk, or is refused where the player stands (a no-save marker).
  for (const bool refused : {false, true}) {
    for (const auto& [way, take] : ways) {
      SCOPED_TRACE(Format("{}, the save {}", way, refused ? "refused" : "failing"));
      const int written = SavesWritten();
      if (refused) {
        Create<objDontSaveHere>(player.x, player.y);
      } else {
        SetStagedWriteFault(1);
      }
      take();
      SetStagedWriteFault(0);
      Frames(1);
      EXPECT_EQ(SavesWritten(), written);
      EXPECT_EQ(TheWorld().Count(FindKind("objTransition")), 0);
      EXPECT_TRUE(TheGameEntry().roomGotoTarget.empty());
      const auto* notice = dynamic_cast<objDrawMessage*>(TheWorld().Nth(KindOf<objDrawMessage>(), 0));
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->msg, Localize("leaveNotSaved"));
      DestroyInstance(*const_cast<objDrawMessage*>(notice));
    }
  }
  // Saved, the way opens.
  ZoneGoTo(cellar);
  EXPECT_EQ(TheWorld().Count(FindKind("objTransition")), 1);
}

// In the museum the island's vaults count as owned, but a donation comes out of the bag alone: the
// vaults brought into the hall are never written back, so anything taken from them would be back on the
// island afterwards. Out again, the vault holds what it held and the bag has paid for the donations.
TEST_F(GameSave, TheMuseumTakesDonationsFromTheBagAndTheVaultsKeepTheirs) {
  const auto until = [&](std::string_view room) {
    for (int frame = 0; frame < 900 && CurrentRoomName() != room; ++frame) Frames(1);
    Frames(5);
    return CurrentRoomName() == room;
  };
  objPlayer& player = *LocalPlayer();
  auto& vault = *Create<objVault>(700, 560);
  vault.slot[0] = {ToId(Item::Stone), 30, kNoItem};
  GainItem(ToId(Item::Stone), 5);
  ASSERT_EQ(ItemCount(ToId(Item::Stone), false), 5);
  Create<objMuseum>(player.x, player.y + 40)->OnUse();
  ASSERT_TRUE(until("rmMuseum"));
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 35) << "the island's vault counts in the hall";
  objMuseumBundle* stones = nullptr;
  TheWorld().ForEach<objMuseumBundle>([&](objMuseumBundle& bundle) {
    if (bundle.number == 2) stones = &bundle;
  });
  ASSERT_NE(stones, nullptr);
  auto& picker = *Create<objSocketMenu>(0, 0);
  picker.owner = Ref<Instance>(*stones);
  int taken = 0;
  while (picker.InsertOne(true)) ++taken;
  EXPECT_EQ(taken, 5);
  EXPECT_EQ(MuseumDonated(2, 0), 5);
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 30);
  DestroyInstance(picker);
  auto* exit = dynamic_cast<objMuseumExit*>(TheWorld().Nth(KindOf<objMuseumExit>(), 0));
  ASSERT_NE(exit, nullptr);
  exit->OnUse();
  ASSERT_TRUE(until("rmGame"));
  EXPECT_EQ(ItemCount(ToId(Item::Stone), false), 0);
  EXPECT_EQ(MuseumDonated(2, 0), 5);
  const auto* back = dynamic_cast<objVault*>(TheWorld().Nth(KindOf<objVault>(), 0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->slot[0], (StorageSlot{ToId(Item::Stone), 30, kNoItem}));
  ResetMuseum();
}

// Every load locks the rods; the game room gives back the upgrade of each base rod the player wears.
// Recipes the load does not touch, the obliterator's among them, stay as the save left them.
TEST_F(GameSave, TheRodUpgradesComeBackWithTheWornRodsAfterAContinue) {
  const int slot = TheGame().saveFile;
  const auto unlocked = [](Item item) { return ItemGet(*GameContent(), ToId(item))->unlocked; };
  ASSERT_TRUE(unlocked(Item::Obliterator));
  LocalPlayer()->gearCurrent[ToId(Gear::FireRod)] = ToId(Item::FireRod);
  for (const Item rod : {Item::IceRod, Item::StormRod}) ItemEdit(*GameContent(), ToId(rod))->unlocked = true;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  EXPECT_EQ(LocalPlayer()->gearCurrent[ToId(Gear::FireRod)], ToId(Item::FireRod));
  EXPECT_TRUE(unlocked(Item::MeteorRod));
  EXPECT_TRUE(unlocked(Item::Obliterator));
  for (const Item rod : {Item::IceRod, Item::StormRod, Item::DeathRod}) EXPECT_FALSE(unlocked(rod));
}

// A loaded island works out every structure's production again once all of it stands: a power plant
// that comes back after the furnace it feeds still counts, and so does a skill learnt after building.
TEST_F(GameSave, LoadedStructuresCountThePlantsAndSkillsAroundThem) {
  const int slot = TheGame().saveFile;
  objPlayer& player = *LocalPlayer();
  Create<objFurnace>(player.x + 64, player.y + 64);
  Create<objPowerPlant>(player.x + 96, player.y + 64);
  SkillsNewGame();
  Skills().unlocked[static_cast<int>(Skill::Smelting)] = SkillState::Learned;
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  const auto* furnace = dynamic_cast<objFurnace*>(TheWorld().Nth(KindOf<objFurnace>(), 0));
  ASSERT_NE(furnace, nullptr);
  EXPECT_DOUBLE_EQ(furnace->efficiency, 1 + 0.25 + 3);
  SkillsNewGame();
}

// The prize of the slot machine is on the ground before the play saves, so a continue finds it there.
TEST_F(GameSave, TheSlotMachinesPrizeLiesInTheSaveItsPlayMade) {
  const int slot = TheGame().saveFile;
  objPlayer& player = *LocalPlayer();
  auto& machine = *Create<objSlotMachine>(player.x + 80, player.y);
  player.coins = machine.cost;
  machine.OnUse();
  auto* slots = dynamic_cast<objSlots*>(TheWorld().Nth(KindOf<objSlots>(), 0));
  ASSERT_NE(slots, nullptr);
  slots->match = 1;
  slots->prize = ToId(Item::Topaz);
  DestroyInstance(*slots);
  // The closing play wrote the slot; the game is then left without another save.
  ASSERT_EQ(Continue(slot), LoadOutcome::Loaded) << LastLoad().error;
  int lying = 0;
  TheWorld().ForEach<parResource>([&](parResource& ground) {
    if (ground.item == Item::Topaz) lying += ground.stack;
  });
  EXPECT_EQ(lying + ItemCount(ToId(Item::Topaz)), 2);
  EXPECT_DOUBLE_EQ(LocalPlayer()->coins, 0);
}

}  // namespace
