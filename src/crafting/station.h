#pragma once

#include "engine/base/asset_ids.h"
#include "objects/placed/parStructure.h"

// What every crafting station shares: it is used to open its crafting menu, a droid may work at it,
// its hit points follow the player's damage when it is built, and as a rule its sprite plays while a
// job is set: frame 0 is the station at rest, frames 1 to the last loop while it works, with the
// working sound at the end of each loop. A few magical stations play all the time, and the cauldron
// never. Over a station with a job floats a pie of the current unit's progress with the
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
  // When the station's sprite plays.
  enum class Animation { WhileWorking, Always, Never };
  struct Look {
    int structure = 0;
    int size = 2;
    SpriteId sprite;
    // Shown in place of `sprite` while a job is set, every frame of it a working frame; none when the
    // station animates its own sprite.
    SpriteId workingSprite;
    // Shown by a nuclear station while its job runs on fuel, and otherwise.
    SpriteId nuclearSprite;
    SpriteId neutralSprite;
    SoundId craftSound;
    SoundId workingSound;
    SoundId hitSounds[2];
    double light = 0.1;
    Animation animation = Animation::WhileWorking;
  };
  // The station's identity, read once at its creation.
  virtual Look StationLook() const = 0;

 private:
  double FirstWorkingFrame() const;
  // Frames left of the double-output text.
  double doubleShown_ = 0;
  Animation animation_ = Animation::WhileWorking;
  SpriteId sprite_;
  SpriteId workingSprite_;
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

class objSewingStation : public CraftingStation {
 protected:
  Look StationLook() const override;
};

class objCarpentryStation : public CraftingStation {
 protected:
  Look StationLook() const override;
};

class objMasonryTable : public CraftingStation {
 protected:
  Look StationLook() const override;
};

// The pot itself never moves: a job lights the fire under it, which is a sprite of its own.
class objCookpot : public CraftingStation {
 protected:
  Look StationLook() const override;
};

// The quill writes whether or not there is a job.
class objInscriptionTable : public CraftingStation {
 protected:
  Look StationLook() const override;
};

// A single still picture: the brew does not stir.
class objCauldron : public CraftingStation {
 protected:
  Look StationLook() const override;
};

class objSpiritCrystal : public CraftingStation {
 protected:
  Look StationLook() const override;
};

class objSigilMaker : public CraftingStation {
 protected:
  Look StationLook() const override;
};
