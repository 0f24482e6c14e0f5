// The drive tool's little bot: what a player does over and over on the island, done by the keys and the
// mouse. It looks at the room as the player sees it (what stands where, which ground is water), finds a
// way on foot, and works or fetches what it went for. Nothing is arranged: it survives other random
// draws because it chooses its targets from what is there.

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <set>

#include "app/drive/drive_runner.h"
#include "app/game_host.h"
#include "combat/damage.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "content/item_table.h"
#include "core/box_gap.h"
#include "core/game_options.h"
#include "crafting/placement_ghost.h"
#include "enemies/objThunderSpirit.h"
#include "enemies/objWatcher.h"
#include "engine/input/input.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/paths/path_grid.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "inventory/holdings.h"
#include "objects/path_rebuild.h"
#include "player/objPlayer.h"
#include "world/game_world.h"

namespace {

// The ground as the bot reads it: one cell per path cell, free where nothing solid stands and there
// is no water.
struct WalkGrid {
  double left = 0;
  double top = 0;
  int columns = 0;
  int rows = 0;
  int cell = kPathCellSize;
  std::vector<char> free;
  // Steps from the player's cell, and the cell each was reached from; -1 where unreached.
  std::vector<int> steps;
  std::vector<int> from;

  int Index(int column, int row) const { return row * columns + column; }
  bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < columns && row < rows; }
  int ColumnAt(double x) const { return static_cast<int>(std::floor((x - left) / cell)); }
  int RowAt(double y) const { return static_cast<int>(std::floor((y - top) / cell)); }
  Vec2 Centre(int index) const {
    const int row = index / columns;
    return {left + (index % columns + 0.5) * cell, top + (row + 0.5) * cell};
  }
  bool FreeAt(int column, int row) const { return Inside(column, row) && free[Index(column, row)]; }
};

// `throughGrowth`: what grew (trees, rocks, bushes) does not stand in the way, as it does not for a
// player who clears it.
WalkGrid ReadGround(double fromX, double fromY, const std::set<int>& avoid, bool throughGrowth = false) {
  const PathGrid& paths = WorldPathGrid();
  WalkGrid grid;
  // Half a path cell: the player's feet are narrow, and gaps between things are often half a cell wide.
  grid.cell = std::max(1, paths.CellWidth() / 2);
  grid.left = paths.Left();
  grid.top = paths.Top();
  grid.columns = paths.Columns() * paths.CellWidth() / grid.cell;
  grid.rows = paths.Rows() * paths.CellHeight() / grid.cell;
  const int cells = grid.columns * grid.rows;
  grid.free.assign(cells, 0);
  // The island's sea lies only under the island; other rooms are walled by their solids alone.
  const Terrain& terrain = TheGameWorld().terrain;
  const bool island = CurrentRoomName() == "rmGame";
  for (int i = 0; i < cells; ++i) {
    const Vec2 centre = grid.Centre(i);
    grid.free[i] = !island || !terrain.WaterCollision(centre.x, centre.y);
  }
  // What stands in the way, by its whole box: the player bumps into boxes, not into the drawn shape.
  const KindId solid = FindKind("parSolid");
  const KindId entity = FindKind("parEntity");
  const KindId natural = FindKind("parNatural");
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), solid) || IsKindOrChild(instance.Kind(), entity)) return;
    if (throughGrowth && natural && IsKindOrChild(instance.Kind(), natural)) return;
    const Box box = instance.BoundingBox();
    if (box.Empty()) return;
    for (int r = std::max(0, grid.RowAt(box.top)); r <= std::min(grid.rows - 1, grid.RowAt(box.bottom));
         ++r) {
      for (int c = std::max(0, grid.ColumnAt(box.left));
           c <= std::min(grid.columns - 1, grid.ColumnAt(box.right)); ++c) {
        grid.free[grid.Index(c, r)] = 0;
      }
    }
  });
  for (const int cell : avoid) grid.free[cell] = 0;
  // A breadth-first walk from the player's own cell, which counts as free whatever it holds.
  grid.steps.assign(cells, -1);
  grid.from.assign(cells, -1);
  const int startColumn = grid.ColumnAt(fromX);
  const int startRow = grid.RowAt(fromY);
  if (!grid.Inside(startColumn, startRow)) return grid;
  std::deque<int> open{grid.Index(startColumn, startRow)};
  grid.steps[open.front()] = 0;
  while (!open.empty()) {
    const int at = open.front();
    open.pop_front();
    const int column = at % grid.columns;
    const int row = at / grid.columns;
    static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& side : kSides) {
      const int c = column + side[0];
      const int r = row + side[1];
      if (!grid.FreeAt(c, r)) continue;
      const int next = grid.Index(c, r);
      if (grid.steps[next] >= 0) continue;
      grid.steps[next] = grid.steps[at] + 1;
      grid.from[next] = at;
      open.push_back(next);
    }
  }
  return grid;
}

// The reachable cell nearest on foot that touches the box (one cell around it), or -1.
int ApproachCell(const WalkGrid& grid, const Box& box) {
  const int c1 = grid.ColumnAt(box.left) - 1;
  const int c2 = grid.ColumnAt(box.right) + 1;
  const int r1 = grid.RowAt(box.top) - 1;
  const int r2 = grid.RowAt(box.bottom) + 1;
  int best = -1;
  for (int r = r1; r <= r2; ++r) {
    for (int c = c1; c <= c2; ++c) {
      if (!grid.Inside(c, r)) continue;
      const int index = grid.Index(c, r);
      if (grid.steps[index] < 0) continue;
      if (best < 0 || grid.steps[index] < grid.steps[best]) best = index;
    }
  }
  return best;
}

Box BoxOf(const Instance& instance) {
  Box box = instance.BoundingBox();
  if (box.Empty()) {
    const int x = ToInt(instance.x.Get());
    const int y = ToInt(instance.y.Get());
    box = {x, y, x, y};
  }
  return box;
}

Vec2 CentreOf(const Box& box) { return {(box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0}; }

bool InView(const Box& box) {
  const Camera& camera = TheWorld().GetCamera();
  return box.right >= camera.x && box.left <= camera.x + camera.width && box.bottom >= camera.y &&
         box.top <= camera.y + camera.height;
}

// The nearest on foot of the kind that the bot has not given up on: of those in view, else of all in the
// room. Those out of view are asleep but still there, and a player walks over to them.
Instance* NearestWorkable(const WalkGrid& grid, KindId kind, const std::set<int>& passedOver) {
  Instance* target = nullptr;
  int targetSteps = 0;
  bool targetInView = false;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), kind) || passedOver.contains(instance.Id())) return;
    const Box box = BoxOf(instance);
    const int cell = ApproachCell(grid, box);
    if (cell < 0) return;
    const bool inView = InView(box);
    const int steps = grid.steps[cell];
    if (!target || (inView && !targetInView) || (inView == targetInView && steps < targetSteps)) {
      target = &instance;
      targetSteps = steps;
      targetInView = inView;
    }
  });
  return target;
}

// The nearest of the kind within `reach` pixels of the point, asleep or not, that is not passed over.
Instance* NearestWithin(KindId kind, double x, double y, double reach, const std::set<int>& passedOver) {
  Instance* nearest = nullptr;
  double best = reach;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), kind) || passedOver.contains(instance.Id())) return;
    const Box box = BoxOf(instance);
    const double dx = std::max({0.0, box.left - x, x - box.right});
    const double dy = std::max({0.0, box.top - y, y - box.bottom});
    const double distance = std::hypot(dx, dy);
    if (distance <= best) {
      best = distance;
      nearest = &instance;
    }
  });
  return nearest;
}

// Where to point at a thing to work it without striking a building beside it: the point of it nearest to
// the player that lies clear of every building's box by the width of the tool's probe; none when all of it
// lies against a building.
std::optional<Vec2> ClearAim(const Instance& target, double fromX, double fromY) {
  const Vec2 first = AimPoint(target, fromX, fromY);
  const KindId building = FindKind("parStructure");
  if (!building) return first;
  std::vector<Box> buildings;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (IsKindOrChild(instance.Kind(), building) && !instance.BoundingBox().Empty()) {
      buildings.push_back(instance.BoundingBox());
    }
  });
  const auto clear = [&](Vec2 point) {
    constexpr double kProbe = 6;
    for (const Box& box : buildings) {
      if (point.x + kProbe >= box.left && point.x - kProbe <= box.right && point.y + kProbe >= box.top &&
          point.y - kProbe <= box.bottom) {
        return false;
      }
    }
    return true;
  };
  if (clear(first)) return first;
  const Box box = BoxOf(target);
  std::optional<Vec2> best;
  double bestDistance = 1e18;
  for (int y = box.top; y <= box.bottom; y += 2) {
    for (int x = box.left; x <= box.right; x += 2) {
      const Vec2 point{static_cast<double>(x), static_cast<double>(y)};
      const double distance = std::hypot(point.x - fromX, point.y - fromY);
      if (distance < bestDistance && clear(point)) {
        best = point;
        bestDistance = distance;
      }
    }
  }
  return best;
}

