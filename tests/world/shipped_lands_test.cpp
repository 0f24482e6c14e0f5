#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>

#include "app/game_host.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "quests/puzzles/numbered.h"
#include "world/land_templates.h"

// The land templates that ship with the game: every land stamped, its objects checked against what
// later cells do to them, the ground under them and the way to them.

namespace {

LandTemplates Shipped() {
  std::ifstream file(std::string(TILLWICK_SOURCE_DIR) + "/assets/data.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return ParseLandTemplates(text.str());
}

Biome PoolBiome(int number) {
  if (number >= 10 && number <= 20) return Biome::Desert;
  if (number >= 21 && number <= 31) return Biome::Graveyard;
  if (number >= 32 && number <= 42) return Biome::Snow;
  if (number >= 43 && number <= 52) return Biome::Volcano;
  return Biome::Grass;
}

// A land of each biome to stamp on.
std::array<int, 2> LandOfBiome(Biome biome) {
  switch (biome) {
    case Biome::Desert: return {5, 3};
    case Biome::Graveyard: return {1, 3};
    case Biome::Snow: return {3, 0};
    case Biome::Volcano: return {3, 6};
    default: return {3, 3};
  }
}

using Cell = std::array<int, 2>;

// One stamped land in land cells (0..11), the draws of "-" and "*" taken at their worst: ragged edges
// stay water and no resource stands anywhere.
struct Stamped {
  std::set<Cell> ground;
  struct Object {
    LandObject object;
    char c;
    std::set<Cell> footprint;
    std::size_t step;
  };
  std::vector<Object> objects;
  std::vector<std::pair<LandObject, Cell>> extras;
  std::vector<std::pair<Cell, std::size_t>> clears;
  std::set<Cell> blocked;

  bool Walkable(Cell c) const { return ground.count(c) && !blocked.count(c); }
  bool FreeSquare(int column, int row, int size) const {
    for (int r = row; r < row + size; ++r) {
      for (int c = column; c < column + size; ++c) {
        if (!Walkable({c, r})) return false;
      }
    }
    return true;
  }
};

int Size(char c) {
  static const std::map<char, int> sizes = {
      {'?', 2}, {'2', 2}, {'3', 2}, {'4', 2}, {'5', 2}, {'8', 2}, {'9', 2}, {'A', 2}, {'B', 2}, {'b', 2},
      {'c', 2}, {'i', 2}, {'P', 2}, {'R', 2}, {'C', 4}, {'D', 4}, {'I', 4}, {'L', 4}, {'|', 4}, {'J', 3}};
  const auto found = sizes.find(c);
  return found == sizes.end() ? 1 : found->second;
}

// With no seed, the draws are taken at their worst as above; with one, they fall as that seed has them
// and every resource drawn stands in the way.
Stamped StampShipped(const LandTemplate& land, Biome biome, std::optional<Cell> at = std::nullopt,
                     std::optional<std::uint64_t> seed = std::nullopt) {
  LandTemplate worst = land;
  if (!seed) {
    for (std::string& row : worst.rows) std::replace(row.begin(), row.end(), '-', 'w');
    for (std::string& row : worst.rows) std::replace(row.begin(), row.end(), '*', '.');
  }
  const Cell landCell = at.value_or(LandOfBiome(biome));
  RandomSource rng(seed.value_or(1));
  const std::vector<StampStep> steps =
      StampLand(worst, {.landColumn = landCell[0], .landRow = landCell[1], .biome = biome}, rng);
  Stamped result;
  const double lx = landCell[0] * kLandSize, ly = landCell[1] * kLandSize;
  const auto cellOf = [&](double x, double y) {
    return Cell{static_cast<int>(x - lx) / kCellSize, static_cast<int>(y - ly) / kCellSize};
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const StampStep& step = steps[i];
    switch (step.action) {
      case StampStep::Action::Ground:
        result.ground.insert({step.column - landCell[0] * kLandCells, step.row - landCell[1] * kLandCells});
        break;
      case StampStep::Action::Clear: result.clears.push_back({cellOf(step.x, step.y), i}); break;
      case StampStep::Action::Resource: result.blocked.insert(cellOf(step.x, step.y)); break;
      case StampStep::Action::Create: {
        const Cell at = cellOf(step.placed.x, step.placed.y);
        const LandObject o = step.placed.object;
        const bool extra = o == LandObject::Druid || o == LandObject::Wizard || o == LandObject::FairyQueen ||
                           o == LandObject::Fairy || o == LandObject::RunicHint ||
                           o == LandObject::Engineer || o == LandObject::Grumpy || o == LandObject::Miner ||
                           o == LandObject::Archaeologist;
        if (extra) {
          result.extras.push_back({o, at});
          break;
        }
        // Find the character cell: the clear just before this object was made at its centre.
        const Cell own = result.clears.back().first;
        const char c = worst.rows[own[1]][own[0]];
        Stamped::Object object{o, c, {}, i};
        const int size = Size(c);
        if (c == 'K') {
          for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) object.footprint.insert({own[0] + dx, own[1] + dy});
          }
        } else {
          for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) object.footprint.insert({own[0] + dx, own[1] + dy});
          }
          if (c == '|') object.footprint.insert({{own[0] - 1, own[1]}, {own[0] - 1, own[1] + 1}});
        }
        if (o != LandObject::Rainbow) result.blocked.insert(object.footprint.begin(), object.footprint.end());
        result.objects.push_back(object);
        break;
      }
      default: break;
    }
  }
  return result;
}

