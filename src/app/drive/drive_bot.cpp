// The drive tool's little bot: what a player does over and over on the island, done by the keys and the
// mouse. It looks at the room as the player sees it (what stands where, which ground is water), finds a
// way on foot, and works or fetches what it went for. Nothing is arranged: it survives other random
// draws because it chooses its targets from what is there.

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "app/drive/drive_runner.h"
#include "app/game_host.h"
#include "engine/input/input.h"
#include "engine/runtime/camera.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/paths/path_grid.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/world.h"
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
    return {left + (index % columns + 0.5) * cell, top + (index / columns + 0.5) * cell};
  }
  bool FreeAt(int column, int row) const { return Inside(column, row) && free[Index(column, row)]; }
};

WalkGrid ReadGround(double fromX, double fromY) {
  PathGrid& paths = WorldPathGrid();
  paths.Refresh();
  WalkGrid grid;
  grid.left = paths.Left();
  grid.top = paths.Top();
  grid.columns = paths.Columns();
  grid.rows = paths.Rows();
  grid.cell = paths.CellWidth();
  const int cells = grid.columns * grid.rows;
  grid.free.assign(cells, 0);
  const Terrain& terrain = TheGameWorld().terrain;
  for (int i = 0; i < cells; ++i) {
    const Vec2 centre = grid.Centre(i);
    grid.free[i] =
        !paths.Blocked(i % grid.columns, i / grid.columns) && !terrain.WaterCollision(centre.x, centre.y);
  }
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

}  // namespace

bool DriveRunner::WalkPath(const DriveCommand& command, double targetX, double targetY, const Box* around) {
  const objPlayer* player = LocalPlayer();
  if (!player) return Fail(command, "there is no player to walk");
  const WalkGrid grid = ReadGround(player->x, player->y);
  const int x = ToInt(targetX);
  const int y = ToInt(targetY);
  const Box goal = around ? *around : Box{x, y, x, y};
  const int end = ApproachCell(grid, goal);
  if (end < 0) return Fail(command, Format("there is no way on foot to ({}, {})", targetX, targetY));
  std::vector<Vec2> waypoints;
  for (int at = end; at >= 0 && grid.from[at] >= 0; at = grid.from[at]) waypoints.push_back(grid.Centre(at));
  std::reverse(waypoints.begin(), waypoints.end());
  // Without something to stand beside, the point itself is the last step.
  if (!around) waypoints.push_back({targetX, targetY});
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    const bool last = i + 1 == waypoints.size();
    // Corners are cut a little: a waypoint counts as reached once the player is within half a cell.
    if (!WalkTo(command, waypoints[i].x, waypoints[i].y, last ? 4 : grid.cell / 2.0, !last)) return false;
  }
  return true;
}

bool DriveRunner::TryWalk(const DriveCommand& command, double targetX, double targetY, const Box* around) {
  quiet_ = true;
  const bool walked = WalkPath(command, targetX, targetY, around);
  quiet_ = false;
  if (!walked) {
    // Whatever was held is let go before the next try.
    Input& input = host_.GetInput();
    for (const char key : {'W', 'A', 'S', 'D'}) input.Push(InputEvent::Key(vk::Key(key), false));
  }
  return walked;
}

bool DriveRunner::Gather(const DriveCommand& command) {
  const KindId kind = FindKind(command.words[0]);
  if (!kind) return Fail(command, "\"" + command.words[0] + "\" is no object kind");
  const long long limit = framesRun_ + ToInt(command.numbers[0]);
  const KindId groundItem = FindKind("parResource");
  std::set<int> passedOver;
  Input& input = host_.GetInput();
  for (;;) {
    std::string text;
    bool truthy = false;
    if (!Evaluate(command, true, text, truthy)) return Fail(command, text);
    if (truthy) return true;
    if (framesRun_ > limit) {
      return Fail(command,
                  "still " + text + " after " + std::to_string(ToInt(command.numbers[0])) + " frames");
    }
    const objPlayer* player = LocalPlayer();
    if (!player) return Fail(command, "there is no player to gather with");
    // What lies on the ground nearby is fetched first; it flies to the player once close.
    if (groundItem) {
      if (Instance* item = InstanceNearest(player->x, player->y, groundItem);
          item && !passedOver.contains(item->Id()) &&
          std::hypot(item->x - player->x, item->y - player->y) < 200) {
        const int id = item->Id();
        const Box box = BoxOf(*item);
        if (!TryWalk(command, CentreOf(box).x, CentreOf(box).y, nullptr)) {
          passedOver.insert(id);
          continue;
        }
        for (int frame = 0; frame < 60 && TheWorld().Find(id); ++frame) Frames(1);
        if (TheWorld().Find(id)) passedOver.insert(id);
        continue;
      }
    }
    // The nearest on foot of those in view, else of all in the room.
    const WalkGrid grid = ReadGround(player->x, player->y);
    Instance* target = nullptr;
    int targetSteps = 0;
    bool targetInView = false;
    // Those out of view are asleep but still there, and a player walks over to them.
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
    if (!target) {
      // Nothing left to work: wait for the island to grow more, as a player would stroll about.
      Frames(kRegrowWaitFrames);
      continue;
    }
    const int id = target->Id();
    const Box box = BoxOf(*target);
    if (!TryWalk(command, CentreOf(box).x, CentreOf(box).y, &box)) {
      passedOver.insert(id);
      continue;
    }
    // Work it with the held tool until it is gone, pointing at it as the view moves.
    bool gone = false;
    for (int frame = 0; frame < kWorkFrames; ++frame) {
      Instance* still = TheWorld().Find(id);
      if (!still) {
        gone = true;
        break;
      }
      const Camera& camera = TheWorld().GetCamera();
      const Vec2 centre = CentreOf(BoxOf(*still));
      PushGuiPointer((centre.x - camera.x) * input.GuiWidth() / camera.width,
                     (centre.y - camera.y) * input.GuiHeight() / camera.height);
      if (frame == 0) input.Push(InputEvent::MouseButton(mouse::kLeft, true));
      Frames(1);
    }
    input.Push(InputEvent::MouseButton(mouse::kLeft, false));
    Frames(1);
    if (!gone) passedOver.insert(id);
  }
}