// A watcher that the bot gave up on (`passedOver`) with the box within its reach and `margin` more, or
// none. Its beam never tires: a player who cannot cut it down keeps out of its reach.
const objWatcher* GivenUpEyeNear(const Box& box, const std::set<int>& passedOver, double margin) {
  const objWatcher* found = nullptr;
  TheWorld().ForEach<objWatcher>([&](objWatcher& eye) {
    if (eye.hp <= 0 || !passedOver.contains(eye.Id()) ||
        BoxGap(eye.BoundingBox(), box) > kWatcherRange + margin)
      return true;
    found = &eye;
    return false;
  });
  return found;
}

// What the building being placed makes: its structure's object, a building or (a spike trap) a foe.
KindId BuiltKind(const Instance& ghost) {
  const auto* placing = dynamic_cast<const objNewBuilding*>(&ghost);
  const ContentRegistry* content = GameContent();
  const StructureRecord* record = placing && content ? StructureGet(*content, placing->structure) : nullptr;
  return record ? FindKind(record->object) : KindId{};
}

}  // namespace

bool DriveRunner::WalkPath(const DriveCommand& command, double targetX, double targetY, const Box* around) {
  const int x = ToInt(targetX);
  const int y = ToInt(targetY);
  const Box goal = around ? *around : Box{x, y, x, y};
  // Cells the player got stuck on; the next way is found around them.
  std::set<int> avoid;
  for (int attempt = 0;; ++attempt) {
    const objPlayer* player = LocalPlayer();
    if (!player) return Fail(command, "there is no player to walk");
    const WalkGrid grid = ReadGround(player->x, player->y, avoid);
    const int end = ApproachCell(grid, goal);
    if (end < 0) return Fail(command, Format("there is no way on foot to ({}, {})", targetX, targetY));
    std::vector<int> cells;
    for (int at = end; at >= 0 && grid.from[at] >= 0; at = grid.from[at]) cells.push_back(at);
    std::reverse(cells.begin(), cells.end());
    bool stuck = false;
    const bool lastTry = attempt + 1 >= kWalkAttempts;
    for (std::size_t i = 0; i < cells.size() && !stuck; ++i) {
      const Vec2 point = grid.Centre(cells[i]);
      const bool last = i + 1 == cells.size() && around;
      // Corners are cut a little: a waypoint counts as reached once the player is within half a cell.
      const bool walked = lastTry ? WalkTo(command, point.x, point.y, last ? 4 : grid.cell / 2.0, !last)
                                  : TryStep(command, point.x, point.y, last ? 4 : grid.cell / 2.0, !last);
      if (!walked) {
        if (lastTry || walkBroken_) return false;
        avoid.insert(cells[i]);
        stuck = true;
      }
    }
    if (stuck) continue;
    // Without something to stand beside, the point itself is the last step.
    if (!around) {
      if (TryStep(command, targetX, targetY, 4, false)) return true;
      // Held up just short of it, by the edge of something: near enough to pick up what lies there.
      const objPlayer* standing = LocalPlayer();
      if (standing && std::hypot(targetX - standing->x, targetY - standing->y) <= kNearEnough) return true;
      return WalkTo(command, targetX, targetY, 4);
    }
    return true;
  }
}

bool DriveRunner::TryStep(const DriveCommand& command, double targetX, double targetY, double near,
                          bool passing) {
  const bool wasQuiet = quiet_;
  quiet_ = true;
  const bool walked = WalkTo(command, targetX, targetY, near, passing);
  quiet_ = wasQuiet;
  return walked;
}

bool DriveRunner::TryWalk(const DriveCommand& command, double targetX, double targetY, const Box* around) {
  const bool wasQuiet = quiet_;
  quiet_ = true;
  const bool walked = WalkPath(command, targetX, targetY, around);
  quiet_ = wasQuiet;
  if (!walked) {
    // Whatever was held is let go before the next try.
    Input& input = host_.GetInput();
    for (const char key : {'W', 'A', 'S', 'D'}) input.Push(InputEvent::Key(vk::Key(key), false));
  }
  return walked;
}

// All the energy that the food in the bag would give.
double FoodInBag() {
  const std::optional<Holdings> holdings = LocalHoldings();
  if (!holdings) return 0;
  double energy = 0;
  for (const InventorySlot& slot : holdings->Usable()) {
    const ItemRecord* record = slot.count > 0 ? GameItem(slot.item) : nullptr;
    if (record && record->type == ItemType::Consumable) energy += record->energy * slot.count;
  }
  return energy;
}

// How many of the item the bag holds.
int CountInBag(int item) {
  const std::optional<Holdings> holdings = LocalHoldings();
  if (!holdings) return 0;
  int count = 0;
  for (const InventorySlot& slot : holdings->Usable()) {
    if (slot.item == item) count += slot.count;
  }
  return count;
}

// The food in the bag that gives the most of what is asked (energy, or hearts), or none; foods that did
// not go down are left out.
std::optional<int> BestFood(const std::set<int>& refused, double ItemRecord::*gives = &ItemRecord::energy) {
  const std::optional<Holdings> holdings = LocalHoldings();
  if (!holdings) return std::nullopt;
  std::optional<int> best;
  double most = 0;
  for (const InventorySlot& slot : holdings->Usable()) {
    const ItemRecord* record = slot.count > 0 && !refused.contains(slot.item) ? GameItem(slot.item) : nullptr;
    if (record && !record->onUse.Empty() && record->*gives > most) {
      best = slot.item;
      most = record->*gives;
    }
  }
  return best;
}

bool DriveRunner::EatFromBag(const DriveCommand& command, int item) {
  Input& input = host_.GetInput();
  const auto click = [&] {
    input.Push(InputEvent::MouseButton(mouse::kLeft, true));
    input.Push(InputEvent::MouseButton(mouse::kLeft, false));
  };
  // The bag, the food's slot, its Use button: as a player eats.
  input.Push(InputEvent::Key(vk::kEscape, true));
  input.Push(InputEvent::Key(vk::kEscape, false));
  Frames(kMenuCloseFrames);
  DriveCommand point = command;
  point.words = {"over", "slot", std::string(ItemMemberNames()[item])};
  const bool wasQuiet = quiet_;
  quiet_ = true;
  if (MouseOverMenu(point)) {
    Frames(2);
    click();
    Frames(20);
    point.words = {"over", "ui", "itemUseButton"};
    if (MouseOverMenu(point)) {
      Frames(2);
      click();
      Frames(5);
    }
  }
  quiet_ = wasQuiet;
  // What did not go down is told by the energy that did not rise; only a bag that stays open fails.
  return CloseMenus(command);
}

bool DriveRunner::FetchGround(const DriveCommand& command, std::set<int>& passedOver, double radius) {
  const objPlayer* player = LocalPlayer();
  const KindId groundItem = FindKind("parResource");
  if (!player || !groundItem) return false;
  Instance* nearest = nullptr;
  double best = radius;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), groundItem) || passedOver.contains(instance.Id())) return;
    const double distance = std::hypot(instance.x - player->x, instance.y - player->y);
    if (distance < best) {
      best = distance;
      nearest = &instance;
    }
  });
  if (!nearest) return false;
  const int id = nearest->Id();
  const Box box = BoxOf(*nearest);
  // With a mouse, pointing at what lies in view picks it up; only what is out of view is walked to.
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse && InView(box)) {
    Input& input = host_.GetInput();
    for (int frame = 0; frame < kFetchFrames && TheWorld().Find(id); ++frame) {
      const Camera& camera = TheWorld().GetCamera();
      const Instance* lying = TheWorld().Find(id);
      PushGuiPointer((lying->x - camera.x) * input.GuiWidth() / camera.width,
                     (lying->y - camera.y) * input.GuiHeight() / camera.height);
      Frames(1);
    }
    if (!TheWorld().Find(id)) return true;
  }
  // What fell under the edge of a building is fetched from beside it: it flies to a player that near.
  Box beside = box;
  beside.left -= kPathCellSize;
  beside.top -= kPathCellSize;
  beside.right += kPathCellSize;
  beside.bottom += kPathCellSize;
  if (!TryWalk(command, CentreOf(box).x, CentreOf(box).y, nullptr) &&
      !TryWalk(command, CentreOf(box).x, CentreOf(box).y, &beside)) {
    passedOver.insert(id);
    return true;
  }
  for (int frame = 0; frame < kFetchFrames && TheWorld().Find(id); ++frame) Frames(1);
  // A full bag leaves it lying: the bot does not come back for it.
  if (TheWorld().Find(id)) passedOver.insert(id);
  return true;
}