std::set<Cell> Reach(const Stamped& land, std::vector<Cell> from) {
  std::set<Cell> seen;
  std::queue<Cell> open;
  for (const Cell& c : from) {
    if (land.Walkable(c) && seen.insert(c).second) open.push(c);
  }
  while (!open.empty()) {
    const Cell c = open.front();
    open.pop();
    for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
      const Cell n{c[0] + d[0], c[1] + d[1]};
      if (land.Walkable(n) && seen.insert(n).second) open.push(n);
    }
  }
  return seen;
}

}  // namespace

TEST(ShippedLands, EveryObjectSurvivesStandsOnGroundAndCanBeReached) {
  const LandTemplates lands = Shipped();
  ASSERT_EQ(lands.error, "");
  ASSERT_GE(lands.lands.size(), static_cast<std::size_t>(kLandTemplatesNeeded));
  for (int t = 0; t < kLandTemplatesNeeded; ++t) {
    SCOPED_TRACE("land template " + std::to_string(t));
    const LandTemplate& land = lands.lands[t];
    EXPECT_EQ(land.rows.size(), 12u);
    for (const std::string& row : land.rows) EXPECT_EQ(row.size(), 12u);
    const Stamped stamped = StampShipped(land, PoolBiome(t));

    std::vector<Cell> from;
    if (t == kStartTemplate || t == kSingleIslandTemplate) {
      // The player appears at the land's centre, with room to move.
      EXPECT_TRUE(stamped.FreeSquare(4, 4, 4)) << "free ground around the spawn point";
      from.push_back({6, 6});
    } else {
      for (int i = 0; i < kLandCells; ++i) {
        from.insert(from.end(), {{i, 0}, {i, kLandCells - 1}, {0, i}, {kLandCells - 1, i}});
      }
    }
    const std::set<Cell> reached = Reach(stamped, from);
    for (const Stamped::Object& object : stamped.objects) {
      SCOPED_TRACE(std::string(LandObjectName(object.object)));
      const bool spared =
          object.object == LandObject::DruidTree || object.object == LandObject::FireTempleEntrance;
      for (const auto& [cell, step] : stamped.clears) {
        if (step > object.step && object.footprint.count(cell) && !spared) {
          ADD_FAILURE() << "destroyed by the cell at " << cell[0] << ", " << cell[1];
        }
      }
      if (object.object == LandObject::Rainbow) continue;
      bool touchesReach = false;
      for (const Cell& c : object.footprint) {
        if (object.object != LandObject::DruidTree) {
          EXPECT_TRUE(stamped.ground.count(c)) << c[0] << ", " << c[1];
        }
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
          touchesReach = touchesReach || reached.count({c[0] + d[0], c[1] + d[1]});
        }
      }
      EXPECT_TRUE(touchesReach) << "no way to it";
    }
    for (const auto& [object, cell] : stamped.extras) {
      EXPECT_TRUE(stamped.ground.count(cell))
          << LandObjectName(object) << " over water at " << cell[0] << ", " << cell[1];
    }
    if (t == kSingleIslandTemplate) {
      // The whole single island is one piece.
      std::vector<Cell> all(stamped.ground.begin(), stamped.ground.end());
      std::size_t walkable = 0;
      for (const Cell& c : all) walkable += stamped.Walkable(c) ? 1 : 0;
      EXPECT_EQ(reached.size(), walkable);
    }
    if (t == kStartTemplate) {
      for (const Stamped::Object& object : stamped.objects) ADD_FAILURE() << LandObjectName(object.object);
    }
  }
}

