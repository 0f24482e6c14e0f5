/*
 * Turns the text of the land file into numbered templates, hands those numbers out by biome, and
 * translates a chosen template into an ordered list of steps. A template's number is its position
 * in the file, counted from 0, so the parser, the pools and the fixed template constants all
 * depend on the same numbering. StampLand changes nothing in the world: it settles the random
 * characters, looks the rest up in Legend and appends steps through Stamper for the caller to
 * carry out. LoadGameLandTemplates has to run before GameLandTemplates, which otherwise returns an
 * empty set.
 */
#include "world/land_templates.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/io/files.h"

namespace {

// Indexed by the value of LandObject, so both lists must keep the same order. The assertion below
// catches a missing or extra name, but not two names that have changed places.
constexpr std::string_view kObjectNames[] = {
    "objTreasureChest",
    "objTreasureChestSmall",
    "objSkullBrazier",
    "objPushDownPillar",
    "objEyeStatue",
    "objObelisk",
    "objFrozenChest",
    "objSleepingStatue",
    "objSignpost",
    "objDruidTree",
    "objDruid",
    "objWatcher",
    "objReceptorBig",
    "objRunicHint",
    "objBonePile",
    "objGemSocketPillar",
    "objGiantBeet",
    "objBloodAltar",
    "objBell",
    "objFairyPond",
    "objFairyQueen",
    "objFairy",
    "objGiantBeetSmaller",
    "objAncientTombEntrance",
    "objSkullMazeEntrance",
    "objCrystalCaveEntrance",
    "objFireTempleEntrance",
    "objDigSpot",
    "objSkeleton",
    "objFoxmage",
    "objFlower",
    "objGoblin",
    "objGhost",
    "objVelkin",
    "objRunicPillar",
    "objFactory",
    "objEngineer",
    "objShrine",
    "objGrumpy",
    "objGiantCrystal",
    "objMiner",
    "objDontSaveHere",
    "objSpaceTower",
    "objOldMan",
    "objMuseum",
    "objPrincess",
    "objMushroom",
    "objMagicDeer",
    "objPictographMonolith",
    "objVolcanoPushDownPillar",
    "objRainbow",
    "objHexerChallenge",
    "objSpikes",
    "objWizardTower",
    "objWizard",
    "objArchaeologist",
};
static_assert(std::size(kObjectNames) == static_cast<std::size_t>(LandObject::Count));

// The object of a legend character, and the side of the square of ground laid under it.
struct LegendEntry {
  LandObject object = LandObject::Count;
  int size = 1;
};

// Gives nullopt for a character that places nothing, such as '~', and for 'D' in a biome without a
// dungeon entrance. The caller then adds no ground and no object for that cell.
std::optional<LegendEntry> Legend(char c, Biome biome) {
  using O = LandObject;
  switch (c) {
    case '?': return LegendEntry{O::TreasureChest, 2};
    case '!': return LegendEntry{O::TreasureChestSmall, 1};
    case '0': return LegendEntry{O::SkullBrazier, 1};
    case '1': return LegendEntry{O::PushDownPillar, 1};
    case '2': return LegendEntry{O::EyeStatue, 2};
    case '3': return LegendEntry{O::Obelisk, 2};
    case '4': return LegendEntry{O::FrozenChest, 2};
    case '5': return LegendEntry{O::SleepingStatue, 2};
    case '\'':
    case 'a':
    case 's': return LegendEntry{O::Signpost, 1};
    case '6': return LegendEntry{O::DruidTree, 6};
    case '7': return LegendEntry{O::Watcher, 1};
    case '8': return LegendEntry{O::ReceptorBig, 2};
    case '9': return LegendEntry{O::BonePile, 2};
    case '/': return LegendEntry{O::GemSocketPillar, 1};
    case 'A': return LegendEntry{O::GiantBeet, 2};
    case 'B': return LegendEntry{O::BloodAltar, 2};
    case 'b': return LegendEntry{O::Bell, 2};
    case 'C': return LegendEntry{O::FairyPond, 4};
    case 'c': return LegendEntry{O::GiantBeetSmaller, 2};
    case 'D':
      switch (biome) {
        case Biome::Desert: return LegendEntry{O::AncientTombEntrance, 4};
        case Biome::Graveyard: return LegendEntry{O::SkullMazeEntrance, 4};
        case Biome::Snow: return LegendEntry{O::CrystalCaveEntrance, 4};
        case Biome::Volcano: return LegendEntry{O::FireTempleEntrance, 4};
        default: return std::nullopt;
      }
    case 'd': return LegendEntry{O::DigSpot, 1};
    case 'E':
    case 'e': return LegendEntry{O::Skeleton, 1};
    case 'F': return LegendEntry{O::Foxmage, 1};
    case 'f': return LegendEntry{O::Flower, 1};
    case 'G': return LegendEntry{O::Goblin, 1};
    case 'g': return LegendEntry{O::Ghost, 1};
    case 'H': return LegendEntry{O::Velkin, 1};
    case 'h': return LegendEntry{O::RunicPillar, 1};
    case 'I': return LegendEntry{O::Factory, 4};
    case 'i': return LegendEntry{O::Shrine, 2};
    case 'J': return LegendEntry{O::GiantCrystal, 3};
    case 'j': return LegendEntry{O::DontSaveHere, 1};
    case 'K': return LegendEntry{O::SpaceTower, 6};
    case 'k': return LegendEntry{O::OldMan, 1};
    case 'L': return LegendEntry{O::Museum, 4};
    case 'l': return LegendEntry{O::Princess, 1};
    case 'M': return LegendEntry{O::Mushroom, 1};
    case 'm': return LegendEntry{O::MagicDeer, 1};
    case 'P': return LegendEntry{O::PictographMonolith, 2};
    case 'p': return LegendEntry{O::VolcanoPushDownPillar, 1};
    case 'R': return LegendEntry{O::Rainbow, 2};
    case 'r': return LegendEntry{O::HexerChallenge, 1};
    case 'S': return LegendEntry{O::Spikes, 1};
    case '|': return LegendEntry{O::WizardTower, 4};
    default: return std::nullopt;
  }
}

// Moves an object from the centre of its first cell to suit its size. For size 2 the 8 pixels lead
// to the corner shared by the four cells: a first cell centred on 584 covers 576 to 608 with its
// neighbour, and 584 + 8 = 592 is the middle.
double SizeOffset(int size) {
  if (size == 2) return 8;
  if (size == 4) return -4;
  return 0;
}

bool InRoom(int column, int row) {
  return column >= 0 && row >= 0 && column < kRoomCells && row < kRoomCells;
}

// Appends steps to a vector owned by the caller, which must outlive the stamper.
class Stamper {
 public:
  Stamper(std::vector<StampStep>& steps) : steps_(steps) {}