bool DriveRunner::Collect(const DriveCommand& command) {
  const long long limit = framesRun_ + ToInt(command.numbers[0]);
  std::set<int> passedOver;
  std::set<int> foesLeft;
  for (;;) {
    std::string text;
    bool truthy = false;
    if (!Evaluate(command, true, text, truthy)) return Fail(command, text);
    if (truthy) return true;
    const objPlayer* player = LocalPlayer();
    if (framesRun_ > limit) {
      int left = 0;
      if (const KindId groundItem = FindKind("parResource")) {
        TheWorld().ForEachInstance(
            [&](Instance& instance) { left += IsKindOrChild(instance.Kind(), groundItem); });
      }
      return Fail(command,
                  Format("still {} after {} frames; {} ground items left, the player with {} hearts", text,
                         ToInt(command.numbers[0]), left, player ? NumberText(player->hp) : "none"));
    }
    // A fallen player reaches nothing: what lies about is left for when the player is up again.
    if (player && (player->hp <= 0 || !player->visible)) {
      Frames(kReviveWaitFrames);
      continue;
    }
    if (DismissPopUp() || Defend(command, foesLeft)) continue;
    if (FetchGround(command, passedOver, kCollectRadius)) continue;
    // What could not be reached from one place may lie in view or on a clear way from where the
    // player stands now: all of it is tried again after a short wait.
    passedOver.clear();
    Frames(kCollectWaitFrames);
  }
}

bool DriveRunner::Gather(const DriveCommand& command) {
  const KindId kind = FindKind(command.words[0]);
  if (!kind) return Fail(command, "\"" + command.words[0] + "\" is no object kind");
  const long long limit = framesRun_ + ToInt(command.numbers[0]);
  const KindId natural = FindKind("parNatural");
  std::set<int> passedOver;
  std::set<int> refusedFood;
  for (;;) {
    std::string text;
    bool truthy = false;
    if (!Evaluate(command, true, text, truthy)) return Fail(command, text);
    if (truthy) return true;
    if (framesRun_ > limit) {
      int left = 0;
      TheWorld().ForEachInstance([&](Instance& instance) { left += IsKindOrChild(instance.Kind(), kind); });
      const objPlayer* player = LocalPlayer();
      return Fail(command,
                  Format("still {} after {} frames; {} {} left, {} passed over, the player at ({}, {}) "
                         "with energy {}",
                         text, ToInt(command.numbers[0]), left, command.words[0], passedOver.size(),
                         player ? ToInt(player->x.Get()) : 0, player ? ToInt(player->y.Get()) : 0,
                         player ? NumberText(player->energy) : "none"));
    }
    const objPlayer* player = LocalPlayer();
    if (!player) return Fail(command, "there is no player to gather with");
    // A player who has fallen waits for the count to bring them back where they fell.
    if (player->hp <= 0 || !player->visible) {
      Frames(kReviveWaitFrames);
      continue;
    }
    // Out of the reach of an eye the bot could not cut down, first of all: back from a fall beside
    // one, a player who stayed would fall to it again and again.
    if (const objWatcher* eye = GivenUpEyeNear(player->BoundingBox(), passedOver, 0)) {
      if (!WalkOutOfReach(command, *eye)) Frames(kRegrowWaitFrames);
      continue;
    }
    // A tired player eats what the bag holds; with nothing to eat, berries come first. Once half the
    // energy is spent, berries are picked as well while the bag holds less food than a good meal.
    bool hungry = FoodInBag() < kFoodReserve && player->energy < player->energyMax / 2;
    if (player->energy < std::max(kTiredEnergy, player->energyMax * kTiredShare)) {
      if (const std::optional<bool> ate = EatWhenTired(command, refusedFood)) {
        if (!*ate) return false;
        continue;
      }
      hungry = true;
    }
    // A player back from a fall has one heart: food that mends hearts is eaten while there is some.
    if (player->hp < player->hpMax) {
      if (const std::optional<int> food = BestFood(refusedFood, &ItemRecord::healing)) {
        const double before = player->hp;
        if (!EatFromBag(command, *food)) return false;
        const objPlayer* fed = LocalPlayer();
        if (fed && fed->hp <= before) refusedFood.insert(*food);
        continue;
      }
    }
    // A reward shown over the island is looked at and put away; a foe at hand is fought off; then what
    // lies on the ground nearby is fetched, which flies to the player once close.
    if (DismissPopUp()) continue;
    if (Defend(command, passedOver)) continue;
    if (FetchGround(command, passedOver, kFetchRadius)) continue;
    // The nearest on foot of those in view, else of all in the room. When none is left, the ground is
    // cleared of other things that grew, so that there is room for more of it: the island grows only so
    // much at a time.
    const WalkGrid grid = ReadGround(player->x, player->y, {});
    const KindId bush = FindKind("objBush");
    Instance* target = hungry && bush ? NearestWorkable(grid, bush, passedOver) : nullptr;
    if (!target) target = NearestWorkable(grid, kind, passedOver);
    if (!target) target = NearestWorkable(grid, natural, passedOver);
    // Hemmed in, with nothing to walk to: what grew round the player is worked from where it stands.
    bool hemmedIn = false;
    if (!target) {
      // The reachable ground nearest to the nearest thing that grew, and from there, a swing at it.
      if (Instance* nearest = NearestWithin(natural, player->x, player->y, 1e9, passedOver)) {
        const Vec2 centre = CentreOf(BoxOf(*nearest));
        int closest = -1;
        double best = 1e18;
        for (int i = 0; i < grid.columns * grid.rows; ++i) {
          if (grid.steps[i] < 0) continue;
          const Vec2 at = grid.Centre(i);
          const double distance = std::hypot(at.x - centre.x, at.y - centre.y);
          if (distance < best) best = distance, closest = i;
        }
        if (closest >= 0) {
          const Vec2 spot = grid.Centre(closest);
          TryWalk(command, spot.x, spot.y, nullptr);
        }
      }
      if (const objPlayer* standing = LocalPlayer()) {
        target = NearestWithin(natural, standing->x, standing->y, kToolReach, passedOver);
      }
      hemmedIn = target != nullptr;
    }
    if (!target) {
      // Nothing at all to work: wait for the island to grow more.
      Frames(kRegrowWaitFrames);
      continue;
    }
    // A foe that comes near breaks off the walk and the work, to be fought off first: a player
    // swinging at a rock with its back to a slime is the slime's.
    const int id = target->Id();
    const Box box = BoxOf(*target);
    // What lies within the reach of such an eye is left to it.
    if (GivenUpEyeNear(box, passedOver, kToolReach)) {
      passedOver.insert(id);
      continue;
    }
    const auto foeNear = [&] { return ThreatNear(passedOver) != nullptr; };
    walkBroken_ = false;
    walkBreak_ = foeNear;
    const bool walked = hemmedIn || TryWalk(command, CentreOf(box).x, CentreOf(box).y, &box);
    walkBreak_ = nullptr;
    const bool broken = walkBroken_;
    walkBroken_ = false;
    if (broken) continue;
    if (!walked) {
      passedOver.insert(id);
      continue;
    }
    if (!WorkUntilGone(id, foeNear) && !foeNear()) passedOver.insert(id);
  }
}

bool DriveRunner::WalkOutOfReach(const DriveCommand& command, const objWatcher& eye) {
  const Box from = eye.BoundingBox();
  const double beyond = kWatcherRange + 2 * kPathCellSize;
  // The nearest ground on foot that lies a step beyond its reach.
  const auto spotBeyond = [&]() -> std::optional<Vec2> {
    const objPlayer* player = LocalPlayer();
    if (!player) return std::nullopt;
    const WalkGrid grid = ReadGround(player->x, player->y, {});
    int best = -1;
    for (int i = 0; i < grid.columns * grid.rows; ++i) {
      if (grid.steps[i] < 0) continue;
      const Vec2 at = grid.Centre(i);
      const int x = ToInt(at.x);
      const int y = ToInt(at.y);
      if (BoxGap(from, Box{x, y, x, y}) <= beyond) continue;
      if (best < 0 || grid.steps[i] < grid.steps[best]) best = i;
    }
    if (best < 0) return std::nullopt;
    return grid.Centre(best);
  };
  // Back from a fall in a gap beside the eye, the player steps out of the gap first.
  std::optional<Vec2> spot = spotBeyond();
  if (!spot && StepOut([&] { return spotBeyond().has_value(); })) spot = spotBeyond();
  return spot && TryWalk(command, spot->x, spot->y, nullptr);
}

