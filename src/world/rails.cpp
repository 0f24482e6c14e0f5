/*
 * Turns laid railroad cells into straight or curved pieces and walks those pieces to build a
 * route. AutotileRailroad checks which neighbours hold rails, and RailPieceFor picks the piece
 * stored in the floor map. BuildRailroadPath later follows only the stored pieces: StartStep
 * accepts or refuses the direction, then Travel carries a cell and a direction from piece to
 * piece. Cells around a change must therefore be re-pieced before a route is built.
 */
#include "world/rails.h"

#include <cmath>

#include "engine/runtime/paths/path.h"
#include "world/floors.h"
#include "world/land_grid.h"

namespace {

constexpr int kRail = static_cast<int>(FloorKind::Railroad);
constexpr int kMostCellsWalked = 100;

struct Cell {
  int column = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Rounds down rather than towards zero, so a position just left of column 0 falls in column -1.
Cell CellOf(double x, double y) {
  return {static_cast<int>(std::floor(x / kCellSize)), static_cast<int>(std::floor(y / kCellSize))};
}

double Centre(int cell) { return cell * kCellSize + kCellSize / 2.0; }

int PieceAt(const Floors& floors, Cell cell) {
  return floors.Piece(kRail, Centre(cell.column), Centre(cell.row));
}

void Step(Cell& cell, int direction) {
  switch (direction) {
    case kRailRight: cell.column += 1; break;
    case kRailDown: cell.row += 1; break;
    case kRailLeft: cell.column -= 1; break;
    case kRailUp: cell.row -= 1; break;
    default: break;
  }
}

// The first move off the starting piece, before any cell is walked. False when the piece refuses the
// direction. Straight pieces start the walk on their own cell; a curve steps onto the neighbour it joins
// on the side asked for.
bool StartStep(int piece, int direction, Cell& walk) {
  const auto refuse = [&](int a, int b) { return direction == a || direction == b; };
  const auto step = [&](int a, int b) {
    if (direction == a || direction == b) Step(walk, direction);
  };
  switch (piece) {
    case kRailAcross: return !refuse(kRailDown, kRailUp);
    case kRailUpDown: return !refuse(kRailRight, kRailLeft);
    // From an up-right curve at column 5, row 5, up starts the walk at row 4 and right starts it
    // at column 6.
    case kRailUpRight:
      if (refuse(kRailDown, kRailLeft)) return false;
      step(kRailUp, kRailRight);
      return true;
    case kRailUpLeft:
      if (refuse(kRailRight, kRailDown)) return false;
      step(kRailLeft, kRailUp);
      return true;
    case kRailDownRight:
      if (refuse(kRailLeft, kRailUp)) return false;
      step(kRailDown, kRailRight);
      return true;
    case kRailDownLeft:
      if (refuse(kRailRight, kRailUp)) return false;
      step(kRailDown, kRailLeft);
      return true;
    default: return true;
  }
}

// One cell of the walk: the piece turns the direction of travel and gives the move, or none. A train
// that meets a curve from a side it does not join keeps going the way the curve leaves, or stands.
void Travel(int piece, int& direction, Cell& walk) {
  const auto move = [&](int towards) { Step(walk, towards); };
  switch (piece) {
    case kRailAcross:
      if (direction == kRailLeft || direction == kRailRight) move(direction);
      return;
    case kRailUpDown:
      if (direction == kRailUp || direction == kRailDown) move(direction);
      return;
    // `direction` is the way of travel, so moving left means arriving from the right. At column 4,
    // row 5 such a train turns up and goes to row 4; one moving down leaves to column 5.
    case kRailUpRight:
      if (direction == kRailLeft) direction = kRailUp;
      if (direction == kRailDown) {
        direction = kRailRight;
        move(kRailRight);
        return;
      }
      move(kRailUp);
      return;
    case kRailUpLeft:
      if (direction == kRailRight) direction = kRailUp;
      if (direction == kRailDown) {
        direction = kRailLeft;
        move(kRailLeft);
        return;
      }
      move(kRailUp);
      return;
    // Unlike the up curves, the down curves move a train only when it arrives from a side they
    // join.
    case kRailDownRight:
      if (direction == kRailLeft) {
        direction = kRailDown;
        move(kRailDown);
      } else if (direction == kRailUp) {
        direction = kRailRight;
        move(kRailRight);
      }
      return;
    case kRailDownLeft:
      if (direction == kRailRight) {
        direction = kRailDown;
        move(kRailDown);
      } else if (direction == kRailUp) {
        direction = kRailLeft;
        move(kRailLeft);
      }
      return;
    default: return;
  }
}

}  // namespace

int RailPieceFor(bool right, bool above, bool left, bool below) {
  // Curves are tested before straights and up before down, so a full crossing becomes up-right,
  // and left, right and below together become down-right. A lone side neighbour, or none, falls
  // through to the horizontal piece.
  if (above && right) return kRailUpRight;
  if (above && left) return kRailUpLeft;
  if (below && right) return kRailDownRight;
  if (below && left) return kRailDownLeft;
  if (above || below) return kRailUpDown;
  return kRailAcross;
}

void Floors::AutotileRailroad(double x, double y, bool recurse) {
  const double cx = x + kCellSize / 2.0;
  const double cy = y + kCellSize / 2.0;
  if (!Check(cx, cy, kRail)) return;
  const double right[2] = {cx + kCellSize, cy};
  const double above[2] = {cx, cy - kCellSize};
  const double left[2] = {cx - kCellSize, cy};
  const double below[2] = {cx, cy + kCellSize};
  bool has[4] = {};
  int i = 0;
  // The order must match RailPieceFor's parameters, since has[] is filled by position. The inner
  // call expects a top-left corner, hence the half cell taken off, and passes false so that
  // neighbours do not re-piece each other endlessly.
  for (const double* neighbour : {right, above, left, below}) {
    has[i++] = Check(neighbour[0], neighbour[1], kRail);
    if (recurse) AutotileRailroad(neighbour[0] - kCellSize / 2.0, neighbour[1] - kCellSize / 2.0, false);
  }
  Set(kRail, CellOf(cx, cy).column, CellOf(cx, cy).row, RailPieceFor(has[0], has[1], has[2], has[3]));
}

void AutotileRailroad(Floors& floors, double x, double y, bool recurse) {
  floors.AutotileRailroad(x, y, recurse);
}

void AutotileRailroad(double x, double y, bool recurse) { TheFloors().AutotileRailroad(x, y, recurse); }

void BuildRailroadPath(const Floors& floors, Path& path, int direction, double x, double y) {
  path.Clear();
  path.AddPoint(x, y);
  Cell walk = CellOf(x, y);
  if (!StartStep(PieceAt(floors, walk), direction, walk)) return;
  bool started = false;
  Cell first;
  for (int i = 0; i < kMostCellsWalked; ++i) {
    const int piece = PieceAt(floors, walk);
    if (piece == kRailNone) break;
    path.AddPoint(Centre(walk.column), Centre(walk.row), 100);
    // After a curved start the first walked cell is the neighbour, so a closed loop ends when that
    // neighbour comes round again, with the starting curve as its last point.
    if (!started) {
      started = true;
      first = walk;
    }
    Travel(piece, direction, walk);
    if (walk == first) break;
  }
}

void BuildRailroadPath(Path& path, int direction, double x, double y) {
  BuildRailroadPath(TheFloors(), path, direction, x, y);
}

// A straight start adds its own cell's centre before moving, so two points can mean that no other
// rail was reached.
bool RailRouteOpen(const Path& path) { return path.PointCount() > 2; }
