#pragma once

#include <array>
#include <string>

#include "engine/runtime/ref.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"

// The museum building on its land of the island. It can be entered only from below its door; inside
// is a room of its own with the eight donation bundles. A player who wears the ninth seal sees it
// marked as completed.
class objMuseum : public parObject {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnDraw() override;
  void OnHit() override;
  // In a session both players go in together, once both have agreed.
  void InteractPressed() override;
};

// The player may use the museum from where it stands: below the door and at most 20 pixels to its side.
bool MuseumDoorReach(double museumX, double museumY, double playerX, double playerY);

// One donation bundle of the museum room. It bobs over its plinth and opens the socket picker, where
// the player gives items one at a time; a bundle whose entries are all complete gives a treasure chest
// and its feat, once.
class objMuseumBundle : public parObject {
 public:
  int number = 0;
  std::string name;
  int maxItems = 10;
  // Per entry: [0] item, [1] need, [4] drawn scale in the picker, [7] flash frames, [10] pop frames.
  std::array<std::array<double, 11>, 10> item{};
  bool completed = false;
  double ystart = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnDraw() override;
  void OnHit() override;

  // Reads the bundle's entries from the table; the room's creation code calls it after `number`.
  void Configure(int bundle);
  // The completion of this visit: the chest, and the first time the effects and the feat.
  void CheckCompletion();

  TILLWICK_FIELDS(objMuseumBundle, parObject, number, name, maxItems, completed, ystart)
};

// A glass case on a plinth that shows one entry's item once its count is reached.
class objMuseumShowcase : public parObject {
 public:
  Ref<objMuseumBundle> owner;
  int item = -4;
  // Set by the room: which bundle and entry it belongs to.
  int bundle = 0;
  int entry = 0;

  void OnCreate() override;
  void OnDraw() override;
  void OnHit() override;

  // Whether the entry it shows is complete.
  bool Showing() const;

  TILLWICK_FIELDS(objMuseumShowcase, parObject, owner, item, bundle, entry)
};

// The floor, walls and carpets of the museum room, drawn beneath everything.
class objMuseumHall : public Instance {
 public:
  void OnCreate() override;
  void OnRoomStart() override;
  void OnRoomEnd() override;
  void OnDraw() override;
};

// A stretch of wall of the museum room that no one walks through: `cellsX` by `cellsY` cells.
class objMuseumWall : public parSolid {
 public:
  int cellsX = 1;
  int cellsY = 1;

  void OnCreate() override;

  TILLWICK_FIELDS(objMuseumWall, parSolid, cellsX, cellsY)
};

// The way back out: a door at the foot of the room that takes the player home to the island.
class objMuseumExit : public parObject {
 public:
  bool leaving = false;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnDraw() override;
  void OnHit() override;

  TILLWICK_FIELDS(objMuseumExit, parObject, leaving)
};