namespace {

// How far from the player's middle a blow at a creature is aimed; the game's own reach is a little more.
constexpr double kStrikeReach = 30;

// The chamber of a dungeon at the point, or none.
Instance* ChamberAt(double x, double y) {
  const KindId chamber = FindKind("objDungeonRoom");
  return chamber ? InstancePosition(x, y, chamber) : nullptr;
}

// The nearest instance of the kind that still has hit points, one in the player's own chamber before
// any other; a foe in its dying moments is done with.
Instance* NearestAlive(KindId kind, double x, double y) {
  const Instance* home = ChamberAt(x, y);
  Instance* best = nullptr;
  double bestDistance = 1e18;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), kind) || !instance.Exists()) return;
    if (const auto* thing = dynamic_cast<const GameObject*>(&instance); thing && thing->hp <= 0) return;
    double distance = std::hypot(instance.x - x, instance.y - y);
    if (ChamberAt(instance.x, instance.y) != home) distance += 1e9;
    if (distance < bestDistance) bestDistance = distance, best = &instance;
  });
  return best;
}

// The nearest watcher that has the player in its sights, charging or burning; none when no eye aims at
// it. Its beam never tires and takes a heart each time the blink of the last one ends, so it is cut down
// before anything else: it never moves, and it falls to a few blows. The one already being cut down is
// kept to; those out of reach on foot (`passedOver`) are left; a player kept from harm for longer than
// a hit's blink leaves the eyes be.
Instance* EyeOnPlayer(const objPlayer& player, int kept = -1, const std::set<int>& passedOver = {}) {
  if (player.invulFrames > kHurtInvulnerability) return nullptr;
  objWatcher* best = nullptr;
  double bestDistance = 1e18;
  TheWorld().ForEach<objWatcher>([&](objWatcher& eye) {
    if (eye.hp <= 0 || eye.target.Get() != &player || passedOver.contains(eye.Id())) return true;
    const double distance = eye.Id() == kept ? 0 : std::hypot(eye.x - player.x, eye.y - player.y);
    if (distance < bestDistance) bestDistance = distance, best = &eye;
    return true;
  });
  return best;
}

// Where to point at a foe to strike it: its middle, where its body is, or as far toward it as a blow
// reaches from the player's own middle. The corner of a big foe's box is often empty, and a blow
// that meets nothing there only stops the player in its tracks.
Vec2 StrikeAim(const Instance& foe, const Instance& striker) {
  const Box box = BoxOf(foe);
  const Vec2 middle = CentreOf(box);
  const Vec2 from = CentreOf(BoxOf(striker));
  const double distance = std::hypot(middle.x - from.x, middle.y - from.y);
  if (distance <= kStrikeReach) return middle;
  const double part = kStrikeReach / distance;
  const Vec2 toward{from.x + (middle.x - from.x) * part, from.y + (middle.y - from.y) * part};
  return {std::clamp(toward.x, double(box.left), double(box.right)),
          std::clamp(toward.y, double(box.top), double(box.bottom))};
}

// How far beyond a landing foe's body the player stands to be missed, and how far through its leap
// the player starts to step away.
constexpr double kLandingMargin = 14;
constexpr double kLeapDodge = 0.4;
// A shot is a thing that moves at least this many pixels a frame; one that will pass the player's feet
// within the margin in fewer frames than the look ahead is stepped aside from.
constexpr double kShotPace = 1;
constexpr double kShotMargin = 12;
constexpr double kShotLookAhead = 40;
// A charging foe's pace once its rush is under way, in pixels a frame.
constexpr double kChargePace = 2;

// Where a foe in the air comes down, when it shows the spot it leapt for; none while it stands.
std::optional<Vec2> LandingOf(Instance& foe) {
  const FieldSlot grounded = FindField(foe, "grounded");
  const FieldSlot landX = FindField(foe, "target_x");
  const FieldSlot landY = FindField(foe, "target_y");
  if (!grounded || !landX || !landY || grounded.GetBool().value_or(true)) return std::nullopt;
  const std::optional<double> x = landX.GetNumber();
  const std::optional<double> y = landY.GetNumber();
  if (!x || !y) return std::nullopt;
  return Vec2{*x, *y};
}

// How far through its leap a foe in the air is, from 0 at the take-off to 1 at the landing; 1 when it
// does not show its leap's progress.
double LeapDone(Instance& foe) {
  const std::optional<double> timer = FindField(foe, "timer").GetNumber();
  const std::optional<double> length = FindField(foe, "length").GetNumber();
  if (!timer || !length || *length <= 0) return 1;
  return *timer / *length;
}

// The way out from under every foe in the air that is coming down on the player: away from each
// spot the player stands too near, the nearer the stronger, so that stepping from one landing does not
// lead into the next. None while nothing is coming down on the player.
std::optional<Vec2> AwayFromLandings(const objPlayer& player) {
  const KindId enemy = FindKind("parEnemy");
  if (!enemy) return std::nullopt;
  bool threatened = false;
  Vec2 away{0, 0};
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), enemy) || !instance.Exists()) return;
    const std::optional<Vec2> spot = LandingOf(instance);
    if (!spot) return;
    const Box box = BoxOf(instance);
    // Its body, wherever it lands, and a step's margin around the player's own feet.
    const double clear = std::max(box.right - box.left, box.bottom - box.top) / 2.0 + kLandingMargin;
    const double awayX = player.x - spot->x;
    const double awayY = player.y - spot->y;
    const double distance = std::hypot(awayX, awayY);
    // Spots a little beyond the margin still push, so that the step out does not end on one of them.
    if (distance >= clear * 1.5) return;
    // Out of the way only once the leap comes down: stepped aside too early, the player gives up its
    // blows for nothing, and among many leaping foes it would never stand still.
    if (distance < clear && LeapDone(instance) >= kLeapDodge) threatened = true;
    const double push = (clear * 1.5 - distance) / clear;
    // Right on the spot, out to one side.
    if (distance < 1) {
      away.x += push;
      return;
    }
    away.x += awayX / distance * push;
    away.y += awayY / distance * push;
  });
  if (!threatened) return std::nullopt;
  const double length = std::hypot(away.x, away.y);
  return length < 0.01 ? Vec2{1, 0} : Vec2{away.x / length, away.y / length};
}

// The nearest shot flying at the player: a moving thing that is neither a creature, a world object nor
// something to pick up, or a foe in a charge (a boar's rush), whose way passes the player's feet within
// a step in the next moment. Its motion is read from where it stood the frame before.
std::optional<Vec2> ShotAtPlayer(const objPlayer& player) {
  const KindId entity = FindKind("parEntity");
  const KindId object = FindKind("parObject");
  const KindId pickUp = FindKind("parResource");
  const KindId enemy = FindKind("parEnemy");
  std::optional<Vec2> nearest;
  double soonest = kShotLookAhead;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!instance.Exists()) return;
    for (const KindId kind : {object, pickUp}) {
      if (kind && IsKindOrChild(instance.Kind(), kind)) return;
    }
    const bool creature = entity && IsKindOrChild(instance.Kind(), entity);
    if (creature && !(enemy && IsKindOrChild(instance.Kind(), enemy) &&
                      FindField(instance, "charging").GetBool().value_or(false)))
      return;
    double moveX = instance.x - instance.xprevious;
    double moveY = instance.y - instance.yprevious;
    double pace = moveX * moveX + moveY * moveY;
    // A charge starts slowly and gathers speed: it is judged at its full pace from its first step.
    if (creature && pace > 0) {
      const double scale = kChargePace / std::sqrt(pace);
      moveX *= scale, moveY *= scale, pace = kChargePace * kChargePace;
    }
    if (pace < kShotPace * kShotPace) return;
    const double towardX = player.x - instance.x;
    const double towardY = player.y - instance.y;
    const double when = (towardX * moveX + towardY * moveY) / pace;
    if (when <= 0 || when >= soonest) return;
    const double missX = towardX - moveX * when;
    const double missY = towardY - moveY * when;
    if (std::hypot(missX, missY) > kShotMargin) return;
    soonest = when;
    // Out to the side of its way the player already leans to; square on, either side.
    const double length = std::sqrt(pace);
    double sideX = -moveY / length;
    double sideY = moveX / length;
    if (missX * sideX + missY * sideY < 0) sideX = -sideX, sideY = -sideY;
    nearest = Vec2{sideX, sideY};
  });
  return nearest;
}

// The way off a thunder spirit's dash line, from where it stands to its goal; none when the player
// stands clear of it.
std::optional<Vec2> OffDashLine(const objPlayer& player, const objThunderSpirit& spirit) {
  const Box box = BoxOf(spirit);
  const double clear = std::max(box.right - box.left, box.bottom - box.top) / 2.0 + kLandingMargin;
  const double lineX = spirit.moveX - spirit.x;
  const double lineY = spirit.moveY - spirit.y;
  const double length = std::hypot(lineX, lineY);
  const double toward = (player.x - spirit.x) * lineX + (player.y - spirit.y) * lineY;
  const double along = length < 1 ? 0 : std::clamp(toward / (length * length), 0.0, 1.0);
  const double offX = player.x - (spirit.x + lineX * along);
  const double offY = player.y - (spirit.y + lineY * along);
  const double off = std::hypot(offX, offY);
  if (off >= clear) return std::nullopt;
  if (off >= 1) return Vec2{offX / off, offY / off};
  // Right on the line: out to one side of it.
  return length >= 1 ? Vec2{-lineY / length, lineX / length} : Vec2{1, 0};
}

