#pragma once

#include <string>

#include "engine/base/math.h"
#include "objects/placed/parObject.h"

// The island's doors into rooms of their own, and the two ways back. Each landmark is entered from
// below, standing before its door: the prompt springs up, Interact asks the partner along in a session
// (enterDungeon) or goes at once, and the use event saves the game and wipes through the loading room
// into the target. The exit door and the towers' portal quick-save and go back to the island.

// What the landmarks share: their own step (no burning, freezing or regrowth), the prompt, the
// see-through fade of their upper part, the completion mark.
class DungeonLandmark : public parObject {
 public:
  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnDraw() override;

  // The prompt's state: its opacity, the frames it has shown, its scales, and the chime played.
  double promptAlpha = 0;
  double promptTimer = 0;
  double promptXScale = 1;
  double promptYScale = 1;
  bool promptSound = false;

  TILLWICK_FIELDS(DungeonLandmark, parObject, promptAlpha, promptTimer, promptXScale, promptYScale,
                  promptSound)

 protected:
  // The see-through rectangle over the upper part, relative to the position.
  virtual Box FadeBox() const = 0;
  // Extra conditions for the prompt beyond being usable with no menu open.
  virtual bool PromptAllowed() const { return true; }
  // A seal owned draws the completion mark.
  virtual bool Completed() const { return false; }
  // The standing-below rule of the doors; the exit door has its own.
  virtual bool PlayerInPlace(const Instance& player) const;
  void EnterRoom(std::string_view room, int dungeon);

 private:
  double life_ = 0;
};

// The four dungeon entrances: the tomb in the desert, the skull maze in the graveyard, the crystal cave
// in the snow and the fire temple on the volcano.
class DungeonEntrance : public DungeonLandmark {
 public:
  void OnUse() override;

 protected:
  virtual int Dungeon() const = 0;
  bool Completed() const override;
};

class objAncientTombEntrance : public DungeonEntrance {
 public:
  void OnCreate() override;

 protected:
  int Dungeon() const override { return 0; }
  Box FadeBox() const override { return {-39, -90, 39, -45}; }
};

class objSkullMazeEntrance : public DungeonEntrance {
 protected:
  int Dungeon() const override { return 1; }
  Box FadeBox() const override { return {-43, -62, 43, -27}; }
};

class objCrystalCaveEntrance : public DungeonEntrance {
 protected:
  int Dungeon() const override { return 2; }
  Box FadeBox() const override { return {-41, -69, 55, -31}; }
};

class objFireTempleEntrance : public DungeonEntrance {
 protected:
  int Dungeon() const override { return 3; }
  Box FadeBox() const override { return {-44, -85, 44, -33}; }
};

// The space tower of an outer biome: its biome picks its look, seal and room on its first begin step.
class objSpaceTower : public DungeonLandmark {
 public:
  bool init = false;
  int mySeal = -4;
  int myDungeon = -4;
  std::string myDungeonRoom;
  bool enterThisTower = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnUse() override;

  TILLWICK_FIELDS(objSpaceTower, DungeonLandmark, init, mySeal, myDungeon, myDungeonRoom, enterThisTower)

 protected:
  Box FadeBox() const override { return {-42, -160, 43, -45}; }
  bool PromptAllowed() const override;
  bool Completed() const override;
};

// The wizard's tower: its interior is no dungeon.
class objWizardTower : public DungeonLandmark {
 public:
  void OnCreate() override;
  void OnUse() override;

 protected:
  Box FadeBox() const override { return {-42, -140, 42, -40}; }
};

// The towers' way home; it opens only once the room holds no treasure chest.
class objSpacePortal : public DungeonLandmark {
 public:
  void OnCreate() override;
  void OnUse() override;

 protected:
  Box FadeBox() const override { return {-19, -41, 18, -15}; }
  bool PromptAllowed() const override;
};

// The way out of a dungeon: an invisible spot before the door that the room's art draws.
// It is no world object: nothing hits, burns or saves it, and the player's aim finds it by name.
class objDoorBackToGame : public GameObject {
 public:
  double promptAlpha = 0;
  double promptTimer = 0;
  double promptXScale = 1;
  double promptYScale = 1;
  bool promptSound = false;
  double crafted = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDoorBackToGame, GameObject, promptAlpha, promptTimer, promptXScale, promptYScale,
                  promptSound, crafted)
};

// Every road out of a dungeon: quick save, the flag that reloads the island, the loading room.
void LeaveDungeon(bool throughLoading = true);
