#pragma once

#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"

// The room inside the druid tree: its floor and walls, and the wardrobe that stands against the back
// wall. The way back out is the dungeons' own door spot, before the door the hall draws.

// Draws the floor, the walls, the roots, the glow-caps and the door out, and brings the view in a
// little closer.
class objDruidTreeHall : public Instance {
 public:
  void OnRoomStart() override;
  void OnRoomEnd() override;
  void OnDraw() override;
};

// A stretch of the room's wall that no one walks through: `cellsX` by `cellsY` cells.
class objDruidTreeWall : public parSolid {
 public:
  int cellsX = 1;
  int cellsY = 1;

  TILLWICK_FIELDS(objDruidTreeWall, parSolid, cellsX, cellsY)
};

// The wardrobe: using it opens the wardrobe screen. Hits only make it wobble.
class objWardrobe : public parObject {
 public:
  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;
};