  void Clear(double x, double y, bool sparesMuseum) {
    StampStep step{.action = StampStep::Action::Clear, .x = x, .y = y, .sparesMuseum = sparesMuseum};
    steps_.push_back(step);
  }
  void Ground(int column, int row) {
    if (!InRoom(column, row)) return;
    steps_.push_back({.action = StampStep::Action::Ground, .column = column, .row = row});
  }
  void Square(int column, int row, int size) {
    for (int r = 0; r < size; ++r) {
      for (int c = 0; c < size; ++c) Ground(column + c, row + r);
    }
  }
  // The returned reference points into the vector, and the next step appended may move the
  // storage. Set the fields of a placed object before adding anything else.
  PlacedObject& Create(LandObject object, double x, double y) {
    steps_.push_back({.action = StampStep::Action::Create, .placed = {.object = object, .x = x, .y = y}});
    return steps_.back().placed;
  }
  void Point(StampStep::Action action, double x, double y) {
    steps_.push_back({.action = action, .x = x, .y = y});
  }

 private:
  std::vector<StampStep>& steps_;
};

}  // namespace

std::string_view LandObjectName(LandObject object) {
  const auto index = static_cast<std::size_t>(object);
  return index < std::size(kObjectNames) ? kObjectNames[index] : std::string_view{};
}

// Splits the text into rows and opens a new template at each "#". The first template exists from
// the start, so the text before the first "#" is number 0. Parsing runs to the end even when
// something is wrong, and the templates are returned beside the error.
LandTemplates ParseLandTemplates(std::string_view text, std::string_view fileName) {
  LandTemplates result;
  result.lands.emplace_back();
  // An empty template inside the file is a "#" doubled by mistake, and would shift every later number.
  std::string emptyTemplate;
  int line = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end still counts as a row. `start` then becomes size + 1, which
    // ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    start = end + 1;
    ++line;
    LandTemplate& land = result.lands.back();
    if (row != "#") {
      // A blank line is stored as an empty row, so it counts as content and can be the first line
      // of a template.
      if (land.rows.empty()) land.firstLine = line;
      land.rows.emplace_back(row);
      continue;
    }
    const int number = static_cast<int>(result.lands.size()) - 1;
    // Only the first empty template is reported, under the line of the "#" that closes it.
    // Templates from number 54 on may be empty, as the game does not use them.
    if (land.rows.empty() && emptyTemplate.empty() && number < kLandTemplatesNeeded) {
      emptyTemplate = Format("{}:{}: land template {} has no rows", fileName, line, number);
    }
    result.lands.emplace_back();
  }
  // A "#" on the last line closes the last template rather than opening an empty one.
  if (result.lands.size() > 1 && result.lands.back().rows.empty()) result.lands.pop_back();

  // `lands` holds at least one entry even for an empty text, so that case is counted as 0
  // templates and not as 1.
  const bool nothing = result.lands.size() == 1 && result.lands[0].rows.empty();
  const int count = nothing ? 0 : static_cast<int>(result.lands.size());
  if (count < kLandTemplatesNeeded) {
    // Too few templates takes precedence over an empty one, because `error` holds a single
    // message.
    result.error = Format("{}:{}: the file ends after {} land templates; the game needs {}", fileName, line,
                          count, kLandTemplatesNeeded);
  } else {
    result.error = emptyTemplate;
  }
  return result;
}

