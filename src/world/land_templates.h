#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/random.h"
#include "world/land_grid.h"

// The hand-made land layouts of "data.txt": 12 rows of 12 characters each, one character a cell,
// templates parted by a line holding only "#". Buying a land stamps one template of its biome's pool
// onto it: ground, landmarks, puzzle pieces, chests, NPCs and random resources.

inline constexpr int kLandTemplatesNeeded = 54;
inline constexpr int kStartTemplate = 0;
inline constexpr int kSoleChestTemplate = 1;
inline constexpr int kSingleIslandTemplate = 53;
inline constexpr int kGroundTile = 43;

struct LandTemplate {
  std::vector<std::string> rows;
  int firstLine = 0;  // 1-based line of its first row in the file, for messages
};

struct LandTemplates {
  std::vector<LandTemplate> lands;
  // Empty when the file is good enough to play; otherwise "data.txt:LINE: what is wrong".
  std::string error;
};

// Reads the file's text. Line ends (also "\r\n") are not part of a row. A file that holds fewer
// templates than the game uses, or an empty one among them, is an error, since every pool and the
// start of a game lean on them.
LandTemplates ParseLandTemplates(std::string_view text, std::string_view fileName = "data.txt");
// Reads "data.txt" from the assets; a file that is missing is an error too.
LandTemplates LoadLands();
// The templates of the running game, read once at start-up: the start fails with the error of
// LoadLands rather than play on with lands that cannot be stamped.
const LandTemplates& GameLandTemplates();
// Empty when the templates were read; otherwise the line to show.
std::string LoadGameLandTemplates();

// The template numbers of each land biome not used yet in this game, in the order a new game fills
// them: Grass 1-8, Desert 10-19, Graveyard 21-30, Snow 32-41, Volcano 43-52.
using LandPools = std::array<std::vector<int>, kLandBiomes>;
LandPools NewLandPools();

// Picks and takes the template of a land being spawned, `landsOwned` already counting it.
int ChooseTemplate(LandPools& pools, Biome biome, int landsOwned, bool singleIsland, RandomSource& rng);

// What a template character places.
enum class LandObject : int {
  TreasureChest,
  TreasureChestSmall,
  SkullBrazier,
  PushDownPillar,
  EyeStatue,
  Obelisk,
  FrozenChest,
  SleepingStatue,
  Signpost,
  DruidTree,
  Druid,
  Watcher,
  ReceptorBig,
  RunicHint,
  BonePile,
  GemSocketPillar,
  GiantBeet,
  BloodAltar,
  Bell,
  FairyPond,
  FairyQueen,
  Fairy,
  GiantBeetSmaller,
  AncientTombEntrance,
  SkullMazeEntrance,
  CrystalCaveEntrance,
  FireTempleEntrance,
  DigSpot,
  Skeleton,
  Foxmage,
  Flower,
  Goblin,
  Ghost,
  Velkin,
  RunicPillar,
  Factory,
  Engineer,
  Shrine,
  Grumpy,
  GiantCrystal,
  Miner,
  DontSaveHere,
  SpaceTower,
  OldMan,
  Museum,
  Princess,
  Mushroom,
  MagicDeer,
  PictographMonolith,
  VolcanoPushDownPillar,
  Rainbow,
  HexerChallenge,
  Spikes,
  WizardTower,
  Wizard,
  // Not a legend character: the archaeologist waits beside the museum.
  Archaeologist,
  Count
};

// The object kind's name ("objTreasureChest"), by which the world finds the kind to create.
std::string_view LandObjectName(LandObject object);

// One object to create, with the fields the stamp sets on it.
struct PlacedObject {
  LandObject object = LandObject::Count;
  double x = 0;
  double y = 0;
  std::string msg;    // signpost text
  std::string msgId;  // signpost text key
  bool puzzle = false;
  bool survivesDay = false;
  bool bigSkeleton = false;
};

// One step of a stamp, to be carried out in order: the order is part of the result, since a later
// cell's clearing destroys what an earlier cell put on it.
struct StampStep {
  enum class Action {
    // Destroy the solid at the point unless it is a druid tree or a fire temple entrance (or a museum
    // when `sparesMuseum`), and the bridge there.
    Clear,
    Ground,    // floor tile 43 on cell (column, row) of the room
    Create,    // `placed`
    Resource,  // a random resource of the biome at the point
    Appear,    // the tile-appearing effect at the point
  };
  Action action = Action::Ground;
  double x = 0;
  double y = 0;
  int column = 0;
  int row = 0;
  bool sparesMuseum = false;
  PlacedObject placed;
};

struct StampContext {
  int landColumn = 0;
  int landRow = 0;
  Biome biome = Biome::Grass;
  int landsOwned = 1;
  // Texts of the signpost keys; an empty text leaves a signpost unmoved and without text.
  std::string signpost0;
  std::string signpost1;
};

// The steps of stamping a template onto a land. Only the draws of "-" and "*" use `rng`. Ground that
// would fall outside the room is left out.
std::vector<StampStep> StampLand(const LandTemplate& land, const StampContext& context, RandomSource& rng);
