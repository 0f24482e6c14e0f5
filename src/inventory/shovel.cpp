/*
 * Digs a square of 16-pixel cells whose side depends on the worn shovel. UseShovel finds the aimed
 * cell and walks the square; each cell that passes Diggable becomes dirt and rolls for its own
 * finds. The count of cells dug then decides whether the bonus finds, energy cost, sound and shake
 * follow. In the void zone only buried spots are dug up, and none of that follows.
 */
#include "inventory/shovel.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/use_script.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "inventory/tools.h"
#include "mods/mod_events.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/selection.h"
#include "player/skills.h"
#include "resources/objDigSpot.h"
#include "world/dirt.h"
#include "world/game_world.h"
#include "world/world_control.h"

namespace {

constexpr double kCell = 16;
constexpr double kEnergyPerCell = 0.35;

// The finds of the five-by-five shovel, one of them at random.
constexpr Item kOddFinds[] = {Item::Ruby,    Item::Amethyst, Item::Emerald, Item::Topaz, Item::Leather,
                              Item::Bone,    Item::Arrow,    Item::Poop,    Item::Paper, Item::Plastic,
                              Item::Crystal, Item::Egg,      Item::Thread};

// The threshold is a percentage: Roll(15) succeeds about 15 times in 100.
bool Roll(double threshold) { return Random(100) <= threshold; }

Item IronOrGold() { return IRandom(1) == 0 ? Item::IronOre : Item::GoldOre; }

// A cell that can be dug: land of the biome floor, strictly inside the room, with nothing standing on
// its centre and no soil yet.
bool Diggable(double x, double y) {
  World& world = TheWorld();
  // The bounds come first, so the lookups below are only asked about points inside the room.
  if (x <= 0 || y <= 0 || x >= world.RoomWidth() || y >= world.RoomHeight()) return false;
  if (DirtAt(x, y) != kNoDirt) return false;
  if (CollisionPoint(x, y, KindOf<parObject>(), false, nullptr)) return false;
  if (CollisionPoint(x, y, KindOf<parHerb>(), false, nullptr)) return false;
  // Spikes are looked up by name, and the test is skipped if no such kind is found.
  if (const KindId spikes = FindKind("objSpikes"); spikes && CollisionPoint(x, y, spikes, false, nullptr))
    return false;
  const Terrain& terrain = TheGameWorld().terrain;
  const int column = static_cast<int>(std::floor(x / kCell));
  const int row = static_cast<int>(std::floor(y / kCell));
  // The biome at the point picks which floor layer to read; an empty tile in that layer means
  // there is nothing to dig.
  return terrain.Floor(terrain.lands.GetBiome(x, y)).Get(column, row) != 0;
}

void DropFind(Instance& at, Item item, double x, double y) {
  // A shovel find is no one's destruction: it drops on whichever machine dug.
  DropItem(at, item, 1, {.forced = true, .at = Vec2{x, y}});
}

// What a dug cell turns up also counts toward the digger's feat.
constexpr int kDiggerFeat = 44;
constexpr double kDiggerStep = 2;

// Only finds rolled for a cell go through here. The bonus finds at the end of a dig call DropFind
// directly and so add nothing to the feat.
void DropCellFind(Instance& at, Item item, double x, double y) {
  DropFind(at, item, x, y);
  FeatAdd(kDiggerFeat, kDiggerStep);
}

}  // namespace

// The side of the dug square, in cells. Any other id, including the -4 that stands for no shovel
// worn, digs a single cell.
int ShovelDigSize(int shovel) {
  switch (static_cast<Item>(shovel)) {
    case Item::WaterShovel: return 2;
    case Item::NomadShovel: return 3;
    case Item::RoyalShovel: return 4;
    case Item::RoboticShovel: return 5;
    default: return 1;
  }
}

