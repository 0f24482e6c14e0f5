#pragma once

#include <array>
#include <string_view>

#include "content/item_ids.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSpecialObject.h"

// The world's one-off rewards. A big chest drops out of the sky (or stands there already), takes a key
// and shows its reward in the full-screen pop-up; a small chest opens free and scatters coins and gems;
// the ice block thaws into a big chest when fire or a blast gets at it. Hits only rattle a chest: its
// reward must never be lost to a stray sword, bolt or explosion, so none of them dies of hit points.

// The appearance alarm, the push window and the fall, shared by both chests.
class ChestBase : public parObject {
 public:
  static constexpr double kRiseHeight = 48;
  static constexpr double kAppearFlash = 60;
  static constexpr double kPushFrames = 90;
  static constexpr double kFallSpeed = 4;

  // False until the chest has made its entrance; creators set it for a chest that stands there already.
  bool spawnAnimation = false;
  // Stands on the ground: only then it shows its prompt and pushes things aside.
  bool grounded = false;
  // The first alarm has run; until then the chest has not decided whether to fall.
  bool appeared = false;

  void OnCreate() override;
  void OnHit() override;
  void OnAnimationEnd() override;
  void OnDraw() override;
  bool DiesOfHitPoints() const override { return false; }
  // A chest never sends a beam on, frozen or not: it only takes one.
  bool SplitsBeams() const override { return false; }
  // Opened: the lid animation is held on its last frame.
  bool Opened() const { return !usable && imageSpeed == 0 && imageIndex >= ImageNumber() - 1; }

  TILLWICK_FIELDS(ChestBase, parObject, spawnAnimation, grounded, appeared)

 protected:
  // The entrance: up into the air with a flash, a ring of light and a shimmer.
  void Appear(double shadowScale);
  // One frame in the air or on the ground; false once the chest has faded away and is gone.
  bool Move(double pushSpeed);
  // An ice bolt's freeze wears off by itself; the frozen small chest's ice only melts under a beam.
  virtual bool ThawsWithTime() const { return true; }
  // The lid starts to open.
  void StartOpening();
  // A blow's feedback: a knock of wood, a squash, a flash and a ring of sparks.
  void Rattle();
  // What the grounded chest stands on gives way, but another chest, a museum bundle and the kind
  // `spared`; a special object instead moves the chest aside while its push window runs.
  void ClearGround(std::string_view spared = {});
  // Whether a creature touching the grounded chest in its push window moves it: the lantern, the halo
  // and a dungeon key never do.
  virtual bool PushedBy(const Instance& creature) const;
  double shadowScale_ = 1.5;
  // Kept awake through its drop: put to sleep up in the air, where the view need not reach, it would
  // hang there, asleep, over the spot it was meant to land on.
  bool awakeForDrop_ = false;
};

class objTreasureChest : public ChestBase {
 public:
  // A preset reward, or -4 to draw one when opened.
  int setReward = kNoItem;
  // The museum bundle whose reward this is, or -4.
  int completeBundle = kNoItem;
  // Set by creators of dungeon chests; closing the pop-up then leaves the dungeon.
  bool exitDungeon = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnUse() override;

  TILLWICK_FIELDS(objTreasureChest, ChestBase, setReward, completeBundle, exitDungeon)
};

class objTreasureChestSmall : public ChestBase {
 public:
  // A boss's chest keeps its skull look whatever the land.
  bool bossChest = false;
  bool onFire = false;
  bool openedByDroid = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnUse() override;
  // Still in its ice: no use opens it, nor does a droid try.
  virtual bool Sealed() const { return false; }
  // Whether a use now opens it: closed, not burning, not sealed, not already opened by a droid.
  bool Openable() const { return !onFire && usable && !openedByDroid && !Sealed(); }

  TILLWICK_FIELDS(objTreasureChestSmall, ChestBase, bossChest, onFire, openedByDroid)

 protected:
  // The lid opens on coins for every owned land and one to three gems.
  void OpenOnCoinsAndGems();
  // A baby droid's chest squeaks open higher.
  double OpeningPitch() const;
};

// A small chest sealed in ice, placed in a dungeon for the player who thinks to split a beam onto it.
// Its ice never wears off by itself: each frame a split beam reaches it melts one of its 180 frames of
// ice. Thawed, it flashes with the find's fanfare and opens as a small chest does, once for the game.
class objTreasureChestSmallFrozen : public objTreasureChestSmall {
 public:
  static constexpr double kFrozen = 180;

  // The ice has given way and the find has rung out.
  bool solved = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnUse() override;
  void OnHit() override;
  bool Sealed() const override { return freeze > 0; }
  SpriteId FreezeOverlay() const override;

  TILLWICK_FIELDS(objTreasureChestSmallFrozen, objTreasureChestSmall, solved)

 protected:
  bool ThawsWithTime() const override { return false; }

 private:
  // The ice gives way: every frozen small chest of the room rings out as found.
  void Thaw();
};

// The reward of every fifth void level: it drops in beside the player when the level is clear, opens
// free, and pours out five stacks of void materials that grow with the level, one every quarter second.
// Emptied, it fades and leaves the portal to the next level where it stood.
class objTreasureChestVoid : public ChestBase {
 public:
  struct Stack {
    Item item;
    int base;
  };
  static constexpr std::array<Stack, 5> kDropPool{{{Item::ToxicSludge, 5},
                                                   {Item::Uranium, 3},
                                                   {Item::OnyxRelic, 1},
                                                   {Item::VoidRose, 2},
                                                   {Item::VoidStone, 10}}};

  int dropIndex = 0;
  int dropTick = 0;
  int dropTime = 15;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnUse() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objTreasureChestVoid, ChestBase, dropIndex, dropTick, dropTime)

 protected:
  bool PushedBy(const Instance& creature) const override;
};

// A chest sealed in ice. Its freeze follows `meltTo` down while it burns; a blast takes a big bite.
class objFrozenChest : public parSpecialObject {
 public:
  static constexpr double kFrozen = 180;
  static constexpr double kBlastMelt = 90;

  double meltTo = kFrozen;

  void OnCreate() override;
  void OnHit() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  // The ice gives way: a grounded big chest stands in its place.
  void Release();

  TILLWICK_FIELDS(objFrozenChest, parSpecialObject, meltTo)
};

// The camera's answer to a find: a shake to either side, a punch of zoom and a white flash of the
// screen; a zero leaves that part out.
void CameraKick(double shake, double zoom, double overlay);

// Whether the preset reward is already worn, also as the upgrade of a rod.
bool PresetRewardOwned(int reward, const std::vector<int>& gearCurrent);
// The coins of a small chest: the owned lands times a roll of 5 to 10.
int SmallChestCoins(int landsOwned);
