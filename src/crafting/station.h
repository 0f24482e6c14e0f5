#pragma once

#include "engine/base/asset_ids.h"
#include "objects/placed/parStructure.h"

// What every crafting station shares: it is used to open its crafting menu, a droid may work at it,
// its hit points follow the player's damage when it is built, and its sprite plays while a job is set.
// Frame 0 is the station at rest; frames 1 to the last loop while it works, with the working sound at
// the end of each loop. Over a station with a job floats a pie of the current unit's progress with the
// item and the units still to come.
class CraftingStation : public parStructure {
 public:
  bool assignDroid = false;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnAnimationEnd() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(CraftingStation, parStructure, assignDroid)

 protected:
  struct Look {
    int structure = 0;
    int size = 2;
    SpriteId sprite;
    // Shown by a nuclear station while its job runs on fuel, and otherwise.
    SpriteId nuclearSprite;
    SpriteId neutralSprite;
    SoundId craftSound;
    SoundId workingSound;
    SoundId hitSounds[2];
    double light = 0.1;
  };
  // The station's identity, read once at its creation.
  virtual Look StationLook() const = 0;

 private:
  SpriteId sprite_;
  SpriteId nuclearSprite_;
  SpriteId neutralSprite_;
  SoundId workingSound_;
  SoundId hitSounds_[2];
};

class objFurnace : public CraftingStation {
 protected:
  Look StationLook() const override;
};

class objForge : public CraftingStation {
 protected:
  Look StationLook() const override;
};