LandTemplates LoadLands() {
  const IoResult<std::string> text = FileReadText("data.txt");
  if (!text.value) {
    LandTemplates result;
    result.error = Format("data.txt: the land templates cannot be read: {}", text.error);
    return result;
  }
  return ParseLandTemplates(*text.value);
}

namespace {
// The one shared set, built empty on the first call. Loading assigns into this same object, so a
// reference from GameLandTemplates stays valid, while references to single templates inside it do
// not.
LandTemplates& GameLands() {
  static LandTemplates lands;
  return lands;
}
}  // namespace

const LandTemplates& GameLandTemplates() { return GameLands(); }

std::string LoadGameLandTemplates() {
  GameLands() = LoadLands();
  return GameLands().error;
}

LandPools NewLandPools() {
  LandPools pools;
  // The ranges leave gaps: 9, 20, 31 and 42 are in no pool and so are never drawn. Neither are 0
  // and 53, which ChooseTemplate returns through their constants.
  const int first[kLandBiomes] = {1, 10, 21, 32, 43};
  const int last[kLandBiomes] = {8, 19, 30, 41, 52};
  for (int biome = 0; biome < kLandBiomes; ++biome) {
    for (int number = first[biome]; number <= last[biome]; ++number) pools[biome].push_back(number);
  }
  return pools;
}

// Falls back to the start template for the first land, for a biome without a pool and for a pool
// that has run out. A number that is handed out leaves its pool, so it cannot come twice in one
// game.
int ChooseTemplate(LandPools& pools, Biome biome, int landsOwned, bool singleIsland, RandomSource& rng) {
  int chosen = kStartTemplate;
  const int index = static_cast<int>(biome);
  if (index >= 0 && index < kLandBiomes) {
    std::vector<int>& pool = pools[index];
    const auto sole = std::find(pool.begin(), pool.end(), kSoleChestTemplate);
    // From the third owned land on, the next Grass land gets the sole-chest template if it is
    // still in the pool. This path makes no random draw.
    if (landsOwned > 2 && biome == Biome::Grass && sole != pool.end()) {
      chosen = kSoleChestTemplate;
      pool.erase(sole);
    } else if (landsOwned > 1 && !pool.empty()) {
      rng.Shuffle(pool);
      // The sole-chest land waits for the third land, so the second never gets it.
      std::size_t take = 0;
      // Taking the second entry keeps the sole-chest number in the pool for later. If it is the
      // only entry left, `take` is 1, the size is 1 and the start template is used.
      if (biome == Biome::Grass && pool[0] == kSoleChestTemplate) take = 1;
      if (take < pool.size()) {
        chosen = pool[take];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(take));
      }
    }
  }
  // Replaces the choice only at the end, so in a single-island game a pool may still have been
  // shuffled and have lost a number.
  return singleIsland ? kSingleIslandTemplate : chosen;
}