// The way out of a thunder spirit's combo: off the line of the dash it winds up or makes, and out of
// the square about its chamber's middle that its later dashes fall in, since where the next one goes is
// drawn only as it starts. None while no spirit near the player is in a combo.
//
// Against a boss that calls spirits to its side (`boss`), only the dash it winds up at the player is
// stepped off: the boss stands in the chamber's middle, where its own later dashes and all its
// summons' dashes fall, and a player who kept out of there would never strike the boss, whose fall
// takes its summons with it. A blow taken there blinks the player, who strikes on through the blink.
std::optional<Vec2> AwayFromDashes(const objPlayer& player, const Instance* boss) {
  if (boss) {
    const auto* spirit = dynamic_cast<const objThunderSpirit*>(boss);
    if (!spirit || spirit->hp <= 0 || spirit->attackDelay <= 0) return std::nullopt;
    return OffDashLine(player, *spirit);
  }
  std::optional<Vec2> way;
  TheWorld().ForEach<objThunderSpirit>([&](objThunderSpirit& spirit) {
    if (spirit.hp <= 0 || (spirit.attackDelay <= 0 && spirit.moves <= 0)) return true;
    if ((way = OffDashLine(player, spirit))) return false;
    // The later dashes of a combo in a chamber land within reach of its middle; an eye that aims at the
    // player there is cut down all the same, for its beam is sure to land and a dash is not.
    Instance* chamber = ChamberAt(spirit.x, spirit.y);
    if (!chamber || spirit.moves <= 0 || EyeOnPlayer(player)) return true;
    const Box box = BoxOf(spirit);
    const double clear = std::max(box.right - box.left, box.bottom - box.top) / 2.0 + kLandingMargin;
    const double fromX = player.x - chamber->x;
    const double fromY = player.y - chamber->y;
    const double edge = kSpiritRoomReach + clear;
    if (std::abs(fromX) >= edge || std::abs(fromY) >= edge) return true;
    // Out by the nearer side.
    way = std::abs(fromX) >= std::abs(fromY) ? Vec2{fromX < 0 ? -1.0 : 1.0, 0}
                                             : Vec2{0, fromY < 0 ? -1.0 : 1.0};
    return false;
  });
  return way;
}

// Which way to step out of harm: from under a foe coming down, off a thunder spirit's dash, or aside
// from a shot; none when no harm is on its way. `boss`: the boss that calls foes to its side being
// fought, or none.
std::optional<Vec2> WayOutOfHarm(const objPlayer& player, const Instance* boss = nullptr) {
  if (const std::optional<Vec2> away = AwayFromLandings(player)) return away;
  if (const std::optional<Vec2> away = AwayFromDashes(player, boss)) return away;
  return ShotAtPlayer(player);
}

// Of the sixteen ways round, the one nearest `way` along which the ground stays open for a few steps;
// `way` itself when every one is shut. Stepping from harm into a wall or the sea only stands still.
Vec2 OpenWay(const WalkGrid& grid, const objPlayer& player, Vec2 way) {
  constexpr int kWays = 16;
  constexpr double kLook[] = {6, 12, 18};
  std::optional<Vec2> best;
  double bestDot = -2;
  for (int i = 0; i < kWays; ++i) {
    const double turn = i * 2 * std::numbers::pi / kWays;
    const Vec2 dir{std::cos(turn), std::sin(turn)};
    const double dot = dir.x * way.x + dir.y * way.y;
    if (dot <= bestDot) continue;
    const bool open = std::ranges::all_of(kLook, [&](double ahead) {
      return grid.FreeAt(grid.ColumnAt(player.x + dir.x * ahead), grid.RowAt(player.y + dir.y * ahead));
    });
    if (open) bestDot = dot, best = dir;
  }
  return best.value_or(way);
}

}  // namespace

bool DriveRunner::StepOutOfHarm() {
  const objPlayer* player = LocalPlayer();
  // While the player still blinks from a hit nothing can hurt it, so the fight goes on; but harm that
  // comes down as the blinking ends is stepped out of beforehand.
  if (!player || player->invulFrames > kBlinkEndFrames) return false;
  std::optional<Vec2> way = WayOutOfHarm(*player, BossFought());
  if (!way) return false;
  const WalkGrid grid = ReadGround(player->x, player->y, {});
  // Away from the spot, straight out; right on it, to one side; along the open ground.
  Input& input = host_.GetInput();
  input.Push(InputEvent::MouseButton(mouse::kLeft, false));
  const int keys[] = {vk::Key('W'), vk::Key('A'), vk::Key('S'), vk::Key('D')};
  for (int frame = 0; frame < kDodgeFrames && way; ++frame) {
    const Vec2 open = OpenWay(grid, *player, *way);
    // The keys of the way's main directions; a small slant is left out, so the step is a quick one.
    const bool want[4] = {open.y<-0.38, open.x<-0.38, open.y> 0.38, open.x> 0.38};
    for (int k = 0; k < 4; ++k) input.Push(InputEvent::Key(keys[k], want[k]));
    Frames(1);
    player = LocalPlayer();
    if (!player || player->hp <= 0) break;
    way = WayOutOfHarm(*player, BossFought());
  }
  for (const int key : keys) input.Push(InputEvent::Key(key, false));
  return true;
}

std::optional<bool> DriveRunner::EatWhenTired(const DriveCommand& command, std::set<int>& refusedFood) {
  const objPlayer* player = LocalPlayer();
  if (!player || player->energy >= std::max(kTiredEnergy, player->energyMax * kTiredShare))
    return std::nullopt;
  const std::optional<int> food = BestFood(refusedFood);
  if (!food) return std::nullopt;
  const double before = player->energy;
  if (!EatFromBag(command, *food)) return false;
  const objPlayer* fed = LocalPlayer();
  if (fed && fed->energy <= before) refusedFood.insert(*food);
  return true;
}

bool DriveRunner::MendInFight(const DriveCommand& command, std::set<int>& refusedFood, double heaviestBlow) {
  const objPlayer* player = LocalPlayer();
  if (!player || player->hp <= 0) return false;
  // Running dry costs a heart: a tired fighter eats as a tired worker does.
  if (const std::optional<bool> ate = EatWhenTired(command, refusedFood)) return *ate;
  if (player->hp >= player->hpMax) return false;
  const std::optional<int> food = BestFood(refusedFood, &ItemRecord::healing);
  if (!food) return false;
  // The bag is opened in the thick of it only when it pays: once the meal's hearts all count, or once
  // the next heavy blow could be the last.
  const ItemRecord* meal = GameItem(*food);
  const double mends = meal ? meal->healing : 1;
  const double danger = std::max({player->hpMax / 2, kDangerHearts, heaviestBlow});
  if (player->hpMax - player->hp < mends && player->hp > danger) return false;
  // Food that was not eaten is passed over from then on; a blow taken while eating does not count
  // against it.
  const int before = CountInBag(*food);
  const double heartsBefore = player->hp;
  if (!EatFromBag(command, *food)) return false;
  // A blow that landed as the bag opened may have shut it before the meal: that food is tried again.
  const objPlayer* after = LocalPlayer();
  const bool struck = after && after->hp < heartsBefore;
  if (CountInBag(*food) >= before && !struck) refusedFood.insert(*food);
  return true;
}

bool DriveRunner::CloseIn(int id, bool toMiddle) {
  Input& input = host_.GetInput();
  const int keys[] = {vk::Key('W'), vk::Key('A'), vk::Key('S'), vk::Key('D')};
  const objPlayer* player = LocalPlayer();
  if (!player) return false;
  const double startX = player->x;
  const double startY = player->y;
  bool moved = false;
  for (int frame = 0; frame < kCloseInFrames; ++frame) {
    Instance* foe = TheWorld().Find(id);
    player = LocalPlayer();
    if (!foe || !player || player->hp <= 0) break;
    const Box box = BoxOf(*foe);
    const double dx = std::max({0.0, box.left - player->x, player->x - box.right});
    const double dy = std::max({0.0, box.top - player->y, player->y - box.bottom});
    const Vec2 middle = CentreOf(box);
    if (toMiddle ? std::hypot(middle.x - player->x, middle.y - player->y) <= kToolReach / 2
                 : std::hypot(dx, dy) <= kToolReach)
      break;
    const double wayX = middle.x - player->x;
    const double wayY = middle.y - player->y;
    const double length = std::max(1.0, std::hypot(wayX, wayY));
    const bool want[4] = {wayY / length<-0.38, wayX / length<-0.38, wayY / length> 0.38, wayX / length> 0.38};
    for (int k = 0; k < 4; ++k) input.Push(InputEvent::Key(keys[k], want[k]));
    Frames(1);
    // Harm on its way is stepped out of before the next step in.
    if (const objPlayer* now = LocalPlayer();
        now && now->invulFrames <= 0 && WayOutOfHarm(*now, BossFought()))
      break;
  }
  for (const int key : keys) input.Push(InputEvent::Key(key, false));
  player = LocalPlayer();
  if (player) moved = std::hypot(player->x - startX, player->y - startY) >= 1;
  return moved;
}

