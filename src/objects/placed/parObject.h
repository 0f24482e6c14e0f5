#pragma once

#include <array>

#include "engine/base/asset_ids.h"
#include "objects/placed/parSolid.h"

// Every static thing placed in the world: resource nodes, structures, chests, dungeon props, landmarks,
// puzzle pieces. It takes hits (OnHit lowers the hit points by the local player's damage and nothing
// more), burns and freezes, squashes when struck, and dies in its own step once its hit points are
// gone, awarding its experience. Children set `hp`, `hpMax`, `xp` and `usable` after the parent's
// creation.
class parObject : public parSolid {
 public:
  // Frames since the last squash; the squash eases back while below 100.
  double animTime = 0;
  // False: a hit only flashes.
  bool canAttack = true;
  bool crafted = false;
  // False: creatures walk through it.
  bool movementCollide = true;
  // Frames left of laser contact.
  double reflectLaser = 0;
  // While frozen and lit, the four beams it sends on: their thickness and where each ends.
  double laserHeight = 0;
  std::array<double, 4> laserXDir{};
  std::array<double, 4> laserYDir{};
  // Mods clear these to skip the game's own part of an event.
  bool runStepEvent = true;
  bool runDestroyEvent = true;
  bool runCleanUpEvent = true;

  void OnCreate() override;
  void OnHit() override;
  void OnStep() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  // After placement: it starts to float when every cell of its footprint is a bridge over water, and
  // it clears the first plant it stands on.
  void OnPlaced() override;
  // The sprite with its squash, tints and flash, the selection cursor, a station's job timer and the
  // health bar of a struck object.
  void OnDraw() override;

  // What Interact at its prompt does: the use event; a door into a room of its own asks the partner
  // of a session along first.
  virtual void InteractPressed() { OnUserEvent(kUse); }
  // Frozen and lit, it sends the beam on four ways.
  virtual bool SplitsBeams() const { return true; }
  // The ice drawn over it while frozen.
  virtual SpriteId FreezeOverlay() const;

  // Bobs with the bridge it stands on; never cleared once set.
  bool floats = false;

  TILLWICK_FIELDS(parObject, parSolid, animTime, canAttack, crafted, movementCollide, reflectLaser,
                  laserHeight, laserXDir, laserYDir, runStepEvent, runDestroyEvent, runCleanUpEvent, floats)

 private:
  void SquashBack();
  void UsePromptStep();
  void AwardExperience();
  void FrozenStep();
};

// The health bar under a struck thing, drawn once a blow has taken a twentieth of its hit points: the
// white trail of what was just lost, then what is left. Placed below the sprite by half its height.
void DrawHealthBar(const GameObject& thing, SpriteId sprite);
