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
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnAnimationEnd() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(CraftingStation, parStructure)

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
    // Tall stations fade to half while the player stands behind their upper part: the rectangle,
    // relative to the station's position; empty for none.
    Box seeThrough;
  };
  // The station's identity, read once at its creation.
  virtual Look StationLook() const = 0;

 protected:
  // What a station draws over its body and under the job's pie: sails, a press plate.
  virtual void DrawParts() {}

 private:
  double FirstWorkingFrame() const;
  void FadeForThePlayer();
  void AnimateDoubleItems();
  Animation animation_ = Animation::WhileWorking;
  Box seeThrough_;
  SpriteId sprite_;
  SpriteId workingSprite_;
  SpriteId nuclearSprite_;
  SpriteId neutralSprite_;
  SoundId workingSound_;
};

// The furnace puffs smoke from its chimney at the end of each working loop: grey from coal, green from
// the nuclear core while it has fuel.
class objFurnace : public CraftingStation {
 public:
  void OnAnimationEnd() override;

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

class objFactory : public CraftingStation {
 protected:
  Look StationLook() const override;
};

// The mill's body stands still; its sails turn faster the harder it works and slow down when idle.
class objMill : public CraftingStation {
 public:
  // Degrees a frame, and where the sails have turned to.
  double millBlades = 0;
  double bladesAngle = 0;

  void OnStep() override;

  TILLWICK_FIELDS(objMill, CraftingStation, millBlades, bladesAngle)

 protected:
  Look StationLook() const override;
  void DrawParts() override;
};

// While it works the plate above the bed presses down once a second; idle, it rises back.
class objFlowerPress : public CraftingStation {
 public:
  // How far the plate is lowered, in pixels.
  double pressY = 0;

  void OnStep() override;

  TILLWICK_FIELDS(objFlowerPress, CraftingStation, pressY)

 protected:
  Look StationLook() const override;
  void DrawParts() override;

 private:
  double frames_ = 0;
};

// Besides its oil the drill pumps up sand every half minute or so while a job is set, whatever the
// job's progress.
class objOffshoreDrill : public CraftingStation {
 public:
  double sandTick = 0;
  // Frames between two sand drops.
  double sandTimer = 0;

  void OnCreate() override;
  void OnStep() override;
  // The sand drop.
  void OnUserEvent(int number) override;

  TILLWICK_FIELDS(objOffshoreDrill, CraftingStation, sandTick, sandTimer)

 protected:
  Look StationLook() const override;

 private:
  void NextSandTimer();
};