TEST(ShippedLands, LandmarksAndPuzzlesEachLieInOnePlace) {
  const LandTemplates lands = Shipped();
  ASSERT_EQ(lands.error, "");
  std::map<char, std::set<int>> where;
  std::map<char, int> count;
  for (int t = 0; t < kLandTemplatesNeeded; ++t) {
    for (const std::string& row : lands.lands[t].rows) {
      for (char c : row) {
        where[c].insert(t);
        ++count[c];
      }
    }
  }
  for (char c : std::string("?!0123456789'/AaBbCcDdEeFfGgHhIiJjKkLlMmPpRrSs|")) {
    EXPECT_TRUE(count[c] > 0) << "nothing places '" << c << "'";
  }
  // One dungeon and one tower in each outer biome's pool, none on grass.
  for (char c : {'D', 'K'}) {
    std::map<Biome, int> perBiome;
    for (int t : where[c]) ++perBiome[PoolBiome(t)];
    EXPECT_EQ(count[c], 4);
    for (Biome b : {Biome::Desert, Biome::Graveyard, Biome::Snow, Biome::Volcano})
      EXPECT_EQ(perBiome[b], 1) << c;
  }
  // Puzzles count their pieces over the whole world.
  const std::map<char, int> pieces = {{'1', 4}, {'0', 4},  {'M', 6}, {'R', 1},
                                      {'b', 3}, {'h', 12}, {'/', 4}, {'p', 16}};
  for (const auto& [c, n] : pieces) {
    EXPECT_EQ(count[c], n) << c;
    EXPECT_EQ(where[c].size(), 1u) << c;
  }
  EXPECT_EQ(where['M'], where['R']);
  // The islanders, the landmarks their quests need and the buildings they come with are one each in
  // the whole world.
  for (char c : std::string("3568ABCFGHIJLPikl|mr")) EXPECT_EQ(count[c], 1) << c;
  // Big chests: placed, melted out of ice, paid by the eye statue and the monolith, and one per
  // island puzzle.
  EXPECT_EQ(count['?'] + count['4'] + count['2'] + count['P'] + 7, 46);
}

TEST(ShippedLands, PuzzleChestsFallOnFreeGround) {
  const LandTemplates lands = Shipped();
  ASSERT_EQ(lands.error, "");
  for (int t = 0; t < kLandTemplatesNeeded; ++t) {
    const Stamped land = StampShipped(lands.lands[t], PoolBiome(t));
    SCOPED_TRACE("land template " + std::to_string(t));
    std::map<char, std::vector<Cell>> pieces;
    for (const Stamped::Object& object : land.objects) pieces[object.c].push_back(*object.footprint.begin());
    // A pushed pillar's chest falls 40 px right of and above whichever pillar goes down last.
    for (const Cell& pillar : pieces['1']) EXPECT_TRUE(land.FreeSquare(pillar[0] + 2, pillar[1] - 3, 2));
    if (!pieces['0'].empty() || !pieces['h'].empty() || !pieces['/'].empty()) {
      EXPECT_TRUE(land.FreeSquare(5, 5, 2));
    }
    if (!pieces['M'].empty()) {
      EXPECT_TRUE(land.FreeSquare(5, 7, 2));
    }
    if (!pieces['b'].empty()) {
      EXPECT_TRUE(land.FreeSquare(5, 6, 2));
    }
    // Lights out: a pillar toggles those 48 px away, so the board is a grid three cells apart. It pays
    // a chest at the centre and four small ones 32 px off it.
    if (!pieces['p'].empty()) {
      std::set<Cell> board;
      for (int row : {1, 4, 7, 10}) {
        for (int column : {1, 4, 7, 10}) board.insert({column, row});
      }
      EXPECT_EQ(std::set<Cell>(pieces['p'].begin(), pieces['p'].end()), board);
      EXPECT_TRUE(land.FreeSquare(5, 5, 2));
      for (const Cell& corner : {Cell{4, 4}, Cell{8, 4}, Cell{4, 8}, Cell{8, 8}})
        EXPECT_TRUE(land.ground.count(corner));
    }
    // The runic ring stands on the sides of a five by five square without its corners.
    if (!pieces['h'].empty()) {
      const std::set<Cell> ring = {{1, 3}, {1, 5}, {1, 8}, {10, 3}, {10, 5}, {10, 8},
                                   {3, 1}, {5, 1}, {8, 1}, {3, 10}, {5, 10}, {8, 10}};
      EXPECT_EQ(std::set<Cell>(pieces['h'].begin(), pieces['h'].end()), ring);
    }
  }
}

