#pragma once

class Floors;
class Path;

// The railroad's track pieces, the values its floor map holds (0: no rail). Rails are not joined by
// the four-side rule of the other floors: each cell is one straight or curved piece, chosen from the
// rails around it when it is laid.
enum RailPiece {
  kRailNone = 0,
  kRailAcross = 1,     // left to right
  kRailUpDown = 2,     // top to bottom
  kRailUpRight = 3,    // joins the cell above and the cell to the right
  kRailUpLeft = 4,     // joins the cell above and the cell to the left
  kRailDownRight = 5,  // joins the cell below and the cell to the right
  kRailDownLeft = 6,   // joins the cell below and the cell to the left
};
inline constexpr int kRailPieces = 6;

// Directions of travel along the rails: 0 right, 1 down, 2 left, 3 up.
enum RailDirection { kRailRight = 0, kRailDown = 1, kRailLeft = 2, kRailUp = 3 };

// The piece a rail takes from which of its four neighbours hold rails. Junctions take the first piece
// their table row gives, so a T of rails above, below and to the right is a curve up and right.
int RailPieceFor(bool right, bool above, bool left, bool below);

// Chooses the piece of the rail at the cell whose top-left pixel is (x, y), and with `recurse` re-pieces
// its four neighbours once (each against its own neighbours). A cell without rail is left alone.
void AutotileRailroad(Floors& floors, double x, double y, bool recurse = true);
void AutotileRailroad(double x, double y, bool recurse = true);

// Fills `path` with the route along the rails in `direction`, starting from the caller's own position
// (x, y): the first point is that position, then the centre of every cell walked, at most 100. A path of
// two points or fewer means the rails do not go that way from here.
void BuildRailroadPath(const Floors& floors, Path& path, int direction, double x, double y);
void BuildRailroadPath(Path& path, int direction, double x, double y);

// Whether a route of `path` leads anywhere.
bool RailRouteOpen(const Path& path);
