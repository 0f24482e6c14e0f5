/*
 * Translates the game-wide state to and from the records of GLOB. DescribeGlobal is a single
 * description used for both directions: with a RecordWriter it stores the fields, with a
 * RecordReader it fills them, and Io::kReading picks the branches where the two differ. Because
 * reading works over the values already in the state, a key the save lacks leaves its field alone.
 * Arrays either replace the current ones or are merged with them, depending on the field.
 */
#include "save/global_chunk.h"

#include <algorithm>

#include "core/array_helpers.h"
#include "save/save_record.h"

namespace {

// Puzzles are stored as U8, which has no negative values, so the solved mark -1 is written as 255
// and turned back on reading.
constexpr double kStoredSolvedMark = 255;
constexpr std::size_t kMushroomRing = 2;

struct PoolElement {
  std::vector<double> pool;
};

// Reads or writes an array that may have grown since the save was made. With 1, 0 stored and 5, 6,
// 7 in the running game, the result is 1, 0, 7: the stored part wins and the tail stays. The key
// is tested first, so a save without it changes nothing.
template <class Io, class Value, class Field>
void Merged(Io& io, std::string_view key, std::vector<Value>& current, Field field) {
  if constexpr (Io::kReading) {
    if (!io.Has(key)) return;
    // The stored values become the array; entries the running game has beyond them stay, so content
    // that an older save does not know keeps its current state.
    std::vector<Value> stored;
    field(stored);
    current = std::move(ArrayExtend(stored, current));
  } else {
    field(current);
  }
}

template <class Io>
void DescribePuzzles(Io& io, std::vector<double>& puzzles) {
  if constexpr (Io::kReading) {
    if (!io.Has("Puzzles")) return;
    std::vector<double> stored;
    io.Numbers("Puzzles", SaveCode::U8, stored);
    for (double& value : stored) {
      if (value == kStoredSolvedMark) value = -1;
    }
    // Unlike the merged arrays, the stored list replaces the current one completely, even when it
    // is shorter.
    puzzles = std::move(stored);
  } else {
    // The changes below are made to a copy, so saving does not reset the puzzle states passed in.
    std::vector<double> stored = puzzles;
    // The mushroom ring keeps only its start and its solved state; a ring half walked starts again.
    if (stored.size() > kMushroomRing && stored[kMushroomRing] != 0 && stored[kMushroomRing] != 6) {
      stored[kMushroomRing] = 0;
    }
    for (double& value : stored) {
      if (value == -1) value = kStoredSolvedMark;
    }
    io.Numbers("Puzzles", SaveCode::U8, stored);
  }
}

// Adding a field here adds it to both saving and loading. A field that must go one way only needs
// its own test of Io::kReading.
template <class Io>
void DescribeGlobal(Io& io, GlobalSaveState& s, DayAndWeather& day) {
  io.Number("GameMode", SaveCode::U8, s.gameMode);
  io.Number("GameTimer", SaveCode::U32, day.timer);
  io.Number("SpeedrunTimer", SaveCode::U32, s.speedTime);
  io.Number("SpeedrunFinished", SaveCode::Bool, s.speedRunComplete);
  io.Number("WeatherSnowTimer", SaveCode::U32, day.snowTimer);
  io.Number("WeatherSmokeTimer", SaveCode::U32, day.smokeTimer);
  io.Number("WeatherDustTimer", SaveCode::F32, day.dustTimer);
  io.Number("WeatherRainTimer", SaveCode::F32, day.rainTimer);
  io.Number("LightState", SaveCode::U8, day.lightState);
  io.Item("PinRecipe", s.pinnedRecipe);
  io.Text("PinType", s.pinnedRecipeType);
  io.DecimalText("BankCoins", s.bankCoins);
  io.Number("DeathCount", SaveCode::U16, s.deathCount);
  io.Number("Scale", SaveCode::U8, s.uiScale);
  io.Number("Playtime", SaveCode::U32, s.playTime);
  // Loading leaves the state's timestamp as it was.
  if constexpr (!Io::kReading) io.Number("Timestamp", SaveCode::U32, s.timestamp);
  if (s.player) {
    io.Number("PlayerLevel", SaveCode::U32, s.player->level);
    io.Number("PlayerPoints", SaveCode::U32, s.player->skillPoints);
  }
  io.Numbers("PlayerPosition", SaveCode::F32, s.spawnPosition);
  if (s.player) io.DecimalText("Coins", s.player->coins);
  io.Number("ChestsOpened", SaveCode::U8, s.chestsOpened);
  io.Number("ScrollTimer", SaveCode::U16, s.freeScrollTimer);
  io.Numbers("SkullGalaxy", SaveCode::Item, s.skullGalaxy);
  io.Number("MarketRestock", SaveCode::U32, s.marketRestock);
  io.Number("SlimeRitual", SaveCode::Bool, s.slimeRitual);
  io.Number("SnailRitual", SaveCode::Bool, s.snailRitual);
  io.Number("AssignedDroids", SaveCode::U16, s.assignedDroids);
  io.Number("PetType", SaveCode::U8, s.petType);
  io.Number("CheatsEnabled", SaveCode::Bool, s.cheatsEnabled);
  io.Numbers("Hints", SaveCode::Bool, s.hints);
  // Loading can make a pure game impure, never the reverse.
  if (!Io::kReading || s.pure) io.Number("Pure", SaveCode::Bool, s.pure);
  DescribePuzzles(io, s.puzzles);
  io.Number("SkillsLearned", SaveCode::U8, s.learnedSkills);
  Merged(io, "SkillsUnlocked", s.skillUnlocked,
         [&](std::vector<double>& v) { io.Numbers("SkillsUnlocked", SaveCode::S8, v); });
  io.Number("FeatsCompleted", SaveCode::U8, s.completedFeats);
  Merged(io, "FeatsUnlocked", s.featUnlocked, [&](std::vector<bool>& v) { io.Flags("FeatsUnlocked", v); });
  Merged(io, "FeatsProgress", s.featProgress,
         [&](std::vector<double>& v) { io.Numbers("FeatsProgress", SaveCode::F32, v); });
  if constexpr (Io::kReading) {
    if (s.player) io.Texts("CosmeticData", s.player->cosmetics);
  } else {
    // Without a player an empty list is written.
    std::vector<std::string> worn = s.player ? s.player->cosmetics : std::vector<std::string>{};
    io.Texts("CosmeticData", worn);
  }
  Merged(io, "CosmeticUnlocks", s.cosmeticUnlocks,
         [&](std::vector<bool>& v) { io.Flags("CosmeticUnlocks", v); });
  io.List("ModCosmeticUnlocks", s.modCosmeticUnlocks, [](auto& element, ModCosmeticUnlock& unlock) {
    element.Text("Name", unlock.saveId);
    element.Number("Unlocked", SaveCode::Bool, unlock.unlocked);
  });
  Merged(io, "LandsOwned", s.landsOwned, [&](std::vector<bool>& v) { io.Flags("LandsOwned", v); });
  // Brings the merged flags back to 49, the 7 × 7 grid, whatever length the save had.
  if constexpr (Io::kReading) s.landsOwned.resize(49);

  // A list element is described as a record with named fields, so each bare pool is wrapped in a
  // PoolElement for the trip.
  std::vector<PoolElement> pools;
  if constexpr (!Io::kReading) {
    for (const auto& pool : s.landPools) pools.push_back({pool});
  }
  io.List("LandsPool", pools,
          [](auto& element, PoolElement& pool) { element.Numbers("Pool", SaveCode::U8, pool.pool); });
  if constexpr (Io::kReading) {
    // Stored pools beyond the game's own number are ignored, and pools the save lacks keep their
    // current contents.
    for (std::size_t i = 0; i < std::min(pools.size(), s.landPools.size()); ++i)
      s.landPools[i] = pools[i].pool;
  }

  io.Numbers("Chests", SaveCode::U32, s.smallChests);
  io.Numbers("Secrets", SaveCode::U32, s.secretRooms);
  if constexpr (Io::kReading) {
    // Runs even when the save has no Secrets key, so the rooms already in the state are held to
    // the same rule.
    std::erase_if(s.secretRooms, [&](double room) {
      return std::find(s.secretCompare.begin(), s.secretCompare.end(), room) == s.secretCompare.end();
    });
  }
  io.Numbers("Droids", SaveCode::U16, s.droids);

  // Reading starts from an empty list and copies over by index: with 6 bundles stored and 8 in the
  // game, bundles 6 and 7 keep their state.
  std::vector<MuseumBundle> bundles = Io::kReading ? std::vector<MuseumBundle>{} : s.bundles;
  io.List("Bundles", bundles, [](auto& element, MuseumBundle& bundle) {
    element.Numbers("Counts", SaveCode::U8, bundle.counts);
    element.Number("Complete", SaveCode::Bool, bundle.complete);
    element.Number("Collected", SaveCode::Bool, bundle.collected);
  });
  if constexpr (Io::kReading) {
    for (std::size_t i = 0; i < std::min(bundles.size(), s.bundles.size()); ++i) s.bundles[i] = bundles[i];
  } else {
    io.Texts("ActiveModIDs", s.activeModIds);
  }
}

}  // namespace

void WriteGlobalChunk(SaveChunk& chunk, const GlobalSaveState& state,
                      const std::optional<DayAndWeather>& carried) {
  RecordWriter writer(chunk);
  // The shared description takes the state by reference, so the writer walks a copy.
  GlobalSaveState source = state;
  DayAndWeather day = carried.value_or(state.day);
  DescribeGlobal(writer, source, day);
}

int ReadGlobalChunk(const SaveFields& fields, GlobalSaveState& state) {
  RecordReader reader(fields);
  DescribeGlobal(reader, state, state.day);
  // Refused records do not stop the load; their number is handed to the caller to judge.
  return reader.Refused();
}

DayAndWeather ReadStoredDay(const SaveFields& fields) {
  // Reads into a fresh state, so a timer the stored chunk lacks comes out as 0 and a missing
  // LightState as 1, not as the live values.
  GlobalSaveState stored;
  ReadGlobalChunk(fields, stored);
  return stored.day;
}