// Lands join only through the middle four cells of each side, which every template keeps as plain
// ground. The bells' tune is written on a sign of another biome's land: that land is dealt on every
// island once its biome is bought out, and wherever it falls and whatever its draws, a player who comes
// in from any side can walk up to the sign and read the tune the bells want.
TEST(ShippedLands, TheBellTuneSignIsReadFromWhereverItsLandIsEntered) {
  const LandTemplates lands = Shipped();
  ASSERT_EQ(lands.error, "");
  for (int t = 0; t < kLandTemplatesNeeded; ++t) {
    const std::vector<std::string>& rows = lands.lands[t].rows;
    for (int i = 4; i < 8; ++i) {
      EXPECT_EQ(rows[0][i], '.') << "template " << t << " top";
      EXPECT_EQ(rows[11][i], '.') << "template " << t << " bottom";
      EXPECT_EQ(rows[i][0], '.') << "template " << t << " left";
      EXPECT_EQ(rows[i][11], '.') << "template " << t << " right";
    }
  }

  int tuneLand = -1;
  for (int t = 0; t < kLandTemplatesNeeded; ++t) {
    for (const std::string& row : lands.lands[t].rows) {
      if (row.find('a') == std::string::npos) continue;
      EXPECT_EQ(tuneLand, -1) << "a second tune sign in template " << t;
      tuneLand = t;
    }
  }
  ASSERT_NE(tuneLand, -1);
  const Biome biome = PoolBiome(tuneLand);
  std::vector<Cell> places;
  for (int row = 0; row < kLandsAcross; ++row) {
    for (int column = 0; column < kLandsAcross; ++column) {
      if (LayoutBiome(column, row) == biome) places.push_back({column, row});
    }
  }
  // As many lands of the biome as templates in its pool: buying them all deals every one of them.
  EXPECT_EQ(places.size(), NewLandPools()[static_cast<int>(biome)].size());

  for (const Cell& place : places) {
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
      SCOPED_TRACE("land " + std::to_string(place[0]) + ", " + std::to_string(place[1]) + ", seed " +
                   std::to_string(seed));
      RandomSource rng(seed);
      const std::vector<StampStep> steps = StampLand(
          lands.lands[tuneLand], {.landColumn = place[0], .landRow = place[1], .biome = biome}, rng);
      const PlacedObject* sign = nullptr;
      for (const StampStep& step : steps) {
        if (step.action == StampStep::Action::Create && step.placed.object == LandObject::Signpost) {
          sign = &step.placed;
        }
      }
      ASSERT_NE(sign, nullptr);
      // High, middle and low marks, as the bells ring high, middle and low.
      std::vector<int> written;
      for (std::size_t i = 0; i < sign->msg.size(); ++i) {
        if (sign->msg.compare(i, 2, "\xC2\xA8") == 0) {
          written.push_back(3);
          ++i;
        } else {
          written.push_back(sign->msg[i] == '-' ? 2 : sign->msg[i] == '_' ? 1 : 0);
        }
      }
      std::vector<int> wanted;
      for (int step = 0; BellWanted(step) != 0; ++step) wanted.push_back(BellWanted(step));
      EXPECT_EQ(written, wanted);

      const Stamped land = StampShipped(lands.lands[tuneLand], biome, place, seed);
      const double signX = sign->x - place[0] * kLandSize, signY = sign->y - place[1] * kLandSize;
      const std::array<std::vector<Cell>, 4> sides = {std::vector<Cell>{{4, 0}, {5, 0}, {6, 0}, {7, 0}},
                                                      std::vector<Cell>{{4, 11}, {5, 11}, {6, 11}, {7, 11}},
                                                      std::vector<Cell>{{0, 4}, {0, 5}, {0, 6}, {0, 7}},
                                                      std::vector<Cell>{{11, 4}, {11, 5}, {11, 6}, {11, 7}}};
      for (const std::vector<Cell>& side : sides) {
        bool reads = false;
        for (const Cell& c : Reach(land, side)) {
          // Standing on a cell next to it, not under it, puts the player within the sign's reach.
          const double dx = std::abs(c[0] * kCellSize + 8.0 - signX),
                       dy = std::abs(c[1] * kCellSize + 8.0 - signY);
          reads = reads || (dx <= 24 && dy <= 16 && (dx >= 16 || dy >= 16));
        }
        EXPECT_TRUE(reads) << "from the side of " << side[0][0] << ", " << side[0][1];
      }
    }
  }
}

