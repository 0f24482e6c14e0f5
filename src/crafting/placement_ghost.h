#pragma once

#include <optional>
#include <vector>

#include "content/item.h"
#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

class objBuildButton;
class parStructure;

// The placement ghost: a see-through footprint of one structure that follows the mouse, or steps from
// cell to cell with the pad, on the 16-pixel grid. It turns grey where the structure may not stand and
// builds it on command: the structure appears, the price leaves the bag, the price of the next one
// rises. It stays for further copies until the player closes it or can no longer pay.
//
// Opened by the build menu, it charges the structure's price and hands back to the menu when it goes.
// Opened from a placeable item, it charges one item a copy and reopens the player menu.
class objNewBuilding : public Instance {
 public:
  int structure = -4;
  int item = -4;
  // 0 opened by the build menu, 1 from an item.
  int from = 0;
  int objectSize = 1;
  // The price as it stands now; stays empty when placing from an item.
  std::vector<RecipeRow> blueprint;
  bool water = false;
  // Radius of the area preview in pixels; 0 for none.
  double aoe = 0;
  Color aoeColor = colors::kWhite;
  bool kill = false;
  double anim = 0;
  double scale = 0;
  int moveInputCd = 0;
  double drawX = 0;
  double drawY = 0;
  int dragIndex = -1;
  // Where the structure may not stand: the ghost is grey.
  bool blocked = false;
  // The screen that opened the ghost: the exit button it put up for the placement goes with the ghost.
  Ref<Instance> opener;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnEndStep() override;
  void OnGesture(const Gesture& gesture) override;
  void OnDraw() override;
  void OnDestroy() override;

  // Whether the structure could stand with its top-left corner at (left, top) now.
  bool BlockedAt(double left, double top) const;

  TILLWICK_FIELDS(objNewBuilding, Instance, structure, item, from, objectSize, water, aoe, kill, anim, scale,
                  moveInputCd, drawX, drawY, dragIndex, blocked)

 private:
  void SetUp();
  void MoveByInput();
  void ClampToView();
  bool BuildRequested();
  void TryBuild();
  void Refuse();
  void Build();
  void Pay(parStructure* built);
  bool CanPayNextCopy() const;
  void Close();
  void SetBuildLock(int frames) { SetAlarm(kBuildLockAlarm, frames); }
  bool BuildLocked() const { return Alarm(kBuildLockAlarm) > 0; }

  static constexpr int kSetUpAlarm = 0;
  static constexpr int kBuildLockAlarm = 1;

  Ref<objBuildButton> buildButton_;
  bool buildPending_ = false;
  // The interact button is still held from picking the building in the menu.
  bool pickHeld_ = false;
  bool exitPressed_ = false;
};

// Opens the ghost for `structure` at the local player's cell, one depth step in front of `opener`.
// With an item, the ghost places that item's structure and pays with the item.
Ref<objNewBuilding> OpenPlacementGhost(Instance& opener, int structure, std::optional<int> item = {});

// A ghost is open: the player stands still meanwhile.
bool PlacementGhostOpen();

// A guest builds only with the host's leave; without it the guest is told so and this is false.
bool GuestMayBuild();

// A guest's new structure reaches the host from the guest, once: the host announces what it builds in
// the structure's own creation, and the guest's own copy announces nothing.
void AnnounceGuestBuilding(Instance& made);