// Walks the cells row by row, and for each one clears the spot, lays ground, places objects and
// ends with the appearing effect. The same template, context and random state give the same steps.
std::vector<StampStep> StampLand(const LandTemplate& land, const StampContext& context, RandomSource& rng) {
  using Action = StampStep::Action;
  using O = LandObject;
  std::vector<StampStep> steps;
  Stamper stamp(steps);
  const double lx = context.landColumn * kLandSize;
  const double ly = context.landRow * kLandSize;
  // The first land of a game is richer: a '*' becomes a resource in about 25 of 100 cells there,
  // and in about 15 later.
  const double resourceChance = context.landsOwned == 1 ? 25 : 15;

  for (std::size_t i = 0; i < land.rows.size(); ++i) {
    const std::string& row = land.rows[i];
    for (std::size_t j = 0; j < row.size(); ++j) {
      const int column = context.landColumn * kLandCells + static_cast<int>(j);
      const int cellRow = context.landRow * kLandCells + static_cast<int>(i);
      // Rows may run past their land, but nothing is stamped outside the room.
      if (!InRoom(column, cellRow)) continue;
      // Centre of the cell in room pixels. For land column 3 and j = 5 it is 576 + 8 + 80 = 664,
      // which matches cell 41: 41 * 16 + 8.
      const double x = lx + 8 + 16.0 * static_cast<double>(j);
      const double y = ly + 8 + 16.0 * static_cast<double>(i);
      char c = row[j];
      // Settled before the branches below, so a '-' continues as plain ground or as '~', which
      // gets no ground and only the appearing effect.
      if (c == '-') c = rng.Real(100) <= 60 ? '.' : '~';
      bool resource = false;
      if (c == '*') {
        resource = rng.Real(100) <= resourceChance;
        // A '*' that fails its draw becomes plain ground, while one that succeeds keeps its
        // character and is told apart by `resource`.
        if (!resource) c = '.';
      }

      if (c == '.') {
        // Plain ground spares a museum, because the museum's 4 by 4 square reaches over cells that
        // are stamped after it.
        stamp.Clear(x, y, true);
        stamp.Ground(column, cellRow);
      } else if (resource) {
        stamp.Clear(x, y, false);
        stamp.Ground(column, cellRow);
        stamp.Point(Action::Resource, x, y);
      } else if (const std::optional<LegendEntry> entry = Legend(c, context.biome)) {
        const O object = entry->object;
        stamp.Clear(x, y, false);
        if (object != O::Rainbow) stamp.Ground(column, cellRow);
        if (object == O::SpaceTower) {
          // The tower gets 7 by 7 cells centred on its own, whatever its legend size says. Cells
          // past the room's edge are dropped by Ground.
          for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) stamp.Ground(column + dx, cellRow + dy);
          }
        } else if (object != O::DruidTree && object != O::Rainbow) {
          // Druid trees and rainbows skip the square: the tree keeps just the ground of its own
          // cell, and the rainbow gets none at all.
          stamp.Square(column, cellRow, entry->size);
        }
        if (object == O::WizardTower) {
          stamp.Ground(column - 1, cellRow);
          stamp.Ground(column - 1, cellRow + 1);
          // Companions in this chain are created before the main object, so they come earlier in
          // the step list than the object they belong to.
          stamp.Create(O::Wizard, x + 32, y + 32);
        } else if (object == O::DruidTree) {
          stamp.Create(O::Druid, x, y + 72);
        } else if (object == O::FairyPond) {
          stamp.Create(O::FairyQueen, x - 4, y - 4);
          stamp.Create(O::Fairy, x + 32, y);
          stamp.Create(O::Fairy, x, y + 32);
          stamp.Create(O::Fairy, x - 48, y - 48);
          stamp.Create(O::Fairy, x + 48, y + 48);
        }
        const double offset = SizeOffset(entry->size);
        PlacedObject& placed = stamp.Create(object, x + offset, y + offset);
        if (object == O::Signpost) {
          // The character picks the text: 'a' has a fixed one and no key, 's' uses the second
          // signpost text and the other two use the first.
          const std::string text = c == 'a'   ? "\xC2\xA8_-\xC2\xA8--_-\xC2\xA8-_"
                                   : c == 's' ? context.signpost1
                                              : context.signpost0;
          if (!text.empty()) {
            placed.msg = text;
            placed.msgId = c == 'a' ? "" : c == 's' ? "signpost1" : "signpost0";
            placed.x += 8;
          }
        }
        // These flags depend on the character and not on the object: 'e' and 'E' both place a
        // skeleton that survives the day, but only 'E' makes it big.
        placed.puzzle = c == 'd';
        placed.survivesDay = c == 'e' || c == 'E';
        placed.bigSkeleton = c == 'E';
        if (object == O::DontSaveHere) {
          placed.x += 8;
          placed.y += 8;
        }
        // The extras come after the object itself, so `placed` is not touched past this point.
        switch (c) {
          case '8': stamp.Create(O::RunicHint, x + 56, y + 56); break;
          case 'F': stamp.Create(O::RunicHint, x - 32, y + 48); break;
          case 'G': stamp.Create(O::RunicHint, x + 48, y + 32); break;
          // Measured from the land's corner and not from the cell, so the hint stands at the
          // land's centre wherever the 'h' is. The companions of 'I', 'i' and 'J' are placed the
          // same way.
          case 'h': stamp.Create(O::RunicHint, lx + 96, ly + 96); break;
          case 'I': stamp.Create(O::Engineer, lx + 116, ly + 116); break;
          case 'i': stamp.Create(O::Grumpy, lx + 116, ly + 116); break;
          case 'J': stamp.Create(O::Miner, lx + 132, ly + 100); break;
          case 'L': stamp.Create(O::Archaeologist, x + 44, y + 40); break;
          case 'm':
            stamp.Create(O::Fairy, x + 32, y);
            stamp.Create(O::Fairy, x, y + 32);
            break;
          default: break;
        }
      }
      // Runs for water and for unknown characters too; 'w' is the one character without the
      // effect.
      if (c != 'w') stamp.Point(Action::Appear, x, y);
    }
  }
  return steps;
}