Instance* DriveRunner::PestWithin(KindId spared) {
  const KindId enemy = FindKind("parEnemy");
  const objPlayer* player = LocalPlayer();
  if (!enemy || !player) return nullptr;
  Instance* best = nullptr;
  double bestDistance = kToolReach;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (!IsKindOrChild(instance.Kind(), enemy) || IsKindOrChild(instance.Kind(), spared) ||
        !instance.Exists())
      return;
    const auto* thing = dynamic_cast<const GameObject*>(&instance);
    if (!thing || thing->hp <= 0 || instance.KindName() == "objSpikes" || instance.KindName() == "objDummy")
      return;
    const Box box = BoxOf(instance);
    const double dx = std::max({0.0, box.left - player->x, player->x - box.right});
    const double dy = std::max({0.0, box.top - player->y, player->y - box.bottom});
    const double distance = std::hypot(dx, dy);
    if (distance <= bestDistance) bestDistance = distance, best = &instance;
  });
  return best;
}

bool DriveRunner::Fight(const DriveCommand& command) {
  const KindId kind = FindKind(command.words[0]);
  if (!kind) return Fail(command, "\"" + command.words[0] + "\" is no object kind");
  const long long limit = framesRun_ + ToInt(command.numbers[0]);
  Input& input = host_.GetInput();
  const auto letGo = [&] { input.Push(InputEvent::MouseButton(mouse::kLeft, false)); };
  // The boss fought is forgotten however the fight ends.
  struct Forget {
    int& id;
    ~Forget() { id = -1; }
  } forget{bossFought_};
  std::set<int> refusedFood;
  double heaviestBlow = 0;
  double lastHearts = LocalPlayer() ? double(LocalPlayer()->hp) : 0;
  // The foe that a whole spell of blows left unhurt, or -1; the eye being cut down, or -1; the eyes
  // that there was no way to.
  int missed = -1;
  int eye = -1;
  std::set<int> unreachable;
  // Steps aside taken one after another with no walk up to the foe between them. Where shots come
  // without a pause (a row of turrets), a player stops dodging them all and goes in through the fire.
  int dodgesInARow = 0;
  for (;;) {
    std::string text;
    bool truthy = false;
    if (!Evaluate(command, true, text, truthy)) return letGo(), Fail(command, text);
    if (truthy) return letGo(), Frames(1), true;
    const objPlayer* player = LocalPlayer();
    if (!player) return letGo(), Fail(command, "there is no player to fight with");
    // The heaviest blow taken yet tells how low the player may let its hearts run.
    if (player->hp > 0 && player->hp < lastHearts)
      heaviestBlow = std::max(heaviestBlow, lastHearts - player->hp);
    lastHearts = player->hp;
    // A fallen player waits to be back on its feet, and a hurt one eats what mends hearts.
    if (player->hp <= 0 || !player->visible) {
      letGo();
      Frames(kReviveWaitFrames);
      continue;
    }
    if (MendInFight(command, refusedFood, heaviestBlow)) {
      if (const objPlayer* fed = LocalPlayer()) lastHearts = fed->hp;
      continue;
    }
    Instance* quarry = NearestAlive(kind, player->x, player->y);
    // A boss is what is fought in its chamber: what it calls to its side falls with it. Elsewhere an
    // eye that aims at the player is cut down first.
    const KindId boss = FindKind("parBoss");
    bossFought_ = quarry && boss && IsKindOrChild(quarry->Kind(), boss) ? quarry->Id() : -1;
    Instance* foe = quarry && bossFought_ < 0 ? EyeOnPlayer(*player, eye, unreachable) : nullptr;
    eye = foe ? foe->Id() : -1;
    if (!foe) foe = quarry;
    if (framesRun_ > limit || !foe) {
      const auto* thing = dynamic_cast<const GameObject*>(foe);
      if (!foe)
        return letGo(), Fail(command, Format("still {}, and no {} is left to fight", text, command.words[0]));
      return letGo(),
             Fail(command, Format("still {} after {} frames; {} at ({}, {}) with {} hit points", text,
                                  ToInt(command.numbers[0]), command.words[0], ToInt(foe->x.Get()),
                                  ToInt(foe->y.Get()), thing ? NumberText(thing->hp) : "no"));
    }
    const int id = foe->Id();
    const Box box = BoxOf(*foe);
    const double dx = std::max({0.0, box.left - player->x, player->x - box.right});
    const double dy = std::max({0.0, box.top - player->y, player->y - box.bottom});
    const bool goingIn = dodgesInARow >= kDodgesBeforeGoingIn;
    if (!goingIn && StepOutOfHarm()) {
      ++dodgesInARow;
      continue;
    }
    // While the foe is out of reach or in the air, the lesser foes within reach are cut down: left
    // alone, they pile up and hem the player in.
    int struck = id;
    if (std::hypot(dx, dy) > kToolReach || LandingOf(*foe)) {
      if (Instance* pest = PestWithin(kind)) struck = pest->Id();
    }
    if (struck == id && std::hypot(dx, dy) > kToolReach) {
      letGo();
      // A foe in the air is met where it has come down, not under it.
      if (LandingOf(*foe)) {
        Frames(5);
        continue;
      }
      // Near at hand on the island it is closed in on step by step, watching for harm; farther off,
      // when the straight way is blocked, and in the dungeons, whose doorways shut behind a fight, it
      // is walked to. A foe out of reach on foot is waited for: it comes, or the limit ends the fight.
      const bool near = std::hypot(dx, dy) <= kCloseInRadius && CurrentRoomName() == "rmGame";
      if (near && CloseIn(id)) continue;
      // The walk up to it breaks off when a blow lands or harm is on its way, to eat or step aside.
      const double heartsBefore = player->hp;
      walkBroken_ = false;
      walkBreak_ = [&] {
        const objPlayer* walker = LocalPlayer();
        return !walker || walker->hp < heartsBefore ||
               (!goingIn && walker->invulFrames <= kBlinkEndFrames && WayOutOfHarm(*walker, BossFought()));
      };
      const bool walked = TryWalk(command, CentreOf(box).x, CentreOf(box).y, &box);
      walkBreak_ = nullptr;
      dodgesInARow = 0;
      // Told once: a later walk of the script, which nothing breaks off, must not read it as its own.
      const bool broken = walkBroken_;
      walkBroken_ = false;
      if (!walked && !broken) {
        if (id == eye) unreachable.insert(id);
        Frames(10);
      }
      continue;
    }
    // A foe whose box is within reach but whose body the last blows did not touch (a big one, or one
    // that floats above its shadow) is stepped in under.
    if (struck == missed && CloseIn(struck, true)) continue;
    // Within reach: strike, pointing at it as it moves, for a short while before looking again.
    input.Push(InputEvent::MouseButton(mouse::kLeft, true));
    const auto* target = dynamic_cast<const GameObject*>(TheWorld().Find(struck));
    const double hpBefore = target ? double(target->hp) : 0;
    missed = -1;
    for (int frame = 0; frame < 20; ++frame) {
      Instance* still = TheWorld().Find(struck);
      if (!still) break;
      // A foe coming down on the player, or a shot at it, is stepped out of, as a player would.
      if (!goingIn && StepOutOfHarm()) {
        ++dodgesInARow;
        break;
      }
      if (frame == 19) dodgesInARow = 0;
      if (frame == 19 && target && target->hp >= hpBefore) missed = struck;
      const Camera& camera = TheWorld().GetCamera();
      const objPlayer* striker = LocalPlayer();
      const Vec2 aim = striker ? StrikeAim(*still, *striker) : CentreOf(BoxOf(*still));
      PushGuiPointer((aim.x - camera.x) * input.GuiWidth() / camera.width,
                     (aim.y - camera.y) * input.GuiHeight() / camera.height);
      Frames(1);
    }
  }
}

const Instance* DriveRunner::BossFought() const {
  return bossFought_ >= 0 ? TheWorld().Find(bossFought_) : nullptr;
}