// Every path returns false, a successful dig included; what a dig costs is the energy taken near
// the end.
bool UseShovel(int) {
  objPlayer* player = LocalPlayer();
  if (!player || GetSelectionData(1) != objPlayer::kSelFreeCell || CurrentRoomName() != "rmGame")
    return false;
  const bool mouse = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  const Vec2 aim = mouse ? PointerInRoom() : Vec2{double(player->x), double(player->y)};
  // Snaps to the centre of the aimed cell: an aim of 37 falls in cell 2, which gives 2 * 16 + 8 =
  // 40.
  const double targetX = std::floor(aim.x / kCell) * kCell + kCell / 2;
  const double targetY = std::floor(aim.y / kCell) * kCell + kCell / 2;
  PlaySwing(0.9, 1.1);

  const int category = ToId(Gear::Shovel);
  const int worn =
      category < static_cast<int>(player->gearCurrent.size()) ? player->gearCurrent[category] : -4;
  const int n = ShovelDigSize(worn);
  const bool desert = TheGameWorld().terrain.lands.GetBiome(targetX, targetY) == Biome::Desert;
  const bool drilling = HasSkill(Skill::Drilling);
  int dug = 0;
  // The aimed cell is the square's corner, not its middle: with n = 3 the offsets are 0, 16 and 32
  // on both axes.
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double x = targetX + i * kCell, y = targetY + j * kCell;
      // The void has no soil to turn: the shovel only digs up what is buried there.
      if (IsVoidZone()) {
        // dug is not raised here, so a dig in the void ends at the zero check below and costs no
        // energy.
        if (DigUpSpotAt(x, y)) SoundPlay(sndShovel, {.pitch = CosmeticRange(0.9, 1.1)});
        continue;
      }
      // Fired before the floor and soil checks, so mods also hear of cells that turn out not to be
      // dug.
      ModEventFire("OnDig", {{"x", x}, {"y", y}});
      if (ThePlayerWorld().floorAt && ThePlayerWorld().floorAt(x, y) != 0) continue;
      if (!Diggable(x, y)) continue;
      ++dug;
      CreateDirt(x, y, n >= 2);
      // The chance of sand runs from 10 percent to 30, for a shovel of size 3 or more in the
      // desert. Each roll below is separate, so one cell can give several finds.
      if (Roll(10 + (n >= 3 ? 10 : 0) + (desert ? 10 : 0))) DropCellFind(*player, Item::Sand, x, y);
      if (drilling && Roll(15)) DropCellFind(*player, Item::Coal, x, y);
      if (n >= 4 && Roll(5)) DropCellFind(*player, IronOrGold(), x, y);
      if (n == 5 && Roll(5)) DropCellFind(*player, kOddFinds[IRandom(std::size(kOddFinds) - 1)], x, y);
      DigUpSpotAt(x, y);
    }
  }
  // With nothing dug the swing has still played, but no energy is taken and no bonus falls.
  if (dug == 0) return false;
  // These bonuses come once per dig, however many cells were turned, and without a roll.
  if (n >= 3) DropFind(*player, Item::Sand, targetX, targetY);
  if (n >= 4) DropFind(*player, IronOrGold(), targetX, targetY);
  // The best shovel turns up a buried spot of its own at every dig.
  if (n == 5) {
    // Created and destroyed on the spot, so it never stays in the world to be dug again.
    if (Ref<objDigSpot> bonus = Create<objDigSpot>(targetX, targetY)) DestroyInstance(*bonus.Get());
  }
  // Only cells really dug are charged: a full square of 25 costs 8.75, while blocked cells cost
  // nothing.
  player->EnergyDmg(kEnergyPerCell * dug);
  SoundPlay(sndShovel, {.pitch = CosmeticRange(0.9, 1.1)});
  if (WorldControl* control = TheWorldControl()) control->shake = IRandom(1) == 0 ? -0.5 : 0.5;
  PadRumble(0.75, 0.75, 12);
  return false;
}

void RegisterShovelUse() { SetUseScriptFunction(UseScript::Shovel, UseShovel); }