// A big chest crushes whatever plain world object it lands on (only special objects push it aside), so
// no chest that a template places may touch a landmark of the same land: a dungeon entrance whose
// picture reaches over a chest's cell would be gone as soon as the land is bought.
TEST(ShippedLands, NoPlacedChestLandsOnAnotherObjectOfItsLand) {
  const std::filesystem::path assets = FindAssetsFolder();
  ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
  const LandTemplates lands = Shipped();
  ASSERT_EQ(lands.error, "");
  const KindId object = FindKind("parObject");
  const KindId special = FindKind("parSpecialObject");
  ASSERT_TRUE(object && special);
  const auto boxAt = [](KindId kind, double x, double y) {
    const KindInfo& info = GetKind(kind);
    const SpriteId mask = SpriteExists(info.mask) ? info.mask : info.sprite;
    if (!SpriteExists(mask)) return Box{};
    const SpriteInfo& sprite = GetSprite(mask);
    const int left = ToInt(x) - sprite.originX, top = ToInt(y) - sprite.originY;
    return Box{left + sprite.box.left, top + sprite.box.top, left + sprite.box.right,
               top + sprite.box.bottom};
  };
  for (int t = 0; t < kLandTemplatesNeeded; ++t) {
    SCOPED_TRACE("land template " + std::to_string(t));
    const Biome biome = PoolBiome(t);
    const Cell at = LandOfBiome(biome);
    RandomSource rng(1);
    const std::vector<StampStep> steps =
        StampLand(lands.lands[t], {.landColumn = at[0], .landRow = at[1], .biome = biome}, rng);
    std::vector<const PlacedObject*> chests, others;
    for (const StampStep& step : steps) {
      if (step.action != StampStep::Action::Create) continue;
      (step.placed.object == LandObject::TreasureChest ? chests : others).push_back(&step.placed);
    }
    const KindId chestKind = FindKind(LandObjectName(LandObject::TreasureChest));
    for (const PlacedObject* chest : chests) {
      const Box mine = boxAt(chestKind, chest->x, chest->y);
      ASSERT_FALSE(mine.Empty());
      for (const PlacedObject* other : others) {
        const KindId kind = FindKind(LandObjectName(other->object));
        if (!kind || !IsKindOrChild(kind, object) || IsKindOrChild(kind, special)) continue;
        EXPECT_FALSE(mine.Overlaps(boxAt(kind, other->x, other->y)))
            << "the chest at " << chest->x << ", " << chest->y << " crushes the "
            << LandObjectName(other->object) << " at " << other->x << ", " << other->y;
      }
    }
  }
}