void DriveRunner::StrikeAt(int id) {
  // Strike, pointing at it as it moves, for a short while before looking again.
  Input& input = host_.GetInput();
  input.Push(InputEvent::MouseButton(mouse::kLeft, true));
  for (int frame = 0; frame < kStrikeFrames; ++frame) {
    Instance* still = TheWorld().Find(id);
    if (!still) break;
    const Camera& camera = TheWorld().GetCamera();
    const objPlayer* striker = LocalPlayer();
    // Harm on its way breaks off the blows, to be stepped out of.
    if (striker && striker->invulFrames <= kBlinkEndFrames && WayOutOfHarm(*striker, BossFought())) break;
    // A creature is aimed at before any building under it, so one wholly over a building is struck there.
    const Vec2 aim = striker ? ClearAim(*still, striker->x, striker->y).value_or(CentreOf(BoxOf(*still)))
                             : CentreOf(BoxOf(*still));
    PushGuiPointer((aim.x - camera.x) * input.GuiWidth() / camera.width,
                   (aim.y - camera.y) * input.GuiHeight() / camera.height);
    Frames(1);
  }
}

bool DriveRunner::DismissPopUp() {
  const KindId popUp = FindKind("objItemGet");
  if (!popUp || !TheWorld().Any(popUp)) return false;
  // Looked at for a moment, then Interact.
  Frames(kPopUpLookFrames);
  Input& input = host_.GetInput();
  input.Push(InputEvent::Key(vk::Key('E'), true));
  input.Push(InputEvent::Key(vk::Key('E'), false));
  Frames(kPopUpLookFrames);
  return true;
}

Instance* DriveRunner::ThreatNear(const std::set<int>& passedOver) {
  const KindId enemy = FindKind("parEnemy");
  const objPlayer* player = LocalPlayer();
  if (!enemy || !player) return nullptr;
  Instance* foe = NearestAlive(enemy, player->x, player->y);
  if (!foe || passedOver.contains(foe->Id())) return nullptr;
  const Box box = BoxOf(*foe);
  const double dx = std::max({0.0, box.left - player->x, player->x - box.right});
  const double dy = std::max({0.0, box.top - player->y, player->y - box.bottom});
  return std::hypot(dx, dy) <= kThreatRadius ? foe : nullptr;
}

bool DriveRunner::Defend(const DriveCommand& command, std::set<int>& passedOver) {
  const objPlayer* player = LocalPlayer();
  Instance* foe = ThreatNear(passedOver);
  if (!foe || !player) return false;
  const auto distance = [](const Box& box, const objPlayer& from) {
    const double dx = std::max({0.0, box.left - from.x, from.x - box.right});
    const double dy = std::max({0.0, box.top - from.y, from.y - box.bottom});
    return std::hypot(dx, dy);
  };
  // A foe that comes close is fought off, for as long as the bot's patience lasts, with the sword worn
  // when the toolbar holds one (the tool in hand is taken back after), else with whatever is held: out
  // from under a foe coming down and aside from a charge or a shot, and eating when hurt, as in a fight.
  const int id = foe->Id();
  const int tool = player->HeldItem();
  const int sword = player->gearCurrent.size() > std::size_t(Gear::Sword)
                        ? player->gearCurrent[std::size_t(Gear::Sword)]
                        : kNoItem;
  const bool armed = sword >= 0 && sword != tool && TakeInHand(sword);
  Input& input = host_.GetInput();
  std::set<int> refusedFood;
  double heaviestBlow = 0;
  double lastHearts = player->hp;
  const long long until = framesRun_ + kDefendFrames;
  for (;;) {
    Instance* still = TheWorld().Find(id);
    const auto* thing = dynamic_cast<const GameObject*>(still);
    const objPlayer* fighter = LocalPlayer();
    // An eye that felled the player is given up on: it never moves, so it is kept away from instead.
    if (still && fighter && fighter->hp <= 0 && dynamic_cast<const objWatcher*>(still)) passedOver.insert(id);
    if (!still || (thing && thing->hp <= 0) || !fighter || fighter->hp <= 0) break;
    if (framesRun_ > until) {
      passedOver.insert(id);
      break;
    }
    if (fighter->hp < lastHearts) heaviestBlow = std::max(heaviestBlow, lastHearts - fighter->hp);
    lastHearts = fighter->hp;
    // A charge or a landing on its way is stepped out of before the bag is opened: a rush under way
    // goes on while the player eats.
    if (StepOutOfHarm()) continue;
    if (MendInFight(command, refusedFood, heaviestBlow)) {
      if (const objPlayer* fed = LocalPlayer()) lastHearts = fed->hp;
      continue;
    }
    const Box box = BoxOf(*still);
    if (distance(box, *fighter) > kToolReach) {
      input.Push(InputEvent::MouseButton(mouse::kLeft, false));
      if (distance(box, *fighter) > 2 * kThreatRadius) break;
      if (!CloseIn(id) && !TryWalk(command, CentreOf(box).x, CentreOf(box).y, &box)) Frames(10);
      continue;
    }
    StrikeAt(id);
  }
  input.Push(InputEvent::MouseButton(mouse::kLeft, false));
  Frames(1);
  if (armed && tool >= 0) TakeInHand(tool);
  return true;
}

// Works the thing with the held tool until it is gone, pointing at it as the view moves; false when it
// still stands after the bot's patience or `breakOff` ended the work.
bool DriveRunner::WorkUntilGone(int id, const std::function<bool()>& breakOff) {
  Input& input = host_.GetInput();
  bool gone = false;
  for (int frame = 0; frame < kWorkFrames; ++frame) {
    Instance* still = TheWorld().Find(id);
    if (!still) {
      gone = true;
      break;
    }
    if (breakOff && breakOff()) break;
    const Camera& camera = TheWorld().GetCamera();
    const objPlayer* worker = LocalPlayer();
    const std::optional<Vec2> aim = worker ? ClearAim(*still, worker->x, worker->y) : CentreOf(BoxOf(*still));
    // A thing wholly against a building is left alone: a swing at it could strike the building instead.
    if (!aim) break;
    PushGuiPointer((aim->x - camera.x) * input.GuiWidth() / camera.width,
                   (aim->y - camera.y) * input.GuiHeight() / camera.height);
    if (frame == 0) input.Push(InputEvent::MouseButton(mouse::kLeft, true));
    Frames(1);
  }
  input.Push(InputEvent::MouseButton(mouse::kLeft, false));
  Frames(1);
  return gone;
}

bool DriveRunner::WalkBeside(const DriveCommand& command, int id) {
  return WalkClearing(command, id, std::nullopt);
}

bool DriveRunner::WalkToSpot(const DriveCommand& command, double x, double y) {
  return WalkClearing(command, -1, Vec2{x, y});
}

bool DriveRunner::WalkClearing(const DriveCommand& command, int id, std::optional<Vec2> spot) {
  const KindId natural = FindKind("parNatural");
  std::set<int> passedOver;
  int steppedOut = 0;
  for (int cleared = 0;; ++cleared) {
    Box box;
    if (spot) {
      box = {ToInt(spot->x), ToInt(spot->y), ToInt(spot->x), ToInt(spot->y)};
    } else {
      Instance* target = TheWorld().Find(id);
      if (!target) return Fail(command, "what the player walked to is gone");
      box = BoxOf(*target);
    }
    // Beside a thing, within reach of it; onto a spot.
    const Box* around = spot ? nullptr : &box;
    if (TryWalk(command, CentreOf(box).x, CentreOf(box).y, around)) return true;
    const objPlayer* player = LocalPlayer();
    if (!player) return Fail(command, "there is no player to walk");
    // Held up short of it: near enough to use it, or something that grew stands in the way and is
    // cleared from where the player stands, as a player would.
    const double dx = std::max({0.0, box.left - player->x, player->x - box.right});
    const double dy = std::max({0.0, box.top - player->y, player->y - box.bottom});
    if (!spot && std::hypot(dx, dy) <= kUseReach) return true;
    Instance* growth = natural && cleared < kClearAttempts
                           ? NearestWithin(natural, player->x, player->y, kToolReach, passedOver)
                           : nullptr;
    if (!growth) {
      if (ClearWayTo(command, box)) return true;
      const auto wayOpen = [&] {
        const objPlayer* standing = LocalPlayer();
        return standing && ApproachCell(ReadGround(standing->x, standing->y, {}, true), box) >= 0;
      };
      if (steppedOut < kStepOutAttempts && StepOut(wayOpen)) {
        ++steppedOut;
        continue;
      }
      return WalkPath(command, CentreOf(box).x, CentreOf(box).y, around);
    }
    const int growthId = growth->Id();
    if (!WorkUntilGone(growthId)) passedOver.insert(growthId);
  }
}

