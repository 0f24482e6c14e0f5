/*
 * Holds the fixed rows of the rooms behind the landmarks, answers lookups in them by id, room name
 * or biome, and greets the player who enters one. The lookups hand out pointers into constant
 * tables, so a row stays valid for the whole run, and nullptr means no match. DungeonArrival finds
 * its row by the current room's name, while InDungeonRoom goes by the id held in the world
 * controller.
 */
#include "quests/dungeons/dungeon_table.h"

#include <array>

#include "combat/gear_held.h"
#include "core/localization.h"
#include "enemies/objDungeonIntro.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "world/light_control.h"
#include "world/music_fader.h"
#include "world/world_control.h"

namespace {

// A row's place must equal its id, since DungeonById indexes with the id directly. The space
// towers share one entrance name, so an entrance alone does not pick a row.
constexpr std::array<DungeonInfo, 8> kDungeons{{
    {0, "rmAncientTomb", "objAncientTombEntrance", Gear::SealOne, Item::SealOne, "dungeonName0",
     "musicAncientTomb", false},
    {1, "rmSkullMaze", "objSkullMazeEntrance", Gear::SealTwo, Item::SealTwo, "dungeonName1", "musicCrypt",
     true},
    {2, "rmCrystalCave", "objCrystalCaveEntrance", Gear::SealThree, Item::SealThree, "dungeonName2",
     "musicCrystalCave", false},
    {3, "rmFireTemple", "objFireTempleEntrance", Gear::SealFour, Item::SealFour, "dungeonName3",
     "musicFireTemple", true},
    {4, "rmDesertSpaceTower", "objSpaceTower", Gear::SealFive, Item::SealFive, "dungeonName4", "musicSpace",
     false},
    {5, "rmGraveyardSpaceTower", "objSpaceTower", Gear::SealSix, Item::SealSix, "dungeonName5", "musicSpace",
     false},
    {6, "rmSnowSpaceTower", "objSpaceTower", Gear::SealSeven, Item::SealSeven, "dungeonName6", "musicSpace",
     false},
    {7, "rmVolcanoSpaceTower", "objSpaceTower", Gear::SealEight, Item::SealEight, "dungeonName7",
     "musicSpace", false},
}};

constexpr DungeonInfo kWizardTower{
    kNoDungeon, "rmWizardTowerInterior", "objWizardTower", std::nullopt, std::nullopt, "", "", false};

}  // namespace

const DungeonInfo* DungeonById(int id) {
  return id >= 0 && id < static_cast<int>(kDungeons.size()) ? &kDungeons[id] : nullptr;
}

// The wizard tower is compared apart from the loop because it has no place in the id table;
// DungeonById never returns it.
const DungeonInfo* DungeonByRoom(std::string_view room) {
  for (const DungeonInfo& dungeon : kDungeons) {
    if (dungeon.room == room) return &dungeon;
  }
  return room == kWizardTower.room ? &kWizardTower : nullptr;
}

const DungeonInfo& WizardTowerInterior() { return kWizardTower; }

const DungeonInfo* SpaceTowerOfBiome(int biome) {
  // Biome 1 gives row 3 + 1 = 4, the desert tower, and biome 4 gives row 7, so the tower rows must
  // keep the order of the biomes.
  return biome >= 1 && biome <= 4 ? &kDungeons[3 + biome] : nullptr;
}

bool SealOwned(Gear slot) { return WornGear(slot) != -4; }

// Ids 4 to 7, the space towers, do not count here, nor does -4; without a world controller the
// answer is false.
bool InDungeonRoom() {
  const WorldControl* control = TheWorldControl();
  return control && control->currentDungeon >= 0 && control->currentDungeon <= 3;
}

void DungeonArrival() {
  const DungeonInfo* dungeon = DungeonByRoom(CurrentRoomName());
  if (!dungeon) return;
  // The loading room on the way here sent the light controller off; the dungeons' darkness and their
  // lanterns need it.
  if (!TheWorld().Any(KindOf<LightControl>())) {
    const WorldControl* control = TheWorldControl();
    Create<LightControl>(0, 0, control ? control->depth + 1 : 0);
  }
  // The wizard tower's interior stops here: it gets its light controller but no banner and no
  // change of music.
  if (dungeon->id == kNoDungeon) return;
  if (!dungeon->banner.empty()) ShowNameBanner(Localize(std::string(dungeon->banner)));
  if (!dungeon->music.empty()) {
    // Each room's tune is baked with the room's own assets; a room whose tune is not there keeps the
    // music that plays.
    const SoundId music = SoundFind(dungeon->music);
    if (SoundExists(music)) {
      PlayMusic(music);
    } else {
      LogWarning("{} has no music {} yet", dungeon->room, dungeon->music);
    }
  }
}
