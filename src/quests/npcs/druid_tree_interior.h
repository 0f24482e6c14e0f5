#pragma once

#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"

// The room inside the druid tree: its floor and walls, the wardrobe that stands against the back
// wall and the door back out to the island.

// Draws the floor, the walls, the roots and the glow-caps, and brings the view in a little closer.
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

// The door out: it takes the player back to the island, to where it stood before the tree.
class objDruidTreeExit : public parObject {
 public:
  bool leaving = false;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDruidTreeExit, parObject, leaving)
};