bool DriveRunner::StepOut(const std::function<bool()>& wayOpen) {
  if (wayOpen()) return true;
  Input& input = host_.GetInput();
  for (const char key : {'A', 'D', 'W', 'S'}) {
    input.Push(InputEvent::Key(vk::Key(key), true));
    Frames(kStepOutFrames);
    input.Push(InputEvent::Key(vk::Key(key), false));
    Frames(1);
    if (wayOpen()) return true;
  }
  return false;
}

bool DriveRunner::ClearWayTo(const DriveCommand& command, const Box& goal) {
  const KindId natural = FindKind("parNatural");
  if (!natural) return false;
  std::set<int> passedOver;
  for (int cleared = 0; cleared < kClearWayAttempts; ++cleared) {
    const objPlayer* player = LocalPlayer();
    if (!player) return false;
    // The way that only growth blocks, and the first thing that grew on it.
    const WalkGrid grid = ReadGround(player->x, player->y, {}, true);
    const int end = ApproachCell(grid, goal);
    if (end < 0) return false;
    std::vector<int> cells;
    for (int at = end; at >= 0 && grid.from[at] >= 0; at = grid.from[at]) cells.push_back(at);
    std::reverse(cells.begin(), cells.end());
    Instance* blocker = nullptr;
    std::size_t before = 0;
    for (std::size_t i = 0; i < cells.size() && !blocker; ++i) {
      const Vec2 at = grid.Centre(cells[i]);
      blocker = NearestWithin(natural, at.x, at.y, grid.cell / 2.0, passedOver);
      before = i;
    }
    if (!blocker) return TryWalk(command, CentreOf(goal).x, CentreOf(goal).y, &goal);
    const int id = blocker->Id();
    if (before > 0) {
      const Vec2 stand = grid.Centre(cells[before - 1]);
      TryWalk(command, stand.x, stand.y, nullptr);
    }
    if (!WorkUntilGone(id)) passedOver.insert(id);
  }
  return false;
}

bool DriveRunner::Place(const DriveCommand& command) {
  const KindId ghostKind = FindKind("objNewBuilding");
  Instance* ghost = ghostKind ? TheWorld().Nth(ghostKind, 0) : nullptr;
  if (!ghost) return Fail(command, "no building is being placed");
  const int ghostId = ghost->Id();
  const objPlayer* player = LocalPlayer();
  if (!player) return Fail(command, "there is no player to build beside");
  // Free ground near the player, nearest first, as a player looks around for a spot.
  std::vector<Vec2> spots;
  for (int dy = -kPlaceReach; dy <= kPlaceReach; dy += kPathCellSize) {
    for (int dx = -kPlaceReach; dx <= kPlaceReach; dx += kPathCellSize) {
      if (std::hypot(dx, dy) >= 2 * kPathCellSize) spots.push_back({player->x + dx, player->y + dy});
    }
  }
  std::sort(spots.begin(), spots.end(), [&](Vec2 a, Vec2 b) {
    return std::hypot(a.x - player->x, a.y - player->y) < std::hypot(b.x - player->x, b.y - player->y);
  });
  Input& input = host_.GetInput();
  // A walkway is left round other buildings, so that the player never builds itself into a pocket.
  const KindId building = FindKind("parStructure");
  const auto crowded = [&](Vec2 spot) {
    bool near = false;
    TheWorld().ForEachInstance([&](Instance& instance) {
      if (near || &instance == ghost || !IsKindOrChild(instance.Kind(), building)) return;
      const Box box = instance.BoundingBox();
      if (box.Empty()) return;
      near = spot.x + kBuildingGap + 2 * kPathCellSize > box.left && spot.x - kBuildingGap < box.right &&
             spot.y + kBuildingGap + 2 * kPathCellSize > box.top && spot.y - kBuildingGap < box.bottom;
    });
    return near;
  };
  for (const Vec2 spot : spots) {
    Instance* still = TheWorld().Find(ghostId);
    if (!still) return Fail(command, "the building was put away before it found a place");
    if (building && crowded(spot)) continue;
    const Camera& camera = TheWorld().GetCamera();
    PushGuiPointer((spot.x - camera.x) * input.GuiWidth() / camera.width,
                   (spot.y - camera.y) * input.GuiHeight() / camera.height);
    Frames(3);
    const FieldSlot blocked = FindField(*still, "blocked");
    if (blocked && !blocked.GetBool().value_or(true)) {
      // The click is an order that waits out the lock after the last build; when the view drifts the
      // ghost off its cell meanwhile, the order lapses and nothing is built: the next spot is tried.
      const KindId built = BuiltKind(*still);
      const int before = built ? TheWorld().Count(built) : 0;
      input.Push(InputEvent::MouseButton(mouse::kLeft, true));
      Frames(1);
      input.Push(InputEvent::MouseButton(mouse::kLeft, false));
      Frames(1);
      if (!built) return true;
      for (int frame = 0; frame < kBuildWaitFrames; ++frame) {
        if (TheWorld().Count(built) > before) return true;
        Frames(1);
      }
    }
  }
  return Fail(command, "no free ground near the player to build on");
}

bool DriveRunner::CloseMenus(const DriveCommand& command) {
  Input& input = host_.GetInput();
  for (int press = 0; press < kMenuClosePresses; ++press) {
    if (!IsMenuOpen()) return true;
    input.Push(InputEvent::Key(vk::kEscape, true));
    input.Push(InputEvent::Key(vk::kEscape, false));
    // Menus close with a short fade; the next press waits for it.
    Frames(kMenuCloseFrames);
  }
  if (!IsMenuOpen()) return true;
  // Which screens stay, so that a failure tells what the bot could not get past.
  std::set<std::string> open;
  const KindId menu = FindKind("parMenu");
  const KindId manager = FindKind("uiManager");
  TheWorld().ForEachInstance([&](Instance& instance) {
    if ((menu && IsKindOrChild(instance.Kind(), menu)) ||
        (manager && IsKindOrChild(instance.Kind(), manager)))
      open.insert(std::string(KindName(instance.Kind())));
  });
  std::string names;
  for (const std::string& name : open) names += " " + name;
  return Fail(command, "a menu stays open after " + std::to_string(kMenuClosePresses) +
                           " presses of Escape:" + (names.empty() ? " none of the menu kinds" : names));
}

bool DriveRunner::Craft(const DriveCommand& command) {
  const std::string& station = command.words[0];
  const std::string& quantity = command.words[1];
  const std::string& recipe = command.words[2];
  const auto run = [&](const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      auto parsed = ParseDriveLine(step, command.line);
      auto* line = std::get_if<DriveCommand>(&parsed);
      if (!line) return Fail(command, "craft could not take the step \"" + step + "\"");
      if (!RunCommand(*line)) return false;
    }
    return true;
  };
  // What a player does at a station, step by step: walk up and use it; a use that something else in
  // the way took (a foe underfoot, a thing grown against the station) is tried again once that is
  // dealt with.
  const KindId menu = FindKind("uiCrafting");
  const KindId kind = FindKind(station);
  const KindId natural = FindKind("parNatural");
  std::set<int> passedOver;
  // A reward still shown over the island holds the player still: it is looked at and put away first.
  for (int popUp = 0; popUp < kUseAttempts && DismissPopUp(); ++popUp) {
  }
  for (int attempt = 0; attempt < kUseAttempts && !(menu && TheWorld().Any(menu)); ++attempt) {
    if (attempt > 0) {
      if (!CloseMenus(command)) return false;
      while (Defend(command, passedOver)) {
      }
      const objPlayer* player = LocalPlayer();
      Instance* used = player && kind ? InstanceNearest(player->x, player->y, kind) : nullptr;
      if (used && natural) {
        const Vec2 aim = AimPoint(*used, player->x, player->y);
        if (Instance* grown = NearestWithin(natural, aim.x, aim.y, kToolReach, passedOver)) {
          const int id = grown->Id();
          if (!WorkUntilGone(id)) passedOver.insert(id);
        }
      }
    }
    if (!run({"walk " + station, "mouse over " + station, "wait 2", "key tap E", "wait 20"})) return false;
  }
  // Then the recipe, the amount, and craft.
  std::vector<std::string> steps = {"mouse over ui " + recipe, "wait 2", "mouse click left", "wait 20"};
  if (quantity == "max") {
    steps.insert(steps.end(), {"mouse over ui craftMaxButton", "wait 2", "mouse click left", "wait 2"});
  } else {
    // Pointed at once; each further click adds one.
    steps.insert(steps.end(), {"mouse over ui craftButtonArrowRight", "wait 2"});
    for (int more = 1; more < std::stoi(quantity); ++more)
      steps.insert(steps.end(), {"mouse click left", "wait 4"});
  }
  steps.insert(steps.end(), {"mouse over ui craftButton", "wait 2", "mouse click left", "wait 30"});
  return run(steps);
}
